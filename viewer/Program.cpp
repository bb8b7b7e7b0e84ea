// Program start-up and shutdown.
#include "viewer/Program.h"

#include "effects/EffectsDialog.h"
#include "effects/PictureControl.h"
#include "platform/system/Application.h"
#include "platform/system/Files.h"
#include "platform/system/SoundPlayer.h"
#include "settings/SettingsDialog.h"
#include "viewer/AboutBox.h"
#include "viewer/CommentWindow.h"
#include "viewer/FrameDialog.h"
#include "viewer/CollectionEditor.h"
#include "viewer/PrintComposer.h"
#include "viewer/MainWindow.h"

#include <QApplication>
#include <QDir>

namespace Project1 {

void resetUnits()
{
    resetMainWindow();
    resetCollectionEditor();
    resetSettingsDialog();
    resetPictureControl();
}

void startUp(const QStringList& params)
{
    plat::Application& app = plat::Application::instance();
    app.Params = params;
    app.Title = QStringLiteral("Gavrel Lumerama 2007");
    app.HelpFile = plat::programDir() + QStringLiteral("/help/index.html");
    QApplication::setApplicationName(app.Title);

    app.CreateForm(frmMain);
    app.CreateForm(frmEffects);
    // Comes after frmMain, because this form's FormCreate can click frmMain's Open command.
    app.CreateForm(frmNewCollection);
    app.CreateForm(frmAbout);
    app.CreateForm(frmSettings);
    app.CreateForm(frmComments);
    app.CreateForm(frmLayer);
    app.CreateForm(frmPrintImage);
}

void shutDown()
{
    // The forms go before resetUnits runs, so their destructors still find the unit variables as
    // the session left them.
    plat::Application::instance().DestroyForms();
    plat::soundPlayer().stop();
    // DestroyForms has ended the forms, so the pointers are cleared; code that tests one for null
    // then sees that there is no form.
    frmMain = nullptr;
    frmEffects = nullptr;
    frmNewCollection = nullptr;
    frmAbout = nullptr;
    frmSettings = nullptr;
    frmComments = nullptr;
    frmLayer = nullptr;
    frmPrintImage = nullptr;
    resetUnits();
}

int runProgram(int argc, char** argv)
{
    // Must exist before startUp creates the first widget. As a local of this function it also
    // outlives shutDown, which destroys the forms.
    QApplication qtApp(argc, argv);
    QStringList params;
    for (int i = 1; i < argc; ++i)
        params << plat::decodeName(QByteArray(argv[i]));
    // Runs before startUp, since a reset afterwards would wipe what the forms set while they were
    // created.
    resetUnits();
    startUp(params);
    const int result = plat::Application::instance().Run();
    shutDown();
    return result;
}

} // namespace Project1
