/*
 * Hands the dialog's fields to the shared dialog service and stores the answer. A cancelled dialog
 * returns false and leaves the fields as they were, so the previous name can serve as the next
 * proposal. Execute is not virtual: the static type of the object decides which dialog opens.
 */
#include "platform/controls/FileDialogs.h"

#include "platform/system/Dialogs.h"
#include "platform/system/Files.h"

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
    // With DefaultExt "glr" or ".glr", "photo" becomes "photo.glr", while "photo.txt" is kept. The
    // dot is added only when DefaultExt lacks it.
    if (!DefaultExt.isEmpty() && !FileName.isEmpty() && extractFileExt(FileName).isEmpty()) {
        if (!DefaultExt.startsWith(QLatin1Char('.')))
            FileName += QLatin1Char('.');
        FileName += DefaultExt;
    }
    return true;
}

TOpenPictureDialog::TOpenPictureDialog(QObject* parent, const QString& name) : TOpenDialog(parent, name) {}

bool TOpenPictureDialog::Execute(QWidget* owner)
{
    const auto chosen = dialogs().openPictures(owner, {Title, Filter, DefaultExt, InitialDir, FileName});
    // An empty selection counts as cancelled, which also keeps first() below from being called on
    // an empty list.
    if (!chosen || chosen->isEmpty())
        return false;
    Files = *chosen;
    FileName = Files.first();
    return true;
}

} // namespace plat
