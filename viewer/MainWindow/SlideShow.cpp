// The slide show and the spoken comments.
#include "viewer/MainWindow.h"
#include "viewer/MainWindow/Images.h"

#include "platform/controls/CheckBox.h"
#include "platform/controls/Edit.h"
#include "platform/controls/Image.h"
#include "platform/controls/Menus.h"
#include "platform/controls/SpeedButton.h"
#include "platform/controls/Timer.h"
#include "platform/controls/ToolBar.h"
#include "platform/system/Application.h"
#include "platform/system/Dialogs.h"
#include "platform/system/Error.h"
#include "platform/system/Files.h"
#include "platform/system/IniFile.h"
#include "platform/system/SoundPlayer.h"
#include "platform/system/WaveRecorder.h"
#include "settings/SettingsDialog.h"

#include <QTimer>

#include <climits>
#include <exception>

using namespace MainWindowImages;

namespace {

const QString ShowFinished = QStringLiteral("Slide Show finished");

// Milliseconds from the window's creation to making the sound output ready: after the
// first paint, before a user can reach a sound command.
constexpr int SoundPrepareDelayMs = 250;

// True while the error of a bad delay is shown: the ticks that come meanwhile do nothing,
// so the boxes do not pile up.
bool DelayErrorOpen = false;

bool ticked(plat::TCheckBox* box) { return box && box->Checked(); }

// The audio comment file of the entry current now.
QString currentAudioFile()
{
    return AudioCommentFile(EntryPath(TopIndex + CurrentSlot));
}

} // namespace

void TfrmMain::bindSlideShowCommands()
{
    mnuSlideShow->OnClick = [this] { mnuSlideShowClick(); };
    btnSlideShow->OnClick = [this] { btnSlideShowClick(); };
    TimerSlide->OnTimer = [this] { TimerSlideTimer(); };
    mnuRec->OnClick = [this] { mnuRecClick(); };
    mnuPlay->OnClick = [this] { mnuPlayClick(); };
    mnurecdel->OnClick = [this] { mnurecdelClick(); };
    connect(btnRec, &QToolButton::clicked, this, plat::guarded([this] { btnRecClick(); }));
    connect(btnPlay, &QToolButton::clicked, this, plat::guarded([this] { btnPlayClick(); }));
    connect(btnRecDel, &QToolButton::clicked, this, plat::guarded([this] { btnRecDelClick(); }));
    // Leaving the program while recording writes no file.
    connect(this, &QObject::destroyed, [] { plat::waveRecorder().close(); });
    // The sound output is made ready once the window is up, off the first play's path.
    QTimer::singleShot(SoundPrepareDelayMs, this, [] { plat::soundPlayer().prepare(); });
}

void TfrmMain::setShowCommands(bool enabled)
{
    mnuEffects->setEnabled(enabled);
    mnuEffects1->setEnabled(enabled);
    btnEffect->setEnabled(enabled);
    mnuFollows->setEnabled(enabled);
    btnFollow->setEnabled(enabled);
}

// ---------------------------------------------------------------------------------------
// Slide show

void TfrmMain::mnuSlideShowClick()
{
    if (!TimerSlide->Enabled()) {
        // Start: the first step comes after the interval the last show left.
        TimerSlide->setEnabled(true);
        setShowCommands(false);
        if (ticked(frmSettings->chkBckgr) && !frmSettings->wavName->Text().isEmpty()
            && !ticked(frmSettings->chkAutoCom))
            plat::soundPlayer().play(frmSettings->wavName->Text());
        if (ticked(frmSettings->chkAuto) && BorderStyle() == TBorderStyle::bsSizeable)
            mnuFullScreen1Click();
    } else {
        // Stop: the background sound goes on until the message is closed.
        TimerSlide->setEnabled(false);
        plat::dialogs().showMessage(this, ShowFinished);
        setShowCommands(true);
        plat::soundPlayer().stop();
    }
    // Every show steps with the main view following the selection.
    if (!mnuFollows->Checked())
        mnuFollowsClick();
    btnSlideShow->setDown(!btnSlideShow->Down());
}

void TfrmMain::btnSlideShowClick()
{
    btnSlideShow->setDown(!btnSlideShow->Down());
}

void TfrmMain::TimerSlideTimer()
{
    if (DelayErrorOpen)
        return;
    // The delay in force; a value that is no integer is shown once and the show does not step.
    int delay = 0;
    try {
        delay = plat::StrToInt(frmSettings->edDelay->Text());
    } catch (const plat::Error&) {
        DelayErrorOpen = true;
        plat::guard([error = std::current_exception()] { std::rethrow_exception(error); });
        DelayErrorOpen = false;
        return;
    }
    TimerSlide->setInterval(int(std::clamp<qint64>(qint64(delay) * 1000, 0, INT_MAX)));

    if (BtnDown->isEnabled()) {
        BtnDownClick();
    } else {
        // The last entry is reached: the show ends, the sound stops before the message.
        TimerSlide->setEnabled(false);
        plat::soundPlayer().stop();
        plat::dialogs().showMessage(this, ShowFinished);
        setShowCommands(true);
    }
}

// ---------------------------------------------------------------------------------------
// Spoken comments

void TfrmMain::btnRecClick()
{
    if (!Recording) {
        Recording = true;
        btnRec->setGlyph(Image3->picture().bitmap());
        mnuRec->setImageIndex(imStop, ImageList1);
        plat::waveRecorder().start();
        btnRecDel->setEnabled(false);
        btnPlay->setEnabled(false);
        mnurecdel->setEnabled(false);
        mnuPlay->setEnabled(false);
    } else {
        btnRec->setGlyph(Image2->picture().bitmap());
        mnuRec->setImageIndex(imRecord, ImageList1);
        // Saved under the entry current at the stop.
        const QString file = currentAudioFile();
        plat::WaveRecorder& recorder = plat::waveRecorder();
        recorder.stop();
        const bool saved = recorder.save(file);
        recorder.close();
        Recording = false;
        // Play and Delete as there is a comment file now, the old one kept by a failed save.
        showAudioState(TopIndex + CurrentSlot);
        if (!saved)
            throw plat::Error(QStringLiteral("The spoken comment was not saved: unable to write to %1").arg(file));
    }
}

void TfrmMain::btnPlayClick()
{
    plat::soundPlayer().play(currentAudioFile());
}

void TfrmMain::btnRecDelClick()
{
    plat::deleteFile(currentAudioFile());
    btnPlay->setEnabled(false);
    btnRecDel->setEnabled(false);
    mnuPlay->setEnabled(false);
    mnurecdel->setEnabled(false);
    btnRec->setEnabled(true);
    mnuRec->setEnabled(true);
}

void TfrmMain::mnuRecClick() { btnRecClick(); }
void TfrmMain::mnuPlayClick() { btnPlayClick(); }
void TfrmMain::mnurecdelClick() { btnRecDelClick(); }
