#pragma once
// What a test run says of its sound server (none on purpose, or the private one of
// scripts/test, which must then be reached), and the check that skips a test without one.
#include <QAudioDevice>
#include <QMediaDevices>
#include <QtTest>

// A run without a sound server on purpose (the unprivileged reruns of scripts/test).
inline bool noServerRun() { return qEnvironmentVariableIsSet("LUMERAMA_NO_SOUND_SERVER"); }

// scripts/test starts a private server and says so; there it must be reached.
inline bool serverExpected() { return qEnvironmentVariable("LUMERAMA_SOUND_SERVER") == QLatin1String("1"); }

// Skips the calling test when the run has no sound device of the kind asked for
// (QMediaDevices::defaultAudioInput() or defaultAudioOutput()), and fails it when the
// private server of scripts/test should have given one. A macro, since a skip must
// return from the test itself.
#define REQUIRE_SOUND_DEVICE(device)                                                    \
    do {                                                                                \
        if (noServerRun())                                                              \
            QSKIP("run without a sound server");                                        \
        if ((device).isNull()) {                                                        \
            QVERIFY2(!serverExpected(), "the private sound server is not reached");     \
            QSKIP("no sound device here");                                              \
        }                                                                               \
    } while (false)
