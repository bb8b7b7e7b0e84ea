// The preview strip: stepping, slot clicks, keys and the wheel, and the audio controls' states.
#include "viewer/MainWindow.h"
#include "viewer/MainWindow/Slots.h"

#include "platform/controls/CheckBox.h"
#include "platform/controls/Hint.h"
#include "platform/controls/Image.h"
#include "platform/controls/Label.h"
#include "platform/controls/Menus.h"
#include "platform/controls/Shape.h"
#include "platform/controls/SpeedButton.h"
#include "platform/controls/StatusBar.h"
#include "platform/system/Application.h"
#include "platform/system/Error.h"
#include "platform/system/Files.h"
#include "platform/system/SoundPlayer.h"
#include "settings/SettingsDialog.h"

#include <QKeyEvent>
#include <QWheelEvent>

using namespace MainWindowSlots;

// Keys and wheel

void TfrmMain::keyPressEvent(QKeyEvent* event)
{
    if (plat::routeShortCut(event, MainMenu1, focusWidget())) {
        event->accept();
        return;
    }
    const int vk = plat::virtualKeyCode(event);
    const Qt::KeyboardModifiers shift = event->modifiers();
    plat::guard([this, vk, shift] { FormKeyDown(vk, shift); });
    plat::TForm::keyPressEvent(event);
}

void TfrmMain::wheelEvent(QWheelEvent* event)
{
    m_wheelDelta += event->angleDelta().y();
    while (m_wheelDelta >= 120) {
        m_wheelDelta -= 120;
        plat::guard([this] { FormMouseWheelUp(); });
    }
    while (m_wheelDelta <= -120) {
        m_wheelDelta += 120;
        plat::guard([this] { FormMouseWheelDown(); });
    }
    event->accept();
}

// ---------------------------------------------------------------------------------------
// Strip navigation

void TfrmMain::moveFrames(int delta)
{
    ShapeCur->setTop(ShapeCur->y() + delta);
    ShapeCur1->setTop(ShapeCur1->y() + delta);
}

void TfrmMain::setSelection(int k)
{
    CurrentSlot = k;
    setCursor(qint16(k));
}

void TfrmMain::setSlotEntry(int k, int entry)
{
    plat::setHint(Img[size_t(k)], EntryComment(entry));
}

void TfrmMain::loadSlotPicture(int k, int entry)
{
    plat::Picture& picture = Img[size_t(k)]->picture();
    try {
        picture.loadFromFile(EntryPath(entry));
    } catch (...) {
        // Never another entry's picture in its place: a command would write it over this file.
        picture.clear();
        throw;
    }
    // Its preview is decoded meanwhile, ready for the slot's next paint.
    Img[size_t(k)]->prepareDrawing();
}

plat::TImage* TfrmMain::selectedPictureSlot() const
{
    if (CurrentSlot < 1 || CurrentSlot > SlotCount || TopIndex + CurrentSlot > ImageCount)
        return nullptr;
    plat::TImage* slot = Img[size_t(CurrentSlot)];
    return slot && slot->picture().graphic() ? slot : nullptr;
}

// Slot k in a scroll takes its neighbour's picture and the hint of its own entry; when
// that entry's file is gone, it shows no picture.
void TfrmMain::scrollSlot(int k, int neighbour)
{
    const int e = TopIndex + k;
    if (e > ImageCount)
        return;
    plat::TImage* slot = Img[size_t(k)];
    if (plat::fileExists(EntryPath(e)))
        slot->picture() = Img[size_t(neighbour)]->picture();
    else
        slot->picture().clear();
    setSlotEntry(k, e);
    slot->setEnabled(true);
}

// A picture that cannot be loaded never leaves another entry's picture in the slot.
void TfrmMain::enterSlot(int k, plat::ErrorList& failures)
{
    setSlotEntry(k, TopIndex + k);
    Img[size_t(k)]->setEnabled(true);
    failures.collect([&] { loadSlotPicture(k, TopIndex + k); });
}

void TfrmMain::showEntryNumber(int entry)
{
    StatusBar->setPanelText(2, EntryPath(entry));
    StatusBar->setPanelText(1, MsgImage + QString::number(entry) + QStringLiteral(" / ")
                                   + QString::number(ImageCount));
}

void TfrmMain::showAudioState(int entry)
{
    const bool exists = plat::fileExists(AudioCommentFile(EntryPath(entry)));
    btnPlay->setEnabled(exists);
    btnRecDel->setEnabled(exists);
    mnuPlay->setEnabled(exists);
    mnurecdel->setEnabled(exists);
}

void TfrmMain::playAudioComment(int entry)
{
    if (frmSettings && frmSettings->chkAutoCom->Checked() && btnPlay->isEnabled())
        plat::soundPlayer().play(AudioCommentFile(EntryPath(entry)));
}

void TfrmMain::showSlotPicture(int k)
{
    plat::TImage* slot = Img[size_t(k)];
    Image1->picture() = slot->picture();
    LabelComent->setCaption(plat::hint(slot));
    setCommentWindowText(plat::hint(slot));
}

void TfrmMain::setZoomSteps()
{
    ZoomStepX = Image1->width() / 10;
    ZoomStepY = Image1->height() / 10;
}

// Showing the selected entry after a step.
void TfrmMain::showSelectedEntry()
{
    const int e = TopIndex + CurrentSlot;
    showAudioState(e);
    playAudioComment(e);
    showSlotPicture(CurrentSlot);
    showEntryNumber(e);
    imgLayer->setSize(Image1->width(), Image1->height());
    if (ViewAsIs)
        AsIs1Click();
    if (ViewStretch)
        Stretch1Click();
    if (ViewProportional)
        Proportional2Click();
    setZoomSteps();
}

void TfrmMain::BtnDownClick()
{
    const int s = CurrentSlot, t = TopIndex, n = ImageCount, S = SlotCount;
    plat::ErrorList failures;
    // The last entry reached: nothing follows it.
    if (s + t == n - 1)
        BtnDown->setEnabled(false);
    if (s < S) {
        // The selection frame moves one slot down.
        moveFrames(SlotPitch);
        setSelection(s + 1);
        BtnUp->setEnabled(true);
    } else {
        // On the last slot, scroll by one entry: the slots take their lower neighbours' pictures.
        TopIndex = t + 1;
        BtnUp->setEnabled(true);
        for (int k = 1; k <= S - 1; ++k)
            scrollSlot(k, k + 1);
        enterSlot(S, failures);
    }
    // The main view follows when the follow mode is on.
    if (FollowCursor)
        showSelectedEntry();
    failures.raise();
}

void TfrmMain::BtnUpClick()
{
    const int s = CurrentSlot, t = TopIndex, S = SlotCount;
    plat::ErrorList failures;
    // The first entry reached: nothing precedes it.
    if (s + t == 2)
        BtnUp->setEnabled(false);
    if (s > 1) {
        // The selection frame moves one slot up.
        moveFrames(-SlotPitch);
        setSelection(s - 1);
        BtnDown->setEnabled(true);
    } else {
        // On the first slot, scroll back by one entry: the slots take their upper neighbours' pictures.
        TopIndex = t - 1;
        BtnDown->setEnabled(true);
        for (int k = S; k >= 2; --k)
            scrollSlot(k, k - 1);
        enterSlot(1, failures);
    }
    // The main view follows when the follow mode is on.
    if (FollowCursor)
        showSelectedEntry();
    failures.raise();
}

void TfrmMain::ImageClick(plat::TImage* sender)
{
    // The slot's number from its name
    const int k = sender->objectName().mid(3).toInt();
    if (k < 1 || k > SlotCount || TopIndex + k > ImageCount)
        return;
    // The slot's picture in the main view; the selection moves to the slot.
    showSlotPicture(k);
    setSelection(k);
    ShapeCur->setTop(Img[size_t(k)]->y() - 2);
    ShapeCur1->setTop(Img[size_t(k)]->y() - 1);
    // The step buttons for the entry now selected.
    const int e = TopIndex + k;
    BtnUp->setEnabled(e >= 2);
    BtnDown->setEnabled(e != ImageCount);
    showEntryNumber(e);
    imgLayer->setSize(Image1->width(), Image1->height());
    setZoomSteps();
    // Its spoken comment, when there is one.
    showAudioState(e);
    playAudioComment(e);
}

void TfrmMain::FormKeyDown(int key, Qt::KeyboardModifiers)
{
    if (key == 107)
        mnuZoomInClick();
    if (key == 109)
        mnuZoomOutClick();
    if ((key == 40 || key == 32) && BtnDown->isEnabled())
        BtnDownClick();
    if ((key == 38 || key == 8) && BtnUp->isEnabled())
        BtnUpClick();
    if (key == 116)
        mnuFullScreen1Click();
    if (key == 27 && BorderStyle() == TBorderStyle::bsNone)
        mnuFullScreen1Click();
    if (key == 13)
        showSelectedSlot();
}

// Enter: the selected slot in the main view, As Is. Without a selected entry, nothing.
void TfrmMain::showSelectedSlot()
{
    const int e = TopIndex + CurrentSlot;
    if (e < 1 || e > ImageCount || CurrentSlot > SlotCount)
        return;
    showSlotPicture(CurrentSlot);
    showEntryNumber(e);
    AsIs1Click();
    setZoomSteps();
    imgLayer->setSize(Image1->width(), Image1->height());
}

void TfrmMain::FormMouseWheelDown()
{
    if (BtnDown->isEnabled())
        BtnDownClick();
}

void TfrmMain::FormMouseWheelUp()
{
    if (BtnUp->isEnabled())
        BtnUpClick();
}
