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
#include "platform/graphics/JpegImage.h"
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
    Image1->picture() = Img[size_t(CurrentSlot)]->picture();
    frmEffects->ShowModal();
}

void TfrmMain::mnuEffects1Click() { mnuEffectsClick(); }

void TfrmMain::mnuLayerClick()
{
    Image1->picture() = Img[size_t(CurrentSlot)]->picture();
    frmLayer->ShowModal();
}

void TfrmMain::mnuLayer1Click() { mnuLayerClick(); }

// Rotation, undo, copy, external program

namespace {

// The selected slot while it holds the picture of an entry; otherwise nothing, and the
// commands on the selected picture do nothing.
plat::TImage* selectedPictureSlot(const TfrmMain& form)
{
    if (CurrentSlot < 1 || CurrentSlot > SlotCount || TopIndex + CurrentSlot > ImageCount)
        return nullptr;
    plat::TImage* slot = form.Img[size_t(CurrentSlot)];
    return slot && slot->picture().graphic() ? slot : nullptr;
}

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
    plat::TImage* slot = selectedPictureSlot(*this);
    if (!slot)
        return false;
    Image1->picture() = slot->picture();
    LabelComent->setCaption(plat::hint(slot));
    const QString path = EntryPath(TopIndex + CurrentSlot);
    CurrentExt = plat::lowerExt(path);

    if (isJpegExt(CurrentExt)) {
        // Decoded, turned and encoded: the new data go to the file and, once written,
        // become the main view's and the slot's picture. A refused write leaves both
        // showing the picture the file still holds.
        QByteArray data;
        {
            const plat::Graphic* shown = Image1->picture().graphic();
            const auto* jpeg = dynamic_cast<const plat::JpegImage*>(shown);
            const plat::Bitmap turned = jpeg ? RotatedBitmap(jpeg->bitmap(), Angle)
                                             : RotatedBitmap(shown->toBitmap24(), Angle);
            data = plat::writePicture24(turned, path);
        }
        Image1->picture().setGraphic(std::make_unique<plat::JpegImage>(data));
        slot->picture() = Image1->picture();
        imgLayer->setSize(Image1->width(), Image1->height());
        return true;
    }

    if (CurrentExt == QLatin1String(".bmp")) {
        // A bitmap is turned where it is and written as a 24-bit BMP; the slot takes the
        // turned picture once the file holds it, or the main view the slot's again.
        RotateBitmap(Image1->picture().bitmap(), plat::clWhite, Angle);
        Image1->picture().changed();
        try {
            Image1->picture().saveToFile(path);
        } catch (...) {
            Image1->picture() = slot->picture();
            throw;
        }
        slot->picture() = Image1->picture();
        imgLayer->setSize(Image1->width(), Image1->height());
        return false;
    }

    // Any other picture is written back as it was, unturned.
    Image1->picture().saveToFile(path);
    return false;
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
        if (plat::TImage* slot = selectedPictureSlot(*this))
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
    // What the main view shows now, not the selected slot.
    if (const plat::Graphic* shown = Image1->picture().graphic())
        plat::copyPictureToClipboard(*shown);
}

void TfrmMain::mnuExtClick()
{
    plat::TImage* slot = selectedPictureSlot(*this);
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
    plat::TImage* selected = selectedPictureSlot(*this);
    if (!selected)
        return;
    Image1->picture().loadFromFile(EntryPath(TopIndex + CurrentSlot));
    selected->picture() = Image1->picture();
    imgLayer->setSize(Image1->width(), Image1->height());
    setZoomSteps();
}
