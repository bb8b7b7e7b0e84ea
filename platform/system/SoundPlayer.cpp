#include "platform/system/SoundPlayer.h"
#include "platform/system/Files.h"
#include "platform/system/WaveFile.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>

#include <cmath>

namespace plat {

namespace {

// The sink's format for the samples of a WAVE file.
QAudioFormat audioFormat(const WaveFormat& wave)
{
    QAudioFormat format;
    format.setSampleRate(wave.sampleRate);
    format.setChannelCount(wave.channels);
    // parseWave lets through only 8, 16 and 32 bits, so the last case means 32.
    format.setSampleFormat(wave.bitsPerSample == 8    ? QAudioFormat::UInt8
                           : wave.bitsPerSample == 16 ? QAudioFormat::Int16
                                                      : QAudioFormat::Int32);
    return format;
}

// The system's default sound: a short soft chime, 8000 Hz, 8-bit mono.
WaveData defaultSound()
{
    WaveData wave;
    wave.format = {8000, 1, 8};
    const int frames = 8000 * 3 / 10;
    wave.samples.resize(frames);
    for (int i = 0; i < frames; ++i) {
        // The volume falls in a straight line over the 2400 frames (0.3 s). Unsigned 8-bit silence
        // is 128, so a swing of at most 40 stays within 88 to 168; halfway, at frame 1200, the
        // swing is 20.
        const double fade = 1.0 - double(i) / frames;
        const double v = std::sin(2 * M_PI * 880.0 * i / 8000.0) * 40.0 * fade;
        wave.samples[i] = char(128 + int(std::lround(v)));
    }
    return wave;
}

class QtSoundPlayer : public SoundPlayer {
public:
    ~QtSoundPlayer() override { stop(); }

    // The first look at the outputs connects to the sound server and lists its devices.
    void prepare() override { QMediaDevices::defaultAudioOutput(); }

    // A file that is missing or cannot be played gives the default sound; no name, nothing.
    void play(const QString& wavPath) override
    {
        // Comes before the name check, so an empty name still silences the sound in progress.
        stop();
        if (wavPath.isEmpty())
            return;
        QByteArray file;
        WaveData wave;
        bool playable = false;
        try {
            file = readFile(wavPath);
            playable = parseWave(file, wave);
        } catch (...) {
        }
        // A valid file without one whole frame of sound plays nothing.
        if (!playable && wave.noWholeFrame)
            return;
        if (!playable) {
            static const WaveData chime = defaultSound();
            // Replaces the format as well as the samples, since a failed parse may have filled in
            // part of wave.
            wave = chime;
        }
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull())
            return;
        m_buffer = std::make_unique<QBuffer>();
        m_buffer->setData(wave.samples);
        m_buffer->open(QIODevice::ReadOnly);
        m_sink = std::make_unique<QAudioSink>(device, audioFormat(wave.format));
        m_sink->start(m_buffer.get());
    }

    void stop() override
    {
        if (m_sink)
            m_sink->stop();
        // The sink holds a plain pointer to the buffer, so it goes first. The members are declared
        // in the order that gives the same sequence on destruction.
        m_sink.reset();
        m_buffer.reset();
    }

    bool isPlaying() const override
    {
        // Turns false once the sink has read the last byte, even if the device still holds a
        // little unplayed sound.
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
void SoundPlayer::prepare() {}
void SoundPlayer::stop() {}
bool SoundPlayer::isPlaying() const { return false; }

SoundPlayer& soundPlayer() { return *current(); }

void setSoundPlayer(std::unique_ptr<SoundPlayer> player)
{
    // The assignment destroys the former player, so a reference got earlier from soundPlayer()
    // must not be used after this.
    current() = player ? std::move(player) : std::make_unique<QtSoundPlayer>();
}

} // namespace plat
