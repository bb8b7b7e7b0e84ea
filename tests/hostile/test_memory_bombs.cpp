// Small files that declare huge pictures, and pictures that do not fit in memory.
#include "OtherUser.h"
#include "support/FileHelpers.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/BmpCodec.h"
#include "platform/graphics/JpegImage.h"
#include "platform/graphics/Picture.h"
#include "platform/system/Application.h"
#include "platform/system/Dialogs.h"
#include "support/ScriptedDialogs.h"

#include <QTemporaryDir>
#include <QtTest>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <sys/resource.h>

namespace {

// Builds BMP and JPEG files as byte strings and checks which ones the decoders refuse, with what
// message, and which still open. The small byte writers fill the headers that rle8 and
// jpegClaiming produce, and the test slots pass those files on to the decoders or to a Picture.
// Refusals are compared as text through errorOf. The test that limits memory does so in a forked
// child, because the limit would otherwise stay on the test process.
void put16(QByteArray& b, int at, uint32_t v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
}
void put32(QByteArray& b, int at, uint32_t v)
{
    // Little-endian, low half first: 11585 is 0x2D41 and is stored as 41 2D 00 00.
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}
void put16be(QByteArray& b, qsizetype at, int v)
{
    // JPEG stores its numbers high byte first: 16384 is 0x4000 and becomes 40 00.
    b[at] = char(v >> 8);
    b[at + 1] = char(v & 0xFF);
}

// A small JPEG, baseline or progressive, whose frame header then claims another size.
QByteArray jpegClaiming(int width, int height, bool progressive)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    // The picture really encoded is 16 x 16, so its tables and scan data are well formed and only
    // the size patched in later is untrue.
    cinfo.image_width = 16;
    cinfo.image_height = 16;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    if (progressive)
        jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    // One black row serves for all 16 scanlines; jpeg_write_scanlines advances next_scanline,
    // which ends the loop.
    unsigned char row[16 * 3] = {};
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW rows[1] = {row};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    QByteArray data(reinterpret_cast<const char*>(buffer), qsizetype(size));
    // jpeg_mem_dest allocated the buffer with malloc and leaves it to the caller, so it is freed
    // once data holds its own copy.
    std::free(buffer);
    // The frame header starts with FF C0 for baseline and FF C2 for progressive. Marker (2 bytes),
    // segment length (2) and sample precision (1) come first, so the height is at offset 5 and the
    // width at 7.
    const qsizetype sof = data.indexOf(progressive ? "\xFF\xC2" : "\xFF\xC0");
    put16be(data, sof + 5, height);
    put16be(data, sof + 7, width);
    return data;
}

// An 8-bit RLE bitmap: a header for width x height and the given pixel data.
QByteArray rle8(int width, int height, const QByteArray& pixels)
{
    // 14 bytes of file header, 40 of info header and 256 palette entries of 4 bytes, 1078 in all.
    // The zeroed palette makes every colour black.
    QByteArray b(54 + 256 * 4, '\0');
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, uint32_t(b.size() + pixels.size()));
    // b is still the header alone here, so its size is the offset at which the pixel data will
    // start.
    put32(b, 10, uint32_t(b.size()));
    put32(b, 14, 40);
    put32(b, 18, uint32_t(width));
    put32(b, 22, uint32_t(height));
    put16(b, 26, 1);
    put16(b, 28, 8);
    put32(b, 30, 1); // BI_RLE8
    return b + pixels;
}

// Every row in runs of 255 pixels of colour 0.
QByteArray fullRuns(int width, int height)
{
    QByteArray row;
    // A run is a count byte and a colour byte, so a count cannot pass 255. A width of 6000 gives
    // 23 runs of 255 and one of 135, 48 bytes in all.
    for (int left = width; left > 0; left -= 255)
        row += char(std::min(left, 255)), row += char(0);
    // The pair 0 0 ends a row and 0 1 ends the bitmap. The explicit length is needed because the
    // text starts with a NUL.
    row += QByteArray("\0\0", 2);
    return row.repeated(height) + QByteArray("\0\1", 2);
}

} // namespace

class TestMemoryBombs : public QObject {
    Q_OBJECT

private slots:
    void declaredSizeMustFitTheFile_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("jpeg");
        QTest::addColumn<QString>("message");
        QTest::newRow("baseline JPEG 16384 x 16384")
            << jpegClaiming(16384, 16384, false) << true << "JPEG image is not valid: 16384 x 16384 pixels";
        QTest::newRow("progressive JPEG 16384 x 16384")
            << jpegClaiming(16384, 16384, true) << true << "JPEG image is not valid: 16384 x 16384 pixels";
        // The pixel data is just the end-of-bitmap code: 1080 bytes of file for about 134 million
        // declared pixels.
        QTest::newRow("RLE bitmap 11585 x 11585")
            << rle8(11585, 11585, QByteArray("\0\1", 2)) << false << "Bitmap image is not valid: 11585 x 11585 pixels";
    }
    void declaredSizeMustFitTheFile()
    {
        QFETCH(QByteArray, data);
        QFETCH(bool, jpeg);
        QFETCH(QString, message);
        QVERIFY(data.size() < 2000);
        const QString got = errorOf([&] {
            if (jpeg)
                plat::JpegImage::decode(data);
            else
                plat::decodeBmp(data);
        });
        QVERIFY2(got.startsWith(message), qPrintable(got));
        // The constructor is a second way in and must refuse the same data with the same message.
        if (jpeg)
            QVERIFY(errorOf([&] { plat::JpegImage image(data); }).startsWith(message));
    }

    // Pictures as large whose data could fill them still open.
    void plausibleLargePicturesOpen()
    {
        plat::Bitmap flat(6000, 4000, plat::PixelFormat::pf24bit);
        const QByteArray jpeg = plat::JpegImage::encode(flat);
        // The bound is 750,000 bytes for 24 million pixels, so a check that expected a byte per
        // pixel would wrongly refuse this picture.
        QVERIFY2(jpeg.size() * 32 < 6000 * 4000, qPrintable(QString::number(jpeg.size()))); // far below a byte a pixel
        QCOMPARE(plat::JpegImage::decode(jpeg).width(), 6000);

        // Rows take 50 bytes each, so about 201 KB of file fills all 24 million pixels.
        const QByteArray bmp = rle8(6000, 4000, fullRuns(6000, 4000));
        const plat::Bitmap decoded = plat::decodeBmp(bmp);
        QCOMPARE(decoded.width(), 6000);
        QCOMPARE(decoded.height(), 4000);
    }

    // Out of memory, the message names the picture that could not be loaded.
    void outOfMemoryNamesThePicture()
    {
#if defined(__SANITIZE_ADDRESS__) || defined(__has_feature)
#if defined(__SANITIZE_ADDRESS__) || __has_feature(address_sanitizer)
        QSKIP("an address-space limit cannot be set under the address sanitizer");
#endif
#endif
        QTemporaryDir dir;
        const QString path = dir.filePath("wide.bmp");
        // A row takes 63 runs and an end code, 128 bytes, so the whole file is about 1 MB and fits
        // in the room left below.
        writeBytes(path, rle8(16000, 8000, fullRuns(16000, 8000)));
        const int rc = inChild([&] {
            long pages = 0;
            if (FILE* f = std::fopen("/proc/self/statm", "r")) {
                // The first number in statm is the total program size in pages, the same address
                // space that RLIMIT_AS limits.
                if (std::fscanf(f, "%ld", &pages) != 1)
                    pages = 0;
                std::fclose(f);
            }
            // Room for the file, not for its 128 MB of pixels.
            const rlim_t limit = rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE)) + (16u << 20);
            const rlimit r{limit, limit};
            ::setrlimit(RLIMIT_AS, &r);
            plat::Picture picture;
            const QString message = errorOf([&] { picture.loadFromFile(path); });
            // The parent sees no more than an exit status, so the child prints an unexpected
            // message itself.
            if (message != "Not enough memory to load \"" + path + "\"")
                qWarning("%s", qPrintable(message));
            return message == "Not enough memory to load \"" + path + "\"" ? 0 : 1;
        });
        QCOMPARE(rc, 0);
    }

    // Out of memory anywhere else, the box says so in words.
    void outOfMemoryElsewhereIsSaidInWords()
    {
        auto scripted = std::make_unique<plat::ScriptedDialogs>();
        // Taken before the move, as scripted is empty afterwards.
        plat::ScriptedDialogs* dialogs = scripted.get();
        plat::setDialogs(std::move(scripted));
        plat::guard([] { throw std::bad_alloc(); });
        // Copied while the scripted dialogs are still installed, since the next line replaces
        // them.
        const QStringList errors = dialogs->errors;
        plat::setDialogs(nullptr);
        QCOMPARE(errors, QStringList{"Not enough memory to complete the command"});
    }

    // Bitmaps without a column: nothing to copy, and no copy from nowhere.
    void zeroWidthBitmaps()
    {
        QByteArray empty(54, '\0');
        empty[0] = 'B';
        empty[1] = 'M';
        // The pixel offset equals the file size, so no pixel data follows. The width at offset 18
        // stays 0 while the height is set to 3.
        put32(empty, 10, 54);
        put32(empty, 14, 40);
        put32(empty, 22, 3);
        put16(empty, 26, 1);
        put16(empty, 28, 24);
        const plat::Bitmap decoded = plat::decodeBmp(empty);
        QCOMPARE(decoded.width(), 0);
        QCOMPARE(decoded.height(), 3);
        const QByteArray written = plat::encodeBmp(plat::Bitmap(0, 3, plat::PixelFormat::pf24bit));
        QCOMPARE(plat::decodeBmp(written).height(), 3);
    }
};

QTEST_GUILESS_MAIN(TestMemoryBombs)
#include "test_memory_bombs.moc"
