#pragma once
// Starts the program's forms against a settings file in a temporary folder.
#include "support/FileHelpers.h"
#include "platform/system/Dialogs.h"
#include "settings/SettingsDialog.h"
#include "viewer/Program.h"
#include "support/ScriptedDialogs.h"

#include <QString>
#include <memory>

// One run of the program: fresh unit variables, scripted dialogs, the settings file at
// iniPath, then the forms created in their order. finish() destroys them (writing the file).
class SettingsRun {
public:
    explicit SettingsRun(const QString& iniPath)
    {
        Project1::resetUnits();
        setSettingsFileName(iniPath);
        auto scripted = std::make_unique<plat::ScriptedDialogs>();
        dialogs = scripted.get();
        plat::setDialogs(std::move(scripted));
        Project1::startUp(QStringList());
    }
    ~SettingsRun() { finish(); }

    void finish()
    {
        if (m_finished)
            return;
        m_finished = true;
        Project1::shutDown();
    }

    plat::ScriptedDialogs* dialogs = nullptr;

private:
    bool m_finished = false;
};
