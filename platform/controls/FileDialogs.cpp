#include "platform/controls/FileDialogs.h"

#include "platform/system/Dialogs.h"

namespace plat {

TOpenDialog::TOpenDialog(QObject* parent, const QString& name) : QObject(parent)
{
    setObjectName(name);
}

FileDialogRequest TOpenDialog::request() const { return {Title, Filter, DefaultExt, InitialDir, FileName}; }

bool TOpenDialog::take(const std::optional<QString>& chosen)
{
    if (!chosen)
        return false;
    FileName = *chosen;
    return true;
}

bool TOpenDialog::Execute(QWidget* owner) { return take(dialogs().openFile(owner, request())); }

TSaveDialog::TSaveDialog(QObject* parent, const QString& name) : TOpenDialog(parent, name) {}

bool TSaveDialog::Execute(QWidget* owner) { return take(dialogs().saveFile(owner, request())); }

TOpenPictureDialog::TOpenPictureDialog(QObject* parent, const QString& name) : TOpenDialog(parent, name) {}

bool TOpenPictureDialog::Execute(QWidget* owner) { return take(dialogs().openPicture(owner, request())); }

} // namespace plat
