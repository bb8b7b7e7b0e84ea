// Work saved on the way to the screen: decoded pixels kept where the picture is the same,
// decode buffers not cleared first, files read in one go. What is shown and written stays
// exactly what it was.
#include "viewer/ViewerFixture.h"

#include "platform/graphics/BmpCodec.h"
#include "platform/graphics/JpegImage.h"
#include "platform/graphics/PicturePrefetch.h"
#include "platform/system/Error.h"

#include <QFile>

namespace {

// A JPEG whose every pixel differs from its neighbours, so that shown pixels tell
// pictures and decodings apart.
QByteArray gradientJpeg(int width, int height, int shift)
{
    plat::Bitmap b(width, height);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = b.scanLine(y);
        for (int x = 0; x < width; ++x) {
            row[3 * x] = uint8_t(x * 255 / width + shift);
            row[3 * x + 1] = uint8_t(y * 255 / height);
            row[3 * x + 2] = uint8_t((x * 7 + y * 13 + shift) & 255);
        }
    }
    return plat::JpegImage::encode(b);
}

const plat::JpegImage* mainJpeg()
{
    return dynamic_cast<const plat::JpegImage*>(frmMain->Image1->picture().graphic());
}

// Resizes the window by one pixel of height and paints it.
void resizeByOne(int& height)
{
    ViewerRun::setOuterHeight(++height);
    frmMain->Image1->grab();
}

} // namespace

class TestDecodedPictures : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.path() + QLatin1Char('/') + name; }

    QString collectionOf(int entries)
    {
        QStringList pictures;
        for (int i = 1; i <= entries; ++i) {
            pictures << path(QStringLiteral("entry%1.jpg").arg(i));
            writeBytes(pictures.last(), gradientJpeg(640, 480, 40 * i));
        }
        return writeCollection(path(QStringLiteral("pictures.glr")), pictures);
    }

private slots:
    // Each size change reloads the strip; the main view's picture is the same picture and
    // keeps the pixels it decoded, which are the file's pixels.
    void resizingKeepsTheMainPicturesPixels()
    {
        const QString glr = collectionOf(5);
        ViewerRun run({glr});
        const QImage before = frmMain->Image1->grab().toImage();
        const plat::JpegImage* jpeg = mainJpeg();
        QVERIFY(jpeg);
        const plat::Bitmap* decoded = &jpeg->bitmap();
        QCOMPARE(*decoded, plat::JpegImage::decode(plat::readFile(path("entry1.jpg"))));

        int height = frmMain->outerHeight();
        for (int i = 0; i < 3; ++i) {
            resizeByOne(height);
            QVERIFY(mainJpeg());
            QCOMPARE(&mainJpeg()->bitmap(), decoded);
            QCOMPARE(frmMain->Image1->grab().toImage(), before);
        }
        // The strip was reloaded all the same: slot 1 holds a picture of its own.
        QVERIFY(frmMain->Img[1]->picture().graphic() != frmMain->Image1->picture().graphic());
    }

    // A file changed on disk is a new picture: the old pixels are not kept for it.
    void aChangedFileIsDecodedAgain()
    {
        const QString glr = collectionOf(3);
        ViewerRun run({glr});
        const QImage before = frmMain->Image1->grab().toImage();
        const QByteArray changed = gradientJpeg(640, 480, 200);
        writeBytes(path("entry1.jpg"), changed);
        int height = frmMain->outerHeight();
        // The main view takes slot 1's picture as the strip held it, then the strip reloads:
        // the second size change shows the new file.
        resizeByOne(height);
        QCOMPARE(frmMain->Image1->grab().toImage(), before);
        resizeByOne(height);
        QVERIFY(mainJpeg());
        QCOMPARE(mainJpeg()->bitmap(), plat::JpegImage::decode(changed));
        QVERIFY(frmMain->Image1->grab().toImage() != before);
    }

    // A copy shares the decodings made so far; one of the two loading another file does
    // not change the other.
    void copiesShareTheirDecodings()
    {
        writeBytes(path("a.jpg"), gradientJpeg(64, 48, 0));
        writeBytes(path("b.jpg"), gradientJpeg(64, 48, 90));
        plat::Picture first;
        first.loadFromFile(path("a.jpg"));
        auto* a = dynamic_cast<plat::JpegImage*>(first.graphic());
        QVERIFY(a);
        const plat::Bitmap* pixels = &a->bitmap();
        plat::Picture second;
        second = first;
        QCOMPARE(&dynamic_cast<plat::JpegImage*>(second.graphic())->bitmap(), pixels);
        second.loadFromFile(path("b.jpg"));
        QCOMPARE(dynamic_cast<plat::JpegImage*>(second.graphic())->bitmap(),
                 plat::JpegImage::decode(plat::readFile(path("b.jpg"))));
        QCOMPARE(&a->bitmap(), pixels);
        QCOMPARE(a->bitmap(), plat::JpegImage::decode(plat::readFile(path("a.jpg"))));
    }

    // Decoded rows are written by the decoder alone; the padding after them is zero
    // however dirty the memory was, so a BMP written of them is the same every time.
    void decodedRowPaddingIsZero_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("scale");
        QTest::newRow("5 wide") << 5 << 1;
        QTest::newRow("3 wide") << 3 << 1;
        QTest::newRow("4 wide, no padding") << 4 << 1;
        QTest::newRow("41 wide at 1/8") << 41 << 8;
    }
    void decodedRowPaddingIsZero()
    {
        QFETCH(int, width);
        QFETCH(int, scale);
        const QByteArray jpeg = gradientJpeg(width, 9, 17);
        const plat::Bitmap clean = plat::JpegImage::decode(jpeg, scale);
        const QByteArray bmp = plat::encodeBmp(clean);
        const int stride = plat::Bitmap::strideFor(clean.width(), plat::PixelFormat::pf24bit);
        for (int round = 0; round < 8; ++round) {
            // Memory of the same size, dirtied and given back just before the decode.
            { std::vector<uint8_t> dirt(size_t(stride) * size_t(clean.height()), 0xA5); }
            const plat::Bitmap b = plat::JpegImage::decode(jpeg, scale);
            for (int y = 0; y < b.height(); ++y)
                for (int i = b.width() * 3; i < stride; ++i)
                    QCOMPARE(int(b.scanLine(y)[i]), 0);
            QCOMPARE(plat::encodeBmp(b), bmp);
        }
    }

    // Files come back whole, whatever their size against the reading in one go, and
    // a file that reports no size (under /proc) is read to its end.
    void filesAreReadWhole_data()
    {
        QTest::addColumn<int>("size");
        for (int size : {0, 1, 65535, 65536, 65537, 3 * 1024 * 1024 + 7})
            QTest::newRow(qPrintable(QString::number(size))) << size;
    }
    void filesAreReadWhole()
    {
        QFETCH(int, size);
        QByteArray data(size, '\0');
        for (int i = 0; i < size; ++i)
            data[i] = char((i * 131) ^ (i >> 9));
        const QString file = path(QStringLiteral("read%1.bin").arg(size));
        writeBytes(file, data);
        QCOMPARE(plat::readFile(file), data);
    }
    void aFileReportingNoSizeIsReadToItsEnd()
    {
        QFile proc(QStringLiteral("/proc/self/cmdline"));
        QVERIFY(proc.open(QIODevice::ReadOnly));
        const QByteArray expected = proc.readAll();
        QVERIFY(!expected.isEmpty());
        QCOMPARE(QFileInfo(proc).size(), 0);
        QCOMPARE(plat::readFile(proc.fileName()), expected);
    }

    // Pictures counted as large are loaded ahead one at a time; each file still comes in
    // turn as loading it gives it, an error included, and the files after an error too.
    void largePicturesAreLoadedAheadInTurn()
    {
        struct Lowered {
            int64_t kept = plat::largePictureBytes();
            Lowered() { plat::largePictureBytes() = 0; }
            ~Lowered() { plat::largePictureBytes() = kept; }
        } lowered;
        QStringList paths;
        for (int i = 1; i <= 6; ++i) {
            paths << path(QStringLiteral("large%1.jpg").arg(i));
            writeBytes(paths.back(), gradientJpeg(64, 48, 30 * i));
        }
        paths[2] = path(QStringLiteral("missing.jpg"));
        paths[4] = path(QStringLiteral("large.bmp"));
        writeBytes(paths[4], plat::encodeBmp(plat::JpegImage::decode(gradientJpeg(20, 10, 3))));
        {
            plat::PicturePrefetch ahead(paths, 2);
            for (int i = 0; i < int(paths.size()); ++i) {
                if (i == 2) {
                    QString message;
                    try {
                        ahead.take(i);
                    } catch (const plat::Error& e) {
                        message = e.message();
                    }
                    QCOMPARE(message, "File not found: " + paths[i]);
                    continue;
                }
                const std::unique_ptr<plat::Graphic> got = ahead.take(i);
                plat::Picture direct;
                direct.loadFromFile(paths[i]);
                QVERIFY(got);
                QCOMPARE(got->toBitmap24(), direct.graphic()->toBitmap24());
            }
        }
    }
};

QTEST_MAIN(TestDecodedPictures)
#include "test_decoded_pictures.moc"
