#include "platform/system/SoundPlayer.h"
#include "platform/system/Files.h"
#include "platform/system/WaveFile.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>

namespace plat {

namespace {

// The sink's format for the samples of a WAVE file.
QAudioFormat audioFormat(const WaveFormat& wave)
{
    QAudioFormat format;
    format.setSampleRate(wave.sampleRate);
    format.setChannelCount(wave.channels);
    format.setSampleFormat(wave.bitsPerSample == 8    ? QAudioFormat::UInt8
                           : wave.bitsPerSample == 16 ? QAudioFormat::Int16
                                                      : QAudioFormat::Int32);
    return format;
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
        m_sink = std::make_unique<QAudioSink>(device, audioFormat(wave.format));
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
