// Any bytes as a collection file, opened by the main window as the Open command does.
#include "platform/system/Application.h"
#include "platform/system/Dialogs.h"
#include "platform/system/SoundPlayer.h"
#include "settings/SettingsDialog.h"
#include "viewer/Program.h"
#include "viewer/MainWindow.h"
#include "support/ScriptedDialogs.h"
#include "support/RecordingSoundPlayer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace {
// Points into the object that plat::setDialogs receives, without owning it. LLVMFuzzerInitialize
// sets it once, and each run uses it to clear the recorded texts.
plat::ScriptedDialogs* g_dialogs = nullptr;
QString g_collection;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Static, so the application object outlives this function; the widgets used by every later
    // run need it.
    static QApplication app(*argc, *argv);
    // The process number keeps fuzzers running side by side out of each other's files.
    const QString dir = QDir::tempPath() + QStringLiteral("/fuzz-collection-%1").arg(::getpid());
    QDir().mkpath(dir);
    g_collection = dir + QStringLiteral("/fuzz.glr");
    Project1::resetUnits();
    setSettingsFileName(dir + QStringLiteral("/lumerama.ini"));
    auto dialogs = std::make_unique<plat::ScriptedDialogs>();
    g_dialogs = dialogs.get();
    plat::setDialogs(std::move(dialogs));
    plat::setSoundPlayer(std::make_unique<plat::RecordingSoundPlayer>());
    Project1::startUp(QStringList());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        // The inner block ends the life of f, which flushes and closes the file before
        // mnuOpenClick runs.
        QFile f(g_collection);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    CollectionFile = g_collection;
    OpenDropped = true;
    plat::guard([] { frmMain->mnuOpenClick(); });
    // One process runs many inputs, so texts left here would pile up from run to run.
    g_dialogs->errors.clear();
    g_dialogs->messages.clear();
    return 0;
}
