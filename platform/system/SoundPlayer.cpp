#include "platform/system/SoundPlayer.h"

namespace plat {

void SoundPlayer::play(const QString&) {}
void SoundPlayer::stop() {}
bool SoundPlayer::isPlaying() const { return false; }

namespace {
std::unique_ptr<SoundPlayer>& current()
{
    static std::unique_ptr<SoundPlayer> player = std::make_unique<SoundPlayer>();
    return player;
}
} // namespace

SoundPlayer& soundPlayer() { return *current(); }

void setSoundPlayer(std::unique_ptr<SoundPlayer> player)
{
    current() = player ? std::move(player) : std::make_unique<SoundPlayer>();
}

} // namespace plat
