#pragma once
#include <QString>
#include <QStringList>
#include <memory>

namespace plat {

// Plays one WAV file at a time, asynchronously: a new play cuts the sound in progress.
// A file that is missing or cannot be played gives the system's default sound instead.
// Failures (no sound server) are not reported; nothing blocks.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual void play(const QString& wavPath);
    // Makes the output ready ahead of the first play (the connection to the sound server
    // and its list of devices); a play before it does the same itself.
    virtual void prepare();
    virtual void stop();
    // True while a sound is playing (for tests and diagnostics).
    virtual bool isPlaying() const;
};

SoundPlayer& soundPlayer();
// Installs another player (tests record the calls this way); nullptr restores the real one.
void setSoundPlayer(std::unique_ptr<SoundPlayer> player);

} // namespace plat
