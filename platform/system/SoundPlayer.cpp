#include "platform/system/SoundPlayer.h"
#include "platform/system/Files.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <QtEndian>

namespace plat {

namespace {

struct WaveData {
    QAudioFormat format;
    QByteArray samples;
};

// PCM samples and their format from a RIFF WAVE file image; false when it is none.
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
        const qsizetype available = std::min<qsizetype>(length, size - body);
        if (id == "fmt " && available >= 16) {
            const quint16 tag = qFromLittleEndian<quint16>(p + body);
            const quint16 channels = qFromLittleEndian<quint16>(p + body + 2);
            const quint32 rate = qFromLittleEndian<quint32>(p + body + 4);
            const quint16 bits = qFromLittleEndian<quint16>(p + body + 14);
            if ((tag != 1 && tag != 0xFFFE) || channels == 0 || rate == 0)
                return false;
            out.format.setSampleRate(int(rate));
            out.format.setChannelCount(channels);
            if (bits == 8)
                out.format.setSampleFormat(QAudioFormat::UInt8);
            else if (bits == 16)
                out.format.setSampleFormat(QAudioFormat::Int16);
            else if (bits == 32)
                out.format.setSampleFormat(QAudioFormat::Int32);
            else
                return false;
            haveFormat = true;
        } else if (id == "data" && haveFormat) {
            out.samples = file.mid(body, available);
            return true;
        }
        at = body + qsizetype(length) + (length & 1);
    }
    return false;
}

class QtSoundPlayer : public SoundPlayer {
public:
    ~QtSoundPlayer() override { stop(); }

    void play(const QString& wavPath) override
    {
        stop();
        QByteArray file;
        try {
            file = readFile(wavPath);
        } catch (...) {
            return;
        }
        WaveData wave;
        if (!parseWave(file, wave))
            return;
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull())
            return;
        m_buffer = std::make_unique<QBuffer>();
        m_buffer->setData(wave.samples);
        m_buffer->open(QIODevice::ReadOnly);
        m_sink = std::make_unique<QAudioSink>(device, wave.format);
        m_sink->start(m_buffer.get());
    }

    void stop() override
    {
        if (m_sink)
            m_sink->stop();
        m_sink.reset();
        m_buffer.reset();
    }

    bool isPlaying() const override
    {
        return m_sink && m_sink->state() == QAudio::ActiveState && m_buffer && !m_buffer->atEnd();
    }

private:
    std::unique_ptr<QBuffer> m_buffer;
    std::unique_ptr<QAudioSink> m_sink;
};

std::unique_ptr<SoundPlayer>& current()
{
    static std::unique_ptr<SoundPlayer> player = std::make_unique<QtSoundPlayer>();
    return player;
}

} // namespace

void SoundPlayer::play(const QString&) {}
void SoundPlayer::stop() {}
bool SoundPlayer::isPlaying() const { return false; }

SoundPlayer& soundPlayer() { return *current(); }

void setSoundPlayer(std::unique_ptr<SoundPlayer> player)
{
    current() = player ? std::move(player) : std::make_unique<QtSoundPlayer>();
}

} // namespace plat
