#pragma once
// A sound player for tests that plays nothing and records what it was asked.
#include "platform/system/SoundPlayer.h"

#include <QString>
#include <QStringList>

namespace plat {

// Records the calls: "play <path>" and "stop", in order.
class RecordingSoundPlayer : public SoundPlayer {
public:
    QStringList calls;
    void play(const QString& wavPath) override { calls << QStringLiteral("play ") + wavPath; }
    void stop() override { calls << QStringLiteral("stop"); }
    bool isPlaying() const override { return false; }
};

} // namespace plat
