// Printing the shown picture and saving copies of it.
#include "viewer/MainWindow.h"

#include "platform/controls/CheckBox.h"
#include "platform/controls/FileDialogs.h"
#include "platform/controls/Hint.h"
#include "platform/controls/Image.h"
#include "platform/controls/Label.h"
#include "platform/controls/Menus.h"
#include "platform/graphics/BmpCodec.h"
#include "platform/graphics/JpegImage.h"
#include "platform/system/Files.h"
#include "platform/system/Printer.h"
#include "settings/SettingsDialog.h"
#include "viewer/PrintComposer.h"

#include <algorithm>
#include <limits>

namespace {

// Releases the composition when the command that made it ends, however it ends.
struct FormImageRelease {
    ~FormImageRelease() { FormImage.reset(); }
};

// Printer dots for a side of n picture pixels: n × ((scale × factor) div 100).
int printedDots(int pixels, int factor)
{
    const qint64 dots = qint64(pixels) * ((qint64(PrintScalePercent) * factor) / 100);
    return int(std::clamp<qint64>(dots, 0, std::numeric_limits<int>::max()));
}

} // namespace

void TfrmMain::bindPrintSaveCommands()
{
    mnuPrint->OnClick = [this] { mnuPrintClick(); };
    BMP1->OnClick = [this] { BMP1Click(); };
    JPG1->OnClick = [this] { JPG1Click(); };
}

void TfrmMain::ComposeFramed()
{
    frmPrintImage->Image1->picture() = Image1->picture();
    frmPrintImage->Image2->picture() = imgLayer->picture();
    frmPrintImage->Image2->setSize(frmPrintImage->Image1->width(), frmPrintImage->Image1->height());
    frmPrintImage->setClientSize(frmPrintImage->Image1->width(), frmPrintImage->Image1->height());
    frmPrintImage->FormActivate();
}

void TfrmMain::mnuPrintClick()
{
    // Nothing to print while the selected slot holds no picture.
    if (!selectedPictureSlot())
        return;
    FormImageRelease release;
    const bool withFrame = frmSettings->chkFrames->Checked();
    if (withFrame)
        ComposeFramed();

    plat::TPrinter& printer = plat::Printer();
    printer.BeginDoc(MsgTitle);
    try {
        const int screenDpi = logicalDpiX();
        const int fx = printer.LogPixelsX() / screenDpi;
        const int fy = printer.LogPixelsY() / screenDpi;
        const int right = printedDots(Image1->picture().width(), fx);
        const int bottom = printedDots(Image1->picture().height(), fy);
        const plat::Graphic* image = withFrame ? FormImage.get() : Image1->picture().graphic();
        if (image)
            printer.StretchDraw(QRect(0, 0, right, bottom), *image);
    } catch (...) {
        // The job is ended all the same; the first error is the one reported.
        try {
            printer.EndDoc();
        } catch (...) {
        }
        throw;
    }
    printer.EndDoc();
}

void TfrmMain::BMP1Click() { SaveSelectedAs(SaveDialogBMP, false); }

void TfrmMain::JPG1Click() { SaveSelectedAs(SaveDialogJPG, true); }

void TfrmMain::SaveSelectedAs(plat::TSaveDialog* dialog, bool asJpeg)
{
    // Nothing to save while the selected slot holds no picture.
    if (!selectedPictureSlot())
        return;
    FormImageRelease release;
    // The frame goes over the picture the main view shows now, before it changes below.
    const bool withFrame = frmSettings->chkSaveImg->Checked();
    if (withFrame)
        ComposeFramed();
    if (!dialog->Execute(this))
        return;

    plat::TImage* slot = selectedPictureSlot();
    if (!slot)
        return;
    Image1->picture() = slot->picture();
    LabelComent->setCaption(plat::hint(slot));
    imgLayer->setSize(Image1->width(), Image1->height());

    CurrentExt = plat::lowerExt(EntryPath(TopIndex + CurrentSlot));
    const bool fromBmp = CurrentExt == QLatin1String(".bmp");
    const bool fromJpeg = CurrentExt == QLatin1String(".jpg") || CurrentExt == QLatin1String(".jpeg");
    const plat::Graphic* picture = Image1->picture().graphic();
    if (!(fromBmp || fromJpeg) || !picture)
        return;

    QByteArray data;
    if (withFrame) {
        data = asJpeg ? plat::JpegImage::encode(*FormImage) : plat::encodeBmp(*FormImage);
    } else if (asJpeg) {
        // A JPEG is copied as its compressed data, unchanged.
        const auto* jpeg = dynamic_cast<const plat::JpegImage*>(picture);
        data = fromJpeg && jpeg ? jpeg->data() : plat::JpegImage::encode(picture->toBitmap24());
    } else {
        // A bitmap keeps its own pixel format; a JPEG is written decoded.
        const auto* bmp = dynamic_cast<const plat::Bitmap*>(picture);
        data = fromBmp && bmp ? plat::encodeBmp(*bmp) : plat::encodeBmp(picture->toBitmap24());
    }
    plat::writeFileReplacing(dialog->FileName, data);
}
