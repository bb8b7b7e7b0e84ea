/*
 * Reads and writes PCM WAVE images in memory. parseWave checks the RIFF header, then steps from
 * chunk to chunk until it has a format and, after it, a data chunk; waveFile builds the reverse, a
 * 44-byte header followed by the samples. Both count in whole frames, one sample for each channel.
 */
#include "platform/system/WaveFile.h"

#include <QtEndian>

namespace plat {

namespace {

constexpr quint16 FormatPcm = 1;
constexpr quint16 FormatExtensible = 0xFFFE;

bool playable(const WaveFormat& f)
{
    return f.sampleRate >= MinWaveRate && f.sampleRate <= MaxWaveRate && f.channels >= 1
        && f.channels <= MaxWaveChannels
        && (f.bitsPerSample == 8 || f.bitsPerSample == 16 || f.bitsPerSample == 32);
}

// The format of a "fmt " chunk body; false when it is not integer PCM.
bool readFormat(const uchar* body, qsizetype length, WaveFormat& out)
{
    if (length < 16)
        return false;
    const quint16 tag = qFromLittleEndian<quint16>(body);
    if (tag == FormatExtensible) {
        // The sub-format's first two bytes hold the real format tag.
        if (length < 40 || qFromLittleEndian<quint16>(body + 24) != FormatPcm)
            return false;
    } else if (tag != FormatPcm) {
        return false;
    }
    // Compared while still unsigned, because a rate above the int range could turn negative in the
    // conversion.
    const quint32 rate = qFromLittleEndian<quint32>(body + 4);
    if (rate > quint32(MaxWaveRate))
        return false;
    out.channels = qFromLittleEndian<quint16>(body + 2);
    out.sampleRate = int(rate);
    out.bitsPerSample = qFromLittleEndian<quint16>(body + 14);
    return playable(out);
}

} // namespace

bool parseWave(const QByteArray& file, WaveData& out)
{
    const auto* p = reinterpret_cast<const uchar*>(file.constData());
    const qsizetype size = file.size();
    if (size < 12 || file.left(4) != "RIFF" || file.mid(8, 4) != "WAVE")
        return false;
    bool haveFormat = false;
    qsizetype at = 12;
    while (at + 8 <= size) {
        const QByteArray id = file.mid(at, 4);
        const quint32 length = qFromLittleEndian<quint32>(p + at + 4);
        const qsizetype body = at + 8;
        // A length field may claim more than the file holds. With a body at 44 in a 100-byte file,
        // a length of 1000 gives 56 bytes.
        const qsizetype available = std::min<qsizetype>(length, size - body);
        if (id == "fmt ") {
            if (!readFormat(p + body, available, out.format))
                return false;
            // A data chunk met before this is skipped like an unknown one, as its frame size is
            // not known yet.
            haveFormat = true;
        } else if (id == "data" && haveFormat) {
            const int frame = out.format.frameBytes();
            // The frame size is at least 1 here because readFormat accepted the format. With
            // 4-byte frames, 10 available bytes are cut to 8.
            out.samples = file.mid(body, available - available % frame);
            out.noWholeFrame = out.samples.isEmpty();
            return !out.samples.isEmpty();
        }
        // Chunks start at even offsets: a length of 5 moves 6 bytes past the body.
        at = body + qsizetype(length) + (length & 1);
    }
    return false;
}

QByteArray waveFile(const WaveFormat& format, const QByteArray& samples)
{
    // The minimum of 1 keeps the remainder below from dividing by zero for an empty format.
    const int frame = std::max(1, format.frameBytes());
    const quint32 dataLength = quint32(samples.size() - samples.size() % frame);
    QByteArray out;
    out.reserve(44 + qsizetype(dataLength) + 1);
    auto u32 = [&out](quint32 v) { char b[4]; qToLittleEndian(v, b); out.append(b, 4); };
    auto u16 = [&out](quint16 v) { char b[2]; qToLittleEndian(v, b); out.append(b, 2); };
    out.append("RIFF", 4);
    // The RIFF size leaves out its own 8 bytes but counts the padding, while the data length does
    // not. Five 8-bit mono samples give 36 + 5 + 1 = 42 here, 5 there and a file of 50 bytes. The
    // sizes are 32-bit, so the caller must keep the samples below that range.
    u32(36 + dataLength + (dataLength & 1));
    out.append("WAVEfmt ", 8);
    u32(16);
    u16(FormatPcm);
    u16(quint16(format.channels));
    u32(quint32(format.sampleRate));
    u32(quint32(format.sampleRate) * quint32(frame));
    u16(quint16(frame));
    u16(quint16(format.bitsPerSample));
    out.append("data", 4);
    u32(dataLength);
    out.append(samples.constData(), dataLength);
    if (dataLength & 1)
        out.append('\0');
    return out;
}

} // namespace plat
