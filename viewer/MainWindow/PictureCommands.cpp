// Commands on the selected picture: effects, frame, rotation, undo, copy and the
// external program.
#include "viewer/MainWindow.h"

#include "effects/EffectsDialog.h"
#include "platform/controls/Edit.h"
#include "platform/controls/Hint.h"
#include "platform/controls/Image.h"
#include "platform/controls/Label.h"
#include "platform/controls/Menus.h"
#include "platform/controls/StatusBar.h"
#include "platform/controls/ToolBar.h"
#include "platform/graphics/PictureRewrite.h"
#include "platform/system/Clipboard.h"
#include "platform/system/Dialogs.h"
#include "platform/system/Files.h"
#include "platform/system/Shell.h"
#include "settings/SettingsDialog.h"
#include "viewer/FrameDialog.h"
#include "effects/RotateBitmap.h"

void TfrmMain::bindPictureCommands()
{
    mnuEffects->OnClick = [this] { mnuEffectsClick(); };
    mnuEffects1->OnClick = [this] { mnuEffects1Click(); };
    mnuLayer->OnClick = [this] { mnuLayerClick(); };
    mnuLayer1->OnClick = [this] { mnuLayer1Click(); };
    mnuRotateLeft->OnClick = [this] { mnuRotateLeftClick(); };
    RotateLeft2->OnClick = [this] { RotateLeft2Click(); };
    mnuRotateRight->OnClick = [this] { mnuRotateRightClick(); };
    RotateRight1->OnClick = [this] { RotateRight1Click(); };
    mnuUndo->OnClick = [this] { mnuUndoClick(); };
    mnuUndo1->OnClick = [this] { mnuUndo1Click(); };
    mnuCopy->OnClick = [this] { mnuCopyClick(); };
    mnuExt->OnClick = [this] { mnuExtClick(); };
}

void TfrmMain::mnuEffectsClick()
{
    plat::TImage* slot = selectedPictureSlot();
    if (!slot)
        return;
    Image1->picture() = slot->picture();
    frmEffects->ShowModal();
}

void TfrmMain::mnuEffects1Click() { mnuEffectsClick(); }

void TfrmMain::mnuLayerClick()
{
    plat::TImage* slot = selectedPictureSlot();
    if (!slot)
        return;
    Image1->picture() = slot->picture();
    frmLayer->ShowModal();
}

void TfrmMain::mnuLayer1Click() { mnuLayerClick(); }

// Rotation, undo, copy, external program

namespace {

bool isJpegExt(const QString& ext)
{
    return ext == QLatin1String(".jpg") || ext == QLatin1String(".jpeg");
}

} // namespace

void TfrmMain::mnuRotateLeftClick() { RotateSelected(270); }

void TfrmMain::RotateLeft2Click() { mnuRotateLeftClick(); }

void TfrmMain::mnuRotateRightClick()
{
    // Only a right turn takes the zoom steps from the picture read back.
    if (RotateSelected(90))
        setZoomSteps();
}

void TfrmMain::RotateRight1Click() { mnuRotateRightClick(); }

bool TfrmMain::RotateSelected(double Angle)
{
    plat::TImage* slot = selectedPictureSlot();
    if (!slot)
        return false;
    Image1->picture() = slot->picture();
    LabelComent->setCaption(plat::hint(slot));
    const QString path = EntryPath(TopIndex + CurrentSlot);
    CurrentExt = plat::lowerExt(path);
    // A bitmap is turned where it is.
    if (CurrentExt == QLatin1String(".bmp")) {
        RotateBitmap(Image1->picture().bitmap(), plat::clWhite, Angle);
        Image1->picture().changed();
    }
    slot->picture() = Image1->picture();
    // Written back in its own form: the turned bitmap as a 24-bit BMP, a JPEG as the
    // compressed data it was read with, any other picture as it was.
    Image1->picture().saveToFile(path);
    if (!isJpegExt(CurrentExt))
        return false;

    // A JPEG is decoded, turned, encoded again and read back.
    {
        plat::Bitmap B = Image1->picture().graphic()->toBitmap24();
        RotateBitmap(B, plat::clWhite, Angle);
        Image1->picture().assign(&B);
        slot->picture() = Image1->picture();
        plat::writePicture24(Image1->picture().bitmap(), path);
    }
    Image1->picture().loadFromFile(path);
    slot->picture() = Image1->picture();
    imgLayer->setSize(Image1->width(), Image1->height());
    return true;
}

void TfrmMain::mnuUndoClick()
{
    const int undone = UndoTop + UndoSlot;
    // Without a kept picture of an entry there is nothing to write back.
    if (!bitUndo->picture().graphic() || undone < 1 || undone > ImageCount)
        return;
    // In its own form: a JPEG as its compressed data, so the file is the one read.
    bitUndo->picture().saveToFile(EntryPath(undone));
    const int k = undone - TopIndex;
    if (k >= 1 && k <= SlotCount)
        Img[size_t(k)]->picture() = bitUndo->picture();
    const int current = TopIndex + CurrentSlot;
    if (current == undone) {
        Image1->picture() = bitUndo->picture();
    } else {
        if (plat::TImage* slot = selectedPictureSlot())
            Image1->picture() = slot->picture();
        StatusBar->setPanelText(1, MsgImage + QString::number(current) + QStringLiteral(" / ")
                                       + QString::number(ImageCount));
    }
    butUndo->setEnabled(false);
    mnuUndo->setEnabled(false);
    mnuUndo1->setEnabled(false);
}

void TfrmMain::mnuUndo1Click() { mnuUndoClick(); }

void TfrmMain::mnuCopyClick()
{
    // What the main view shows now, not the selected slot; nothing while that slot is empty.
    if (!selectedPictureSlot())
        return;
    if (const plat::Graphic* shown = Image1->picture().graphic())
        plat::copyPictureToClipboard(*shown);
}

void TfrmMain::mnuExtClick()
{
    plat::TImage* slot = selectedPictureSlot();
    if (!slot)
        return;
    Image1->picture() = slot->picture();
    LabelComent->setCaption(plat::hint(slot));
    const QString program = frmSettings->ExterText->Text();
    if (program.size() <= 1)
        return;
    // The path is one argument of its own; no shell reads it. A program that does not
    // start is not reported: the user is asked to press OK all the same.
    plat::shellExecute(program, {EntryPath(TopIndex + CurrentSlot)});
    plat::dialogs().showMessage(this, MsgPressOK);
    // The entry selected now: a slide show may have moved on while the box was open.
    plat::TImage* selected = selectedPictureSlot();
    if (!selected)
        return;
    Image1->picture().loadFromFile(EntryPath(TopIndex + CurrentSlot));
    selected->picture() = Image1->picture();
    imgLayer->setSize(Image1->width(), Image1->height());
    setZoomSteps();
}
