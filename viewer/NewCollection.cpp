/*
 * Turns a path given on the command line into an opened collection by joining the parameters,
 * setting SkipOpenDialog and clicking the main window's Open command, so frmMain must exist before
 * FormCreate runs.
 */
#include "viewer/NewCollection.h"

#include "platform/controls/Menus.h"
#include "platform/controls/ValueListEditor.h"
#include "platform/system/Application.h"
#include "viewer/Unit1.h"

TfrmNewCollection* frmNewCollection = nullptr;

bool SkipOpenDialog = false;
bool NewCollectionMode = false;

TfrmNewCollection::TfrmNewCollection(QWidget* parent) : plat::TForm(parent)
{
    setObjectName(QStringLiteral("frmNewCollection"));
    ValueListEditor1 = new plat::TValueListEditor(this, QStringLiteral("ValueListEditor1"));
}

void TfrmNewCollection::FormCreate()
{
    if (!plat::ParamStr(1).isEmpty()) {
        QStringList params;
        for (int i = 1; i <= plat::ParamCount(); ++i)
            params << plat::ParamStr(i);
        // An unquoted path with spaces arrives in pieces: "my" and "set.glr" become "my set.glr".
        CollectionFile = params.join(QLatin1Char(' '));
        SkipOpenDialog = true;
        frmMain->mnuOpen->Click();
    }
}

void resetNewCollection()
{
    SkipOpenDialog = false;
    NewCollectionMode = false;
}
