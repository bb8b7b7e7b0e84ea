#pragma once
// WAVE files with any header fields, valid or not, for the sound tests.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

struct WaveHeader {
    quint16 tag = 1;
    quint16 channels = 1;
    quint32 rate = 8000;
    quint16 bits = 8;
};

// A RIFF WAVE image: the "fmt " chunk from h and a data chunk of `bytes` sample bytes
// (a square wave around the format's silence).
inline QByteArray waveImage(const WaveHeader& h, quint32 bytes)
{
    QByteArray data;
    auto u32 = [&](quint32 v) { char b[4]; qToLittleEndian(v, b); data.append(b, 4); };
    auto u16 = [&](quint16 v) { char b[2]; qToLittleEndian(v, b); data.append(b, 2); };
    const quint16 frame = quint16(h.channels * (h.bits / 8));
    data.append("RIFF");
    u32(36 + bytes);
    data.append("WAVEfmt ");
    u32(16); u16(h.tag); u16(h.channels); u32(h.rate); u32(h.rate * frame); u16(frame); u16(h.bits);
    data.append("data");
    u32(bytes);
    const char base = h.bits == 8 ? char(128) : 0;
    for (quint32 i = 0; i < bytes; ++i)
        data.append(char(base + ((i / 16) % 2 ? 40 : -40)));
    return data;
}

inline bool writeWaveFile(const QString& path, const WaveHeader& h, quint32 bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(waveImage(h, bytes)) >= 0;
}
