// The effects dialog on real collections: opened by the main window's command, driven by
// mouse and keys, with the files it writes checked on disk.
#include "viewer/ViewerFixture.h"

#include <QWheelEvent>

#include "effects/EffectsDialog.h"
#include "effects/GeometricFilters.h"
#include "effects/PictureControl.h"
#include "effects/Reference.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/Label.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/Panel.h"
#include "platform/controls/RadioButton.h"
#include "platform/controls/ScrollBox.h"
#include "platform/controls/SpeedButton.h"
#include "platform/controls/TabControl.h"
#include "platform/controls/ToolBar.h"
#include "platform/controls/TrackBar.h"
#include "SliderHelpers.h"
#include "platform/graphics/JpegImage.h"

#include <QTimer>
#include <functional>

using plat::Bitmap;

namespace {

// A picture with gradients in every channel, so that effects change most pixels.
Bitmap gradient(int width, int height, int seed)
{
    // Every channel wraps at 256, and the seed shifts each channel by a different amount, so
    // collection entries with different seeds also differ in content. With seed 1 the pixel at x =
    // 10, y = 2 gets the bytes 50 + 40 = 90, 14 + 20 = 34 and 36 + 60 = 96.
    Bitmap b(width, height, plat::PixelFormat::pf24bit);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = b.scanLine(y);
        for (int x = 0; x < width; ++x) {
            row[3 * x] = uint8_t((x * 5 + seed * 40) & 255);
            row[3 * x + 1] = uint8_t((y * 7 + seed * 20) & 255);
            row[3 * x + 2] = uint8_t(((x + y) * 3 + seed * 60) & 255);
        }
    }
    return b;
}

// What the picture rewrite writes for a bitmap under the extension of `like`.
QByteArray rewritten(const Bitmap& bitmap, const QString& like, const QString& scratchDir)
{
    // Keeping the extension of `like` makes the expected bytes come from the same kind of file as
    // the entry, so a lossy JPEG can still be compared byte for byte.
    const QString scratch = scratchDir + QStringLiteral("/scratch") + plat::lowerExt(like);
    // The scratch name is the same for each call with one extension. Removing the old file first
    // keeps an earlier result from being read back as the new one.
    QFile::remove(scratch);
    plat::writePicture24(bitmap, scratch);
    return readBytes(scratch);
}

// Pixels are compared as 24-bit bitmaps whatever the file format. For a JPEG, compare only with
// something that has been through a file as well, because encoding changes pixel values.
Bitmap decoded(const QString& path)
{
    plat::Picture picture;
    picture.loadFromFile(path);
    return picture.graphic()->toBitmap24();
}

// Both helpers return references into the preview control. A test that needs a picture to compare
// with later takes a copy first, as `const Bitmap picture = original();` does.
const Bitmap& displayed() { return frmEffects->ImgPreview->PictureDisplayed().bitmap(); }
const Bitmap& original() { return frmEffects->ImgPreview->PictureOriginal().bitmap(); }


// Presses the right-arrow key on the bar n times.
void stepRight(plat::TTrackBar* bar, int n)
{
    // The callers count on one key press moving the bar by exactly 1: twenty presses from 0 must
    // leave the caption at "20".
    for (int i = 0; i < n; ++i)
        QTest::keyClick(bar, Qt::Key_Right);
}

void choosePage(int item)
{
    // Item views take mouse events on their viewport, and visualItemRect() is in viewport
    // coordinates, so the click must go there and not to the list itself.
    QTest::mouseClick(frmEffects->ListEffects->viewport(), Qt::LeftButton, {},
                      frmEffects->ListEffects->visualItemRect(frmEffects->ListEffects->item(item)).center());
    // A failed QCOMPARE returns from this helper only. The calling test runs on, although the
    // failure is recorded.
    QCOMPARE(frmEffects->ListEffects->ItemIndex(), item);
}

void chooseTab(int tab)
{
    QTest::mouseClick(frmEffects->TabControl1, Qt::LeftButton, {},
                      frmEffects->TabControl1->tabRect(tab).center());
    QCOMPARE(frmEffects->TabControl1->TabIndex(), tab);
}

bool undoEnabled()
{
    const bool menu = frmMain->mnuUndo->Enabled();
    if (menu != frmMain->mnuUndo1->Enabled() || menu != frmMain->butUndo->isEnabled())
        return !menu; // never both ways at once: fails every comparison
    // Reached only when both menu items and the tool button agree, so the value stands for all
    // three.
    return menu;
}

// A snapshot of the dialog's inputs, taken by bars(), so that verifyAllAtZero() can check them in
// one go.
struct Bars {
    int contrast, bright, saturation, mosaic, splitBlur, blur, anti, trace, rize, noise;
    bool emboss;
};

Bars bars()
{
    const TfrmEffects* f = frmEffects;
    // The initialisers are matched to the fields of Bars by position. Reordering one list without
    // the other still compiles, since ten of the fields are plain ints, but mixes the values up.
    return {f->ContrastBar->Position(), f->BrightBar->Position(), f->SaturationBar->Position(),
            f->MosaicBar->Position(), f->SplitBlurBar->Position(), f->BlurBar->Position(),
            f->AntiBar->Position(), f->TraceBar->Position(), f->RizeBar->Position(),
            f->NoiseBar->Position(), f->chkEmboss->Checked()};
}

// Checks three levels that have to agree: the bars with the Emboss box, the captions beside them,
// and the values the preview control works with. A reset that moves a bar without telling the
// control fails here.
void verifyAllAtZero()
{
    const Bars b = bars();
    for (int v : {b.contrast, b.bright, b.saturation, b.mosaic, b.splitBlur, b.blur, b.anti, b.trace, b.rize, b.noise})
        QCOMPARE(v, 0);
    QVERIFY(!b.emboss);
    // Eight captions stand against ten bars: RizeBar and NoiseBar have no caption in this list.
    for (plat::TLabel* l : {frmEffects->lblContrast, frmEffects->lblBright, frmEffects->lblSaturation,
                            frmEffects->lblMosaic, frmEffects->lblSplitBlur, frmEffects->lblBlur,
                            frmEffects->lblAnti, frmEffects->lblTrace})
        QCOMPARE(l->Caption(), QStringLiteral("0"));
    const TOrImage* p = frmEffects->ImgPreview;
    // Eleven values stand against ten bars, because RizeBar feeds either Posterize or Solorize
    // depending on the radio buttons. Both must be 0, whichever button is chosen.
    for (int v : {p->PicContrast(), p->PicBrightness(), p->PicSaturation(), p->PicMosaic(), p->PicSplitBlur(),
                  p->PicGaussianBlur(), p->PicAntiAlias(), p->PicTrace(), p->PicPosterize(), p->PicSolorize(),
                  p->PicColorNoise()})
        QCOMPARE(v, 0);
    QVERIFY(!p->PicEmboss());
}

} // namespace

// The temporary directory belongs to the test object, so files written by one test are still there
// when the next one runs. Each test therefore uses file names of its own; a reused name would pick
// up the old picture, since collection() does not overwrite.
class TestEffectsDialog : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.path() + QLatin1Char('/') + name; }

    // A collection of pictures given by their names and sizes; comments "c1", "c2", ...
    QString collection(const QString& name, const QList<std::tuple<QString, int, int>>& pictures)
    {
        QStringList files;
        // A picture is generated only when its file does not exist yet. Tests that prepare a file
        // themselves pass 0 for both sizes, which are then not used. The name is appended before
        // the seed is taken, so the first picture gets seed 1.
        for (const auto& [file, width, height] : pictures) {
            files << path(file);
            if (!QFile::exists(files.last()))
                plat::writePicture24(gradient(width, height, int(files.size())), files.last());
        }
        // The collection file goes into the same directory under the collection's own name. A
        // picture name with a subdirectory, such as "sub/gone-3.bmp", needs that directory to be
        // made beforehand.
        return writeCollection(path(name + ".glr"), files);
    }
    QString numbered(const QString& name, int n, const QString& ext, int width = 48, int height = 36)
    {
        // Each picture is one pixel wider and higher than the one before, so a mix-up of entries
        // shows in the size alone. With the default sizes, entry 1 is 49 x 37 and entry 7 is 55 x
        // 43.
        QList<std::tuple<QString, int, int>> pictures;
        for (int i = 1; i <= n; ++i)
            pictures.append({QStringLiteral("%1-%2%3").arg(name).arg(i).arg(ext), width + i, height + i});
        return collection(name, pictures);
    }
    static void open(ViewerRun& run, const QString& glr)
    {
        run.open(glr);
        QVERIFY(run.dialogs->errors.isEmpty());
    }

    // Opens the dialog with the main window's command; `inside` runs while it is shown.
    // A dialog still open afterwards is closed with its close box.
    static void withDialog(const std::function<void()>& inside, plat::TMenuItem* command = nullptr)
    {
        // Stays false when the dialog never shows or the first check in the timer callback fails,
        // so a test body that was skipped cannot pass unnoticed.
        bool ran = false;
        // The command below does not return until the modal dialog closes. The callback is
        // therefore queued first and runs from the dialog's own event loop.
        QTimer::singleShot(0, [&] {
            QVERIFY(frmEffects->isModalShowing());
            inside();
            ran = true;
            // A body that pressed OK or Cancel has already ended the dialog. In the other cases,
            // including a failed check that returned early from `inside`, it must be closed here
            // or the command would never return.
            if (frmEffects->isModalShowing())
                frmEffects->close();
        });
        ViewerRun::click(command ? command : frmMain->mnuEffects);
        QVERIFY(ran);
        QVERIFY(!frmEffects->isVisible());
    }

private slots:
    void firstShowing()
    {
        ViewerRun run;
        // Left half red, right half blue: the stretched preview shows both halves.
        Bitmap halves(60, 20, plat::PixelFormat::pf24bit);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 60; ++x) {
                // Pixels are stored blue, green, red. The left half gets 0, 0, 255 and so is red,
                // as the colour checks on the grabbed preview confirm.
                uint8_t* p = halves.scanLine(y) + 3 * x;
                p[0] = x < 30 ? 0 : 255;
                p[1] = 0;
                p[2] = x < 30 ? 255 : 0;
            }
        plat::writePicture24(halves, path("halves.bmp"));
        open(run, collection("first", {{"halves.bmp", 0, 0}}));
        withDialog([&] {
            QCOMPARE(frmEffects->windowTitle(), QStringLiteral("Image Effects..."));
            QVERIFY(frmEffects->Panel0->isVisible());
            QVERIFY(!frmEffects->Panel1->isVisible() && !frmEffects->Panel2->isVisible());
            QCOMPARE(frmEffects->ListEffects->ItemIndex(), 0);
            verifyAllAtZero();
            QCOMPARE(original(), halves);
            QCOMPARE(displayed(), halves);
            const QImage shown = frmEffects->ImgPreview->grab().toImage();
            // The 60 x 20 picture is stretched over the whole control without keeping its
            // proportions. The colour border at source column 30 falls at 30 * 283 / 60 = 141.5,
            // so the probes at x = 139 and x = 143 lie just on either side of it.
            QCOMPARE(shown.size(), QSize(283, 145));
            QCOMPARE(shown.pixelColor(2, 2), QColor(255, 0, 0));
            QCOMPARE(shown.pixelColor(139, 140), QColor(255, 0, 0));
            QCOMPARE(shown.pixelColor(143, 3), QColor(0, 0, 255));
            QCOMPARE(shown.pixelColor(280, 142), QColor(0, 0, 255));
        });
        // The pop-up item and the tool button open it as well.
        for (plat::TMenuItem* command : {frmMain->mnuEffects1}) {
            bool shown = false;
            withDialog([&] { shown = true; }, command);
            QVERIFY(shown);
        }
        bool shown = false;
        // withDialog() takes only menu items, so the tool button needs the same pattern by hand:
        // queue the callback first, then make the click that blocks until the dialog closes.
        QTimer::singleShot(0, [&] {
            shown = frmEffects->isModalShowing();
            frmEffects->close();
        });
        QTest::mouseClick(frmMain->btnEffect, Qt::LeftButton);
        QVERIFY(shown);
    }

    // The pages and tabs show their controls; the tone bars drive their values.
    void pagesAndToneBars()
    {
        ViewerRun run;
        open(run, numbered("tone", 1, ".bmp"));
        withDialog([&] {
            const Bitmap picture = original();
            // Keys on the bars as a user presses them.
            QTest::keyClick(frmEffects->ContrastBar, Qt::Key_PageDown);
            // The size of a page step is read from the bar and not assumed. What matters is that
            // Page Down goes below 0 and that caption and control follow with the same number.
            const int contrast = frmEffects->ContrastBar->Position();
            QVERIFY(contrast < 0);
            QCOMPARE(frmEffects->lblContrast->Caption(), QString::number(contrast));
            QCOMPARE(frmEffects->ImgPreview->PicContrast(), contrast);
            // Setting the position from code must update the caption just as a key does; later
            // tests use this shortcut.
            frmEffects->ContrastBar->setPosition(-100);
            QCOMPARE(frmEffects->lblContrast->Caption(), QStringLiteral("-100"));
            stepRight(frmEffects->BrightBar, 20);
            QCOMPARE(frmEffects->lblBright->Caption(), QStringLiteral("20"));
            choosePage(1);
            QVERIFY(frmEffects->Panel1->isVisible() && !frmEffects->Panel0->isVisible());
            stepRight(frmEffects->SaturationBar, 7);
            QCOMPARE(frmEffects->lblSaturation->Caption(), QStringLiteral("7"));
            ToneEffects e;
            e.Contrast = -100;
            e.Brightness = 20;
            e.Saturation = 7;
            // Contrast and brightness were set on the first page and saturation on the second. The
            // preview must show all three together, computed from the untouched picture, so
            // changing the page may not drop a value.
            QCOMPARE(displayed(), ref::ToneChain(picture, nullptr, e));

            choosePage(2);
            QVERIFY(frmEffects->Panel2->isVisible() && !frmEffects->Panel1->isVisible());
            QVERIFY(frmEffects->ScrollBox1->isVisible());
            chooseTab(1);
            QVERIFY(!frmEffects->ScrollBox1->isVisible());
            QVERIFY(frmEffects->RizeBar->isVisible() && frmEffects->NoiseBar->isVisible());
            chooseTab(0);
            QVERIFY(frmEffects->ScrollBox1->isVisible());
            // The range is the part of a 303-pixel height that does not fit. If the client area
            // were 203 pixels high, it would be 100.
            QCOMPARE(frmEffects->ScrollBox1->VertScrollBar().Range(), 303 - frmEffects->ScrollBox1->clientSize().height());
            // This handler sets the effects back to 0, which the second showing relies on. Ending
            // with close() would keep them, as closeBoxKeepsTheValues() shows.
            frmEffects->btnCloseClick();
        });
        // The list choice and the tab are kept for the next showing.
        withDialog([&] {
            QCOMPARE(frmEffects->ListEffects->ItemIndex(), 2);
            QVERIFY(frmEffects->Panel2->isVisible());
            verifyAllAtZero();
        });
    }

    // Moving a second geometric bar while one is away from 0 resets both; the next
    // change of the bar then takes effect.
    void geometricCascadeByMouse()
    {
        ViewerRun run;
        // Tall enough for the split blur distances a short drag reaches.
        open(run, numbered("cascade", 1, ".bmp", 300, 200));
        withDialog([&] {
            choosePage(2);
            const Bitmap picture = original();
            stepRight(frmEffects->MosaicBar, 5);
            QCOMPARE(frmEffects->lblMosaic->Caption(), QStringLiteral("5"));
            QCOMPARE(frmEffects->ImgPreview->PicMosaic(), 5);
            // The expected picture starts from the saved copy and not from the preview, so an
            // effect applied on top of an earlier result would be noticed.
            Bitmap mosaic = picture;
            PixelateBitmap(mosaic, 5);
            QCOMPARE(displayed(), mosaic);

            // A drag of the split blur thumb: the first move ends with everything at 0.
            plat::TTrackBar* bar = frmEffects->SplitBlurBar;
            // Taken while the bar is at 0. Both moves below are measured from this point, even
            // though the first one ends with the thumb back at the start.
            const QPoint start = handleCentre(bar);
            QTest::mousePress(bar, Qt::LeftButton, {}, start);
            QTest::mouseMove(bar, start + QPoint(40, 0));
            // The mouse button is still down here. The reset sets the bar being dragged back to 0
            // as well as the other one, so neither effect is left.
            QCOMPARE(bar->Position(), 0);
            QCOMPARE(frmEffects->MosaicBar->Position(), 0);
            QCOMPARE(frmEffects->lblMosaic->Caption(), QStringLiteral("0"));
            QCOMPARE(frmEffects->lblSplitBlur->Caption(), QStringLiteral("0"));
            QVERIFY(frmEffects->ImgPreview->EffectLayer() == nullptr);
            QCOMPARE(displayed(), picture);
            // The thumb jumped back; the next move applies the split blur.
            QTest::mouseMove(bar, start + QPoint(50, 0));
            // How far 50 pixels carry the thumb depends on the width of the bar, so the distance
            // is read back. Only d > 0 is required, and the expected blur is computed from that
            // value.
            const int d = bar->Position();
            QVERIFY(d > 0);
            QTest::mouseRelease(bar, Qt::LeftButton, {}, start + QPoint(50, 0));
            QVERIFY(run.dialogs->errors.isEmpty());
            QCOMPARE(frmEffects->ImgPreview->PicSplitBlur(), d);
            QCOMPARE(frmEffects->lblSplitBlur->Caption(), QString::number(d));
            Bitmap blurred = picture;
            ref::SplitBlur(blurred, d);
            QCOMPARE(displayed(), blurred);
            frmEffects->btnCloseClick();
        });
    }

    void embossAgainstBars()
    {
        ViewerRun run;
        open(run, numbered("emboss", 1, ".bmp"));
        withDialog([&] {
            choosePage(2);
            const Bitmap picture = original();
            stepRight(frmEffects->MosaicBar, 5);
            // Checking Emboss with Pixelate at 5: both end off.
            QTest::mouseClick(frmEffects->chkEmboss, Qt::LeftButton, {}, QPoint(5, 8));
            // The click did check the box, but the reset of the geometric effects unchecks it
            // again. One click thus clears Pixelate, and a second one is needed to get Emboss.
            QVERIFY(!frmEffects->chkEmboss->Checked());
            QCOMPARE(frmEffects->MosaicBar->Position(), 0);
            QVERIFY(!frmEffects->ImgPreview->PicEmboss());
            QCOMPARE(displayed(), picture);
            // Now Emboss applies; a tracing step unchecks it and traces.
            QTest::mouseClick(frmEffects->chkEmboss, Qt::LeftButton, {}, QPoint(5, 8));
            QVERIFY(frmEffects->chkEmboss->Checked());
            Bitmap embossed = picture;
            ref::Emboss(embossed);
            QCOMPARE(displayed(), embossed);
            frmEffects->ScrollBox1->VertScrollBar().setPosition(200);
            // This direction behaves differently from the one above: the key on TraceBar unchecks
            // Emboss and its own step still counts, so the trace value is 1 after a single press.
            QTest::keyClick(frmEffects->TraceBar, Qt::Key_Right);
            QVERIFY(!frmEffects->chkEmboss->Checked());
            QVERIFY(!frmEffects->ImgPreview->PicEmboss());
            QCOMPARE(frmEffects->ImgPreview->PicTrace(), 1);
            QCOMPARE(frmEffects->lblTrace->Caption(), QStringLiteral("1"));
            // Tracing the saved original, and not the embossed picture, proves that Emboss was
            // really taken out.
            Bitmap traced = picture;
            ref::Trace(traced, 1);
            QCOMPARE(displayed(), traced);
            frmEffects->btnCloseClick();
        });
    }

    void posterizeAndSolorize()
    {
        ViewerRun run;
        open(run, numbered("rize", 1, ".bmp"));
        withDialog([&] {
            choosePage(2);
            chooseTab(1);
            const Bitmap picture = original();
            QVERIFY(frmEffects->rPosterize->Checked());
            // The last step is a key press, so the value 100 arrives through the bar's ordinary
            // input and not just through setPosition().
            frmEffects->RizeBar->setPosition(99);
            QTest::keyClick(frmEffects->RizeBar, Qt::Key_Right);
            QCOMPARE(frmEffects->ImgPreview->PicPosterize(), 100);
            ToneEffects e;
            e.Posterize = 100;
            QCOMPARE(displayed(), ref::ToneChain(picture, nullptr, e));
            // The bar stays at 100. Changing the radio button alone moves its value from Posterize
            // to Solorize and sets the one left behind to 0.
            QTest::mouseClick(frmEffects->rSolorize, Qt::LeftButton, {}, QPoint(5, 8));
            QCOMPARE(frmEffects->ImgPreview->PicSolorize(), 100);
            QCOMPARE(frmEffects->ImgPreview->PicPosterize(), 0);
            // Starting from a fresh ToneEffects clears Posterize. Otherwise the expected picture
            // would have both effects.
            e = ToneEffects{};
            e.Solorize = 100;
            QCOMPARE(displayed(), ref::ToneChain(picture, nullptr, e));
            QTest::mouseClick(frmEffects->rPosterize, Qt::LeftButton, {}, QPoint(5, 8));
            QCOMPARE(frmEffects->ImgPreview->PicPosterize(), 100);
            QCOMPARE(frmEffects->ImgPreview->PicSolorize(), 0);
            frmEffects->btnCloseClick();
        });
    }

    // OK on entry 7 (slot 3, strip scrolled by 4) of a JPEG collection.
    void okOnOneEntryKeepsTheUndoRecord_data()
    {
        QTest::addColumn<QString>("ext");
        QTest::newRow("jpg") << QStringLiteral(".jpg");
        QTest::newRow("bmp") << QStringLiteral(".bmp");
    }
    void okOnOneEntryKeepsTheUndoRecord()
    {
        QFETCH(QString, ext);
        ViewerRun run;
        // The extension without its dot becomes part of the name, giving "onejpg-1.jpg" and
        // "onebmp-1.bmp". The two data rows thus share neither pictures nor a collection file.
        open(run, numbered("one" + ext.mid(1), 8, ext));
        // The slot and index numbers below hold only for a strip of three slots, so this is
        // checked first.
        QCOMPARE(SlotCount, 3);
        for (int i = 0; i < 6; ++i)
            frmMain->BtnDownClick();
        // The entry number is the scroll offset plus the slot. Six steps down from entry 1 reach
        // entry 7, in slot 3 with TopIndex 4.
        QCOMPARE(TopIndex + CurrentSlot, 7);
        QCOMPARE(CurrentSlot, 3);
        const QString seventh = EntryPath(7);
        const QByteArray before = readBytes(seventh);
        QMap<int, QByteArray> others;
        for (int i = 1; i <= 8; ++i)
            if (i != 7)
                others[i] = readBytes(EntryPath(i));
        QVERIFY(!undoEnabled());
        // Declared outside the callback because it is filled while the preview still shows the
        // effect and compared after the dialog has closed, when the effects are back at 0.
        QByteArray expected;
        withDialog([&] {
            stepRight(frmEffects->BrightBar, 20);
            ToneEffects e;
            e.Brightness = 20;
            QCOMPARE(displayed(), ref::ToneChain(decoded(seventh), nullptr, e));
            expected = rewritten(displayed(), seventh, m_dir.path());
            QTest::mouseClick(frmEffects->butApply, Qt::LeftButton);
        });
        QCOMPARE(readBytes(seventh), expected);
        // Guards the comparison above: without a real change in the bytes, a dialog that wrote
        // nothing could pass.
        QVERIFY(expected != before);
        for (auto it = others.begin(); it != others.end(); ++it)
            QCOMPARE(readBytes(EntryPath(it.key())), it.value());
        // The undo record names its entry by slot and scroll offset: 4 + 3 = 7.
        QCOMPARE(UndoSlot, 3);
        QCOMPARE(UndoTop, 4);
        QCOMPARE(CurrentExt, ext);
        QVERIFY(undoEnabled());
        QVERIFY(run.dialogs->errors.isEmpty());
        // The main view and the slot show the new file; the hint stays.
        const Bitmap now = decoded(seventh);
        QCOMPARE(frmMain->Image1->picture().graphic()->toBitmap24(), now);
        QCOMPARE(frmMain->Img[3]->picture().graphic()->toBitmap24(), now);
        QCOMPARE(slotHint(3), QStringLiteral("c7"));
        // The record holds the picture as loaded: a JPEG with its own compressed data.
        const plat::Graphic* kept = frmMain->bitUndo->picture().graphic();
        QVERIFY(kept);
        if (ext == ".jpg") {
            auto* jpeg = dynamic_cast<const plat::JpegImage*>(kept);
            QVERIFY(jpeg);
            // The record keeps the compressed bytes of the JPEG, not just its pixels. Undo can
            // then restore the file exactly, where encoding again would give different data.
            QCOMPARE(jpeg->data(), before);
        }
        // The main window's Undo writes it back: the file as it was, byte for byte.
        ViewerRun::click(frmMain->mnuUndo);
        QCOMPARE(readBytes(seventh), before);
        // Every control is back at 0 for the next showing.
        withDialog([&] {
            verifyAllAtZero();
            // The dialog must take up the restored picture and not the one it wrote earlier.
            QCOMPARE(displayed(), frmMain->Image1->picture().graphic()->toBitmap24());
        });
    }

    // All entries with the strip scrolled: every file rewritten, the slots show entries
    // TopIndex + k, the main view slot 1; Undo untouched.
    void okOnAllEntries()
    {
        ViewerRun run;
        open(run, numbered("all", 8, ".jpg"));
        for (int i = 0; i < 6; ++i)
            frmMain->BtnDownClick();
        QCOMPARE(TopIndex, 4);
        // The empty bitmap in front makes the list index equal to the entry number, which counts
        // from 1.
        QList<Bitmap> originals{Bitmap()};
        for (int i = 1; i <= 8; ++i)
            originals << decoded(EntryPath(i));
        withDialog([&] {
            stepRight(frmEffects->BrightBar, 20);
            QTest::mouseClick(frmEffects->CheckAll, Qt::LeftButton, {}, QPoint(5, 10));
            QVERIFY(frmEffects->CheckAll->Checked());
            // Return in the effects list does the same as a click on OK. closeBoxKeepsTheValues()
            // covers the keypad's Enter key.
            QTest::keyClick(frmEffects->ListEffects, Qt::Key_Return);
        });
        QVERIFY(run.dialogs->errors.isEmpty());
        ToneEffects e;
        e.Brightness = 20;
        // The expected files are computed from pictures decoded before OK, because by now the
        // files themselves have been overwritten.
        for (int i = 1; i <= 8; ++i)
            QCOMPARE(readBytes(EntryPath(i)),
                     rewritten(ref::ToneChain(originals[i], nullptr, e), EntryPath(i), m_dir.path()));
        // The strip keeps its scroll offset of 4, so slots 1 to 3 show entries 5, 6 and 7.
        for (int k = 1; k <= 3; ++k) {
            QCOMPARE(frmMain->Img[size_t(k)]->picture().graphic()->toBitmap24(), decoded(EntryPath(4 + k)));
            QCOMPARE(slotHint(k), QStringLiteral("c%1").arg(4 + k));
        }
        // Slot 3 was the current one before OK, yet the main view now shows entry 4 + 1 = 5.
        QCOMPARE(frmMain->Image1->picture().graphic()->toBitmap24(), decoded(EntryPath(5)));
        QVERIFY(!undoEnabled());
        QCOMPARE(UndoSlot, 0);
        withDialog([&] {
            verifyAllAtZero();
            QVERIFY(frmEffects->CheckAll->Checked()); // kept
        });
    }

    // With noise, each picture draws afresh from the one generator: the files written are
    // the ones a picture control gives when it takes the pictures one after another.
    void okOnAllEntriesWithNoise()
    {
        ViewerRun run;
        open(run, collection("noisy", {{"n1.jpg", 64, 48}, {"n2.bmp", 50, 40}, {"n3.jpg", 70, 30}, {"n4.jpg", 33, 21}}));
        QList<QString> copies;
        for (int i = 1; i <= 4; ++i) {
            // OK overwrites the entries, so copies are kept for replaying the same steps
            // afterwards. Each keeps its extension, so it loads in the same format.
            copies << path(QStringLiteral("copy-%1%2").arg(i).arg(plat::lowerExt(EntryPath(i))));
            QVERIFY(QFile::copy(EntryPath(i), copies.last()));
        }
        // The generator is shared state. It is reset here and again before the replay, so that
        // both runs draw the same sequence.
        resetNoiseRandom();
        withDialog([&] {
            frmEffects->BrightBar->setPosition(20);
            frmEffects->NoiseBar->setPosition(30);
            frmEffects->CheckAll->setChecked(true);
            QTest::mouseClick(frmEffects->butApply, Qt::LeftButton);
        });
        QVERIFY(run.dialogs->errors.isEmpty());
        // The same steps on a control of its own: entry 1 shown, the two bars, then OK.
        TOrImage control;
        plat::Picture first;
        first.loadFromFile(copies[0]);
        control.SetPictureOriginal(first);
        resetNoiseRandom();
        control.SetPicBrightness(20);
        // The calls must come in the same order as in the dialog. Setting the noise already draws
        // numbers for the first picture, and leaving this out would shift the noise of every file
        // compared below.
        control.SetPicColorNoise(30);
        for (int i = 1; i <= 4; ++i) {
            // Loading into the control's original picture recomputes the displayed one with the
            // values already set. Entry 1 is loaded a second time on purpose, since OK goes
            // through all the entries from the start.
            control.PictureOriginal().loadFromFile(copies[i - 1]);
            QCOMPARE(readBytes(EntryPath(i)), rewritten(control.PictureDisplayed().bitmap(), EntryPath(i), m_dir.path()));
        }
    }

    // The mouse wheel over the tabs or over a bar at its end leaves the tab as it is.
    void wheelDoesNotChangeTheTab()
    {
        ViewerRun run;
        open(run, numbered("wheel", 1, ".bmp"));
        withDialog([&] {
            choosePage(2);
            QCOMPARE(frmEffects->TabControl1->TabIndex(), 0);
            auto wheel = [](QWidget* target, int delta) {
                const QPointF at = QPointF(target->rect().center());
                QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                                  Qt::NoModifier, Qt::NoScrollPhase, false);
                // Qt passes a wheel event that a widget does not accept on to its parents. A bar
                // at its end could therefore hand the event to the tab control, which is the case
                // tried here.
                QCoreApplication::sendEvent(target, &event);
            };
            for (int delta : {-120, 120, -120}) {
                wheel(frmEffects->TabControl1, delta);
                wheel(frmEffects->MosaicBar, delta);
            }
            QCOMPARE(frmEffects->TabControl1->TabIndex(), 0);
            QVERIFY(frmEffects->ScrollBox1->isVisibleTo(frmEffects));
            chooseTab(1);
            // From the second tab the wheel is turned the other way, towards the first tab, so
            // both directions have a tab they could change to.
            wheel(frmEffects->TabControl1, 120);
            QCOMPARE(frmEffects->TabControl1->TabIndex(), 1);
        });
    }

    // A file listed twice (once through a link) is recomputed from what the earlier
    // entries wrote, as one entry after another would: the effect applies three times.
    void okOnAllEntriesWithAFileListedTwice()
    {
        ViewerRun run;
        const QString file = path(QStringLiteral("twice.bmp"));
        plat::Bitmap flat(40, 30, plat::PixelFormat::pf24bit);
        // Every byte is 100, so the number of times the brightness was applied can be read from
        // any single byte of the result.
        for (int y = 0; y < 30; ++y)
            std::memset(flat.scanLine(y), 100, 3 * 40);
        plat::writePicture24(flat, file);
        const QString link = path(QStringLiteral("link-to-twice.bmp"));
        QVERIFY(QFile::link(file, link));
        QByteArray text;
        // The order matters: another picture stands between the first two mentions of the file,
        // and the link comes last. Entry 2 is created on the way, while the others exist already.
        for (const QString& p : {file, path(QStringLiteral("other.bmp")), file, link}) {
            if (!QFile::exists(p))
                plat::writePicture24(gradient(64, 48, 3), p);
            text += plat::encodeName(p) + "^c^\r\n";
        }
        const QString glr = path(QStringLiteral("twice.glr"));
        writeBytes(glr, text);
        open(run, glr);
        // Repeated paths are kept as entries of their own and not merged.
        QCOMPARE(ImageCount, 4);
        withDialog([&] {
            frmEffects->BrightBar->setPosition(20);
            frmEffects->CheckAll->setChecked(true);
            QTest::mouseClick(frmEffects->butApply, Qt::LeftButton);
        });
        QVERIFY(run.dialogs->errors.isEmpty());
        const Bitmap result = decoded(file);
        // Three passes of 20 give 100 + 3 * 20 = 160. If each entry were computed from the file as
        // it was before OK, the result would be 120.
        QCOMPARE(int(result.scanLine(0)[0]), 160);
        // This is the last byte of the last row, at 3 * 39 + 2 = 119 of 0 to 119, so both ends of
        // the picture are checked.
        QCOMPARE(int(result.scanLine(29)[3 * 39 + 2]), 160);
    }

    // Three entries, five slots: slots 4 and 5 are left alone.
    void okOnAllEntriesWithEmptySlots()
    {
        ViewerRun run;
        // The height of 780 is chosen to give five slots, two more than the collection has
        // entries; the next line checks that it does.
        ViewerRun::setOuterHeight(130 + 5 * 130);
        QCOMPARE(SlotCount, 5);
        open(run, numbered("few", 3, ".bmp"));
        withDialog([&] {
            frmEffects->CheckAll->setChecked(true);
            frmEffects->BrightBar->setPosition(-30);
            QTest::mouseClick(frmEffects->butApply, Qt::LeftButton);
        });
        for (int k = 1; k <= 3; ++k)
            QCOMPARE(frmMain->Img[size_t(k)]->picture().graphic()->toBitmap24(), decoded(EntryPath(k)));
        for (int k = 4; k <= 5; ++k) {
            // Refreshing the strip after OK must stop at the last entry. The spare slots stay
            // empty and disabled.
            QVERIFY(frmMain->Img[size_t(k)]->picture().empty());
            QVERIFY(!frmMain->Img[size_t(k)]->isEnabled());
        }
        QVERIFY(!undoEnabled());
    }

    // Pixelate 50 on a 100-pixel preview: a 20-pixel entry caps the value, and every
    // later entry is pixelated with 20 too.
    void cappedMosaicAcrossPictures()
    {
        ViewerRun run;
        open(run, collection("capped", {{"big1.bmp", 100, 80}, {"small.bmp", 20, 12}, {"big2.bmp", 100, 90}}));
        QList<Bitmap> originals{Bitmap()};
        for (int i = 1; i <= 3; ++i)
            originals << decoded(EntryPath(i));
        withDialog([&] {
            choosePage(2);
            frmEffects->MosaicBar->setPosition(50);
            QCOMPARE(frmEffects->ImgPreview->PicMosaic(), 50);
            frmEffects->CheckAll->setChecked(true);
            QTest::mouseClick(frmEffects->butApply, Qt::LeftButton);
        });
        // Index 0 is a filler, as entries count from 1. The lowered value stays in the control, so
        // the order of entries decides: big1 comes before the small picture and gets 50, while
        // big2 comes after it and gets 20 although it is just as wide as big1.
        const int blocks[] = {0, 50, 20, 20};
        for (int i = 1; i <= 3; ++i) {
            Bitmap expected = originals[i];
            PixelateBitmap(expected, blocks[i]);
            QCOMPARE(decoded(EntryPath(i)), expected);
        }
    }

    void cancelResetsEverything()
    {
        ViewerRun run;
        open(run, numbered("cancel", 1, ".jpg"));
        const QByteArray before = readBytes(EntryPath(1));
        withDialog([&] {
            choosePage(2);
            chooseTab(1);
            stepRight(frmEffects->NoiseBar, 30);
            stepRight(frmEffects->RizeBar, 40);
            QVERIFY(frmEffects->ImgPreview->NoiseLayer());
            // Makes sure there is something to reset; otherwise the checks in the second showing
            // would prove nothing.
            QVERIFY(displayed() != original());
            // Escape cancels: the file stays as it was and the values go back to 0. It must not
            // behave like the close box, which keeps them.
            QTest::keyClick(frmEffects->ListEffects, Qt::Key_Escape);
        });
        QCOMPARE(readBytes(EntryPath(1)), before);
        QVERIFY(!undoEnabled());
        withDialog([&] {
            verifyAllAtZero();
            QVERIFY(!frmEffects->ImgPreview->NoiseLayer());
            QCOMPARE(displayed(), original());
            QTest::mouseClick(frmEffects->btnClose, Qt::LeftButton);
        });
    }

    // The close box keeps every value; the next showing applies them to its picture.
    void closeBoxKeepsTheValues()
    {
        ViewerRun run;
        open(run, numbered("keep", 2, ".bmp"));
        withDialog([&] {
            stepRight(frmEffects->BrightBar, 50);
            // close() is called explicitly because it is what the test is about, though
            // withDialog() would do the same.
            frmEffects->close();
        });
        frmMain->BtnDownClick();
        QCOMPARE(CurrentSlot, 2);
        QByteArray expected;
        withDialog([&] {
            QCOMPARE(frmEffects->BrightBar->Position(), 50);
            QCOMPARE(frmEffects->lblBright->Caption(), QStringLiteral("50"));
            ToneEffects e;
            e.Brightness = 50;
            // No bar is touched in this showing. The kept brightness must be applied to entry 2 as
            // soon as the dialog opens.
            QCOMPARE(displayed(), ref::ToneChain(decoded(EntryPath(2)), nullptr, e));
            expected = rewritten(displayed(), EntryPath(2), m_dir.path());
            QTest::keyClick(frmEffects->ListEffects, Qt::Key_Enter);
        });
        QCOMPARE(readBytes(EntryPath(2)), expected);
        QCOMPARE(UndoSlot, 2);
    }

    // An icon entry: nothing is written, but the rest of OK happens.
    void iconEntryWritesNothing()
    {
        ViewerRun run;
        QImage icon(16, 16, QImage::Format_ARGB32);
        icon.fill(QColor(10, 200, 30));
        QVERIFY(icon.save(path("mark.ico"), "ICO"));
        const QByteArray before = readBytes(path("mark.ico"));
        open(run, collection("icons", {{"mark.ico", 0, 0}}));
        withDialog([&] {
            stepRight(frmEffects->BrightBar, 10);
            QTest::mouseClick(frmEffects->butApply, Qt::LeftButton);
        });
        QVERIFY(run.dialogs->errors.isEmpty());
        QCOMPARE(readBytes(path("mark.ico")), before);
        // Undo is enabled and the extension recorded even though the file was not rewritten, and
        // the bars are reset as after any other OK.
        QVERIFY(undoEnabled());
        QCOMPARE(CurrentExt, QStringLiteral(".ico"));
        QCOMPARE(frmEffects->BrightBar->Position(), 0);
    }

    // A file that has gone: the message, the dialog stays open with its values; in the
    // all-pictures path the files before it stay rewritten and those after untouched.
    void missingFileStopsOk()
    {
        ViewerRun run;
        // The third picture gets a directory of its own so that the second half of the test can
        // take the directory away and make the entry impossible to write.
        QVERIFY(QDir(m_dir.path()).mkpath("sub"));
        open(run, collection("gone", {{"gone-1.bmp", 40, 30}, {"gone-2.bmp", 41, 31}, {"sub/gone-3.bmp", 42, 32}}));
        const QByteArray third = readBytes(EntryPath(3));
        const QByteArray firstBefore = readBytes(EntryPath(1));
        // Taken before the failure, to show later that slot 1 keeps its old picture even though
        // the file behind it has been rewritten.
        const Bitmap slot1 = frmMain->Img[1]->picture().graphic()->toBitmap24();
        QVERIFY(QFile::remove(EntryPath(2)));
        withDialog([&] {
            frmEffects->BrightBar->setPosition(40);
            frmEffects->CheckAll->setChecked(true);
            QTest::mouseClick(frmEffects->butApply, Qt::LeftButton);
            QCOMPARE(run.dialogs->errors.size(), 1);
            // Checked inside the callback, before close(), since an error must not end the dialog
            // by itself.
            QVERIFY(frmEffects->isModalShowing());
            QCOMPARE(frmEffects->BrightBar->Position(), 40);
            // The close box keeps the brightness of 40, so the second showing has an effect to
            // apply without moving a bar. CheckAll is kept too and has to be switched off there.
            frmEffects->close();
        });
        QVERIFY(readBytes(EntryPath(1)) != firstBefore);
        QCOMPARE(readBytes(EntryPath(3)), third);
        QCOMPARE(frmMain->Img[1]->picture().graphic()->toBitmap24(), slot1);
        QVERIFY(!undoEnabled());

        // The single-picture path on a file that cannot be written: Undo is enabled
        // already and the record names the entry with its picture as it was.
        frmMain->BtnDownClick();
        frmMain->BtnDownClick();
        QCOMPARE(CurrentSlot, 3);
        frmMain->mnuFollowsClick();
        frmMain->BtnUpClick();
        frmMain->BtnDownClick();
        const Bitmap shown = frmMain->Image1->picture().graphic()->toBitmap24();
        QCOMPARE(shown, decoded(EntryPath(3)));
        // With the directory gone, the picture of entry 3 is left only in memory. It can be
        // compared with the undo record only because `shown` was copied before.
        QVERIFY(QDir(path("sub")).removeRecursively());
        withDialog([&] {
            frmEffects->CheckAll->setChecked(false);
            QTest::mouseClick(frmEffects->butApply, Qt::LeftButton);
            // The list of errors covers the whole run: one from the first showing and one from
            // this attempt.
            QCOMPARE(run.dialogs->errors.size(), 2);
            QVERIFY(frmEffects->isModalShowing());
            frmEffects->close();
        });
        QVERIFY(undoEnabled());
        QCOMPARE(UndoSlot, 3);
        // The strip is not scrolled, so the record names entry 0 + 3 = 3.
        QCOMPARE(UndoTop, 0);
        QCOMPARE(frmMain->bitUndo->picture().graphic()->toBitmap24(), shown);
    }

    // Emboss on a picture one row high: the message, the bar's state kept, the preview as
    // it was; OK on all pictures meets the same error again.
    void filterFailsOnASmallPicture()
    {
        ViewerRun run;
        // The first picture has a single row, too few for Emboss, while the second would be large
        // enough. OK stops at the first, so its count of rewritten pictures is 0 of 2.
        open(run, collection("thin", {{"thin.bmp", 40, 1}, {"wide.bmp", 40, 30}}));
        const QByteArray thin = readBytes(EntryPath(1));
        withDialog([&] {
            choosePage(2);
            const Bitmap picture = original();
            QTest::mouseClick(frmEffects->chkEmboss, Qt::LeftButton, {}, QPoint(5, 8));
            QCOMPARE(run.dialogs->errors, QStringList{"Scan line index out of range"});
            // The box stays checked although the filter failed, so the error comes up again when
            // OK applies it to the first entry.
            QVERIFY(frmEffects->chkEmboss->Checked());
            QCOMPARE(displayed(), picture);
            frmEffects->CheckAll->setChecked(true);
            QTest::mouseClick(frmEffects->butApply, Qt::LeftButton);
            QCOMPARE(run.dialogs->errors.size(), 2);
            // The message names the picture and says that none was rewritten before it.
            QCOMPARE(run.dialogs->errors.last(), "Scan line index out of range: " + EntryPath(1)
                                                     + "\nAlready rewritten: 0 of 2 pictures.");
            QVERIFY(frmEffects->isModalShowing());
            frmEffects->btnCloseClick();
        });
        QCOMPARE(readBytes(EntryPath(1)), thin);
    }
};

// Supplies main() with a QApplication and runs the private slots in the order they are declared.
// The .moc include after it is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestEffectsDialog)
#include "test_effects_dialog.moc"
