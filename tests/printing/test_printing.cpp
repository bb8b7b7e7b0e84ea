#include "PrintFixture.h"
#include "PrintedPage.h"

#include "platform/controls/CheckBox.h"
#include "viewer/PrintComposer.h"

namespace {

// The loopback printer's own resolution and the margin of its printable area (a quarter
// inch), in dots; the offscreen screen's resolution.
constexpr int PrinterDpi = 600;
constexpr int Margin = 150;
constexpr int ScreenDpi = 96;
// Pages are rasterised with 8 x 8 pixels per printer dot: every picture pixel then covers
// at least 8 x 8 pixels, which poppler draws without smoothing.
constexpr int Sub = 8;

} // namespace

class TestPrinting : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.path() + QLatin1Char('/') + name; }

    // Prints as the user does and returns the job's first page, the printable area's corner
    // and the picture's share of it (dots x dots) included.
    QImage printPage(ViewerRun& run, int extent)
    {
        const QStringList before = jobs();
        ViewerRun::click(frmMain->mnuPrint);
        if (!run.dialogs->errors.isEmpty()) {
            qWarning() << run.dialogs->errors;
            return QImage();
        }
        const QString job = nextJob(before);
        if (job.isEmpty()) {
            qWarning("no job reached the printer");
            return QImage();
        }
        if (pageCount(job) != 1) {
            qWarning("the job is not one page of PDF");
            return QImage();
        }
        return rasterise(job, PrinterDpi * Sub, (Margin + extent + 20) * Sub, (Margin + extent + 20) * Sub);
    }

    // Each picture pixel is a dots x dots block of its colour from the printable area's
    // corner, and nothing else is printed.
    static void verifyPrinted(const QImage& page, const plat::Bitmap& picture, int dots)
    {
        QVERIFY(!page.isNull());
        const int block = dots * Sub;
        QCOMPARE(inkedArea(page), QRect(Margin * Sub, Margin * Sub, picture.width() * block, picture.height() * block));
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                for (const QPoint corner : {QPoint(0, 0), QPoint(block - 1, block - 1)}) {
                    const QRgb got = page.pixel(Margin * Sub + x * block + corner.x(), Margin * Sub + y * block + corner.y());
                    const Rgb want = colourAt(picture, x, y);
                    QVERIFY2(got == qRgb(want.red, want.green, want.blue),
                             qPrintable(QStringLiteral("picture pixel %1, %2").arg(x).arg(y)));
                }
    }

private slots:
    void initTestCase()
    {
        if (jobFolder().isEmpty())
            QSKIP("no print queue here (scripts/test starts one)");
        QVERIFY(m_dir.isValid());
        writeBytes(path("pic.bmp"), plat::encodeBmp(testPicture(8, 6)));
        writeBytes(path("pic.jpg"), plat::JpegImage::encode(testPicture(8, 6)));
        writeBytes(path("frame.bmp"), plat::encodeBmp(testFrame()));
    }

    // Dots per picture pixel: (scale × (600 div 96)) div 100, in that order.
    void printsAtTheScale_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("scale");
        QTest::addColumn<int>("dots");
        QTest::newRow("100 %") << "pic.bmp" << 100 << 6;
        QTest::newRow("50 %") << "pic.bmp" << 50 << 3;
        QTest::newRow("33 %: 198 div 100") << "pic.bmp" << 33 << 1;
        QTest::newRow("150 %, a JPEG") << "pic.jpg" << 150 << 9;
        QTest::newRow("10 %: nothing") << "pic.bmp" << 10 << 0;
    }
    void printsAtTheScale()
    {
        QFETCH(QString, source);
        QFETCH(int, scale);
        QFETCH(int, dots);
        ViewerRun run;
        QCOMPARE(frmMain->logicalDpiX(), ScreenDpi);
        openCollection(run, path("scale.glr"), {path(source)});
        frmSettings->chkFrames->setChecked(false);
        PrintScalePercent = scale;
        const plat::Bitmap picture = frmMain->Image1->picture().graphic()->toBitmap24();
        const QImage page = printPage(run, 8 * 9);
        if (dots == 0) {
            QVERIFY(!page.isNull());
            QVERIFY(inkedArea(page).isEmpty());
        } else {
            verifyPrinted(page, picture, dots);
        }
    }

    // The frame's colours print over the picture, which shows through its transparent
    // colour; with "Print frames" off the picture prints alone.
    void printsTheFrame_data()
    {
        QTest::addColumn<bool>("printFrames");
        QTest::newRow("Print frames on") << true;
        QTest::newRow("Print frames off") << false;
    }
    void printsTheFrame()
    {
        QFETCH(bool, printFrames);
        ViewerRun run;
        openCollection(run, path("frame.glr"), {path("pic.bmp")});
        showFrame(path("frame.bmp"));
        frmSettings->chkFrames->setChecked(printFrames);
        PrintScalePercent = 100;
        const plat::Bitmap picture = testPicture(8, 6);
        verifyPrinted(printPage(run, 8 * 6), printFrames ? framed(picture, testFrame(), FrameKey) : picture, 6);
        QVERIFY(!FormImage);
    }
};

QTEST_MAIN(TestPrinting)
#include "test_printing.moc"
