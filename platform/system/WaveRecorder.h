#pragma once
#include <QString>
#include <QStringList>
#include <memory>

namespace plat {

// Records the default sound input as 8000 Hz, 8-bit unsigned, mono PCM between a start
// and a stop, and saves it as a WAV file. Without an input or a sound server nothing is
// recorded and nothing reported; nothing blocks.
class WaveRecorder {
public:
    virtual ~WaveRecorder() = default;
    // Starts a new recording, dropping any recording not yet closed.
    virtual void start();
    // Ends the recording; what was recorded is kept for save.
    virtual void stop();
    // Writes what was recorded to path, replacing any file of that name only once the new
    // one is complete. Writes nothing when no recording ran. False when a recording could
    // not be written (the old file, if any, stays as it was).
    virtual bool save(const QString& path);
    // Drops the recording.
    virtual void close();
    // True between a start that reached a sound input and its stop.
    virtual bool isRecording() const;
};

WaveRecorder& waveRecorder();
// Installs another recorder (tests record the calls this way); nullptr restores the real one.
void setWaveRecorder(std::unique_ptr<WaveRecorder> recorder);

} // namespace plat
