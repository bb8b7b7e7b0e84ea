#pragma once
#include <QByteArray>

namespace plat {

// The format of PCM samples in a RIFF WAVE file.
struct WaveFormat {
    int sampleRate = 0;    // frames per second
    int channels = 0;
    int bitsPerSample = 0; // 8 (unsigned), 16 or 32 (signed)

    int frameBytes() const { return channels * (bitsPerSample / 8); }
};

struct WaveData {
    WaveFormat format;
    QByteArray samples; // whole frames only
    bool noWholeFrame = false; // a playable format whose data holds not one whole frame
};

// Rates and channel counts that a sound server plays; anything outside is refused.
constexpr int MinWaveRate = 1000;
constexpr int MaxWaveRate = 384000;
constexpr int MaxWaveChannels = 8;

// The PCM samples and their format from a WAVE file image. False for anything that cannot
// be played as it stands: no RIFF WAVE, a format that is not integer PCM of 8, 16 or 32
// bits, a rate or channel count outside the ranges above, or no whole frame of data.
// A data chunk that ends in part of a frame is cut to whole frames.
bool parseWave(const QByteArray& file, WaveData& out);

// A complete PCM WAVE file of these samples (cut to whole frames).
QByteArray waveFile(const WaveFormat& format, const QByteArray& samples);

} // namespace plat
