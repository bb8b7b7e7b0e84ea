#include "platform/controls/FileDialogs.h"

#include "platform/system/Dialogs.h"

namespace plat {

TOpenDialog::TOpenDialog(QObject* parent, const QString& name) : QObject(parent)
{
    setObjectName(name);
}

bool TOpenDialog::Execute(QWidget* owner)
{
    const auto chosen = dialogs().openFile(owner, {Title, Filter, DefaultExt, InitialDir, FileName});
    if (!chosen)
        return false;
    FileName = *chosen;
    return true;
}

TSaveDialog::TSaveDialog(QObject* parent, const QString& name) : TOpenDialog(parent, name) {}

bool TSaveDialog::Execute(QWidget* owner)
{
    const auto chosen = dialogs().saveFile(owner, {Title, Filter, DefaultExt, InitialDir, FileName});
    if (!chosen)
        return false;
    FileName = *chosen;
    return true;
}

} // namespace plat
