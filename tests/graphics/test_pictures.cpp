/*
 * Checks the bitmap, JPEG, icon and picture classes and the in-place picture rewrite by encoding
 * small generated pictures, decoding them and comparing bytes, pixels or error messages. The
 * helpers make pictures from a seeded byte sequence or a smooth ramp, patch header fields at fixed
 * offsets and run the command-line JPEG tools, whose output serves as the reference. Damaged input
 * is built by changing a good file in one place, so that a refusal has one cause. Tests that need
 * files work in a temporary folder of their own, and those that need an external tool skip
 * themselves when it is absent.
 */
#include "support/FileHelpers.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/BmpCodec.h"
#include "platform/graphics/JpegImage.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureRewrite.h"
#include "platform/system/Error.h"
#include "platform/system/Files.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <jpeglib.h>
#include <cstring>
#include <dirent.h>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using plat::Bitmap;
using plat::PixelFormat;

// Lets a PixelFormat travel in a QVariant, which the PixelFormat test columns and QFETCH rely on.
// It has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(PixelFormat)

namespace {

// FIXTURES_DIR must be a string literal, as it is joined to the next one while compiling. The path
// ends in a slash, so tests append a bare file name.
const QString fixtures = QStringLiteral(FIXTURES_DIR "/graphics/");

// Deterministic bytes, so every pixel of every format differs from its neighbours.
uint8_t noise(uint32_t& state)
{
    // A linear congruential step modulo 2^32; the unsigned overflow is intended. The state is the
    // caller's and advances with each call. The top byte is returned because the low bits of such
    // a sequence repeat after a short period. From state 7 the new state is 7 * 1664525 +
    // 1013904223 = 1025555898, and the byte is 61.
    state = state * 1664525u + 1013904223u;
    return uint8_t(state >> 24);
}

// The seed is taken by value, so equal arguments give the same picture on each call, and a test
// can build its input again instead of keeping it.
Bitmap pattern(int width, int height, PixelFormat format, uint32_t seed = 7)
{
    // The loop runs over bytesPerLine rather than the width, so one loop serves all pixel formats,
    // including those with several pixels in a byte.
    Bitmap b(width, height, format);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = b.scanLine(y);
        for (int i = 0; i < b.bytesPerLine(); ++i)
            row[i] = noise(seed);
    }
    // Indexed formats get a full palette: 2, 16 or 256 entries, drawn from the same running
    // sequence after the pixels. Any index found in a row therefore has a colour.
    if (plat::bitsPerPixel(format) <= 8)
        for (int i = 0; i < (1 << plat::bitsPerPixel(format)); ++i)
            b.palette().push_back({noise(seed), noise(seed), noise(seed), 0});
    return b;
}

// A smooth 24-bit picture, as a photograph would be.
Bitmap gradient(int width, int height)
{
    // Blue rises to the right, green rises downwards and red rises along the diagonal to 127. The
    // divisors are held at 1 or more because a picture one pixel wide or high would divide by
    // zero; a 1 x 1 picture comes out black.
    Bitmap b(width, height);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = b.scanLine(y);
        for (int x = 0; x < width; ++x) {
            row[3 * x] = uint8_t(x * 255 / std::max(1, width - 1));
            row[3 * x + 1] = uint8_t(y * 255 / std::max(1, height - 1));
            row[3 * x + 2] = uint8_t((x + y) * 127 / std::max(1, width + height - 2));
        }
    }
    return b;
}

// Each byte passes through uint8_t first, since a plain char may be signed and would spread its
// sign over the higher bits. The top byte is widened to uint32_t before the shift by 24, which
// could otherwise run into the sign bit of an int. Four bytes must exist from `at` on.
uint32_t le32(const QByteArray& d, int at)
{
    return uint8_t(d[at]) | (uint8_t(d[at + 1]) << 8) | (uint8_t(d[at + 2]) << 16) | (uint32_t(uint8_t(d[at + 3])) << 24);
}

// Overwrites four existing bytes, low byte first. It leaves the sizes held elsewhere in the header
// alone, which is what the damaged-file rows want: one field disagrees and the rest stay true.
void setLe32(QByteArray& d, int at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        d[at + i] = char((v >> (8 * i)) & 0xFF);
}

void setLe16(QByteArray& d, int at, uint16_t v)
{
    d[at] = char(v & 0xFF);
    d[at + 1] = char(v >> 8);
}

// An RLE file with a four-colour palette around the given pixel codes.
QByteArray rleFile(int width, int height, int bits, const QByteArray& codes)
{
    // An ordinary bitmap is encoded just for its headers and palette; its rows are then cut off at
    // the pixel offset stored at byte 10 and replaced by the codes. Palette entries are in blue,
    // green, red order, so index 1 is red, 2 is green and 3 is blue.
    Bitmap b(width, height, bits == 8 ? PixelFormat::pf8bit : PixelFormat::pf4bit);
    b.palette() = {{0, 0, 0, 0}, {0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}};
    QByteArray d = plat::encodeBmp(b);
    const int offset = int(le32(d, 10));
    d.truncate(offset);
    d.append(codes);
    // Compression 1 means RLE8 and 2 means RLE4. The data size and the file size are set after the
    // codes are appended, so that the header agrees with the bytes and a refusal can be put down
    // to the codes themselves.
    setLe32(d, 30, bits == 8 ? 1 : 2);
    setLe32(d, 34, uint32_t(codes.size()));
    setLe32(d, 2, uint32_t(d.size()));
    return d;
}

// Offset of the first marker m (0xFF m) after SOI, walking the segments.
int findMarker(const QByteArray& jpeg, uint8_t m)
{
    // A segment is two marker bytes followed by a big-endian length that counts its own two bytes
    // but not the marker. A segment at 2 with length 16 therefore puts the next one at 2 + 2 + 16
    // = 20. A byte other than 0xFF where a marker should stand ends the walk with -1.
    int at = 2;
    while (at + 4 <= jpeg.size() && uint8_t(jpeg[at]) == 0xFF) {
        if (uint8_t(jpeg[at + 1]) == m)
            return at;
        // After the start of scan come entropy-coded bytes with no length to step over, so the
        // walk ends here. The wanted marker is tested first, which is why 0xDA itself can be
        // searched for.
        if (uint8_t(jpeg[at + 1]) == 0xDA)
            return -1;
        at += 2 + ((uint8_t(jpeg[at + 2]) << 8) | uint8_t(jpeg[at + 3]));
    }
    return -1;
}

// PPM wants red, green, blue with no row padding, while the rows hold blue, green, red; hence the
// reversed order and the loop by width. The bitmap must be 24-bit, as three bytes are read for
// each pixel.
QByteArray ppm(const Bitmap& b)
{
    QByteArray out = QStringLiteral("P6\n%1 %2\n255\n").arg(b.width()).arg(b.height()).toLatin1();
    for (int y = 0; y < b.height(); ++y) {
        const uint8_t* row = b.scanLine(y);
        for (int x = 0; x < b.width(); ++x) {
            out.append(char(row[3 * x + 2]));
            out.append(char(row[3 * x + 1]));
            out.append(char(row[3 * x]));
        }
    }
    return out;
}

// Reads a binary PPM as a 24-bit bitmap.
Bitmap fromPpm(const QByteArray& data)
{
    // Empty or unreadable data leaves the image null, which converts to an empty bitmap. A tool
    // that failed thus shows up as a wrong size in the comparison.
    QImage image;
    image.loadFromData(data, "PPM");
    return Bitmap::fromImage(image);
}

// Every name in a folder, byte for byte (QDir would skip names that are not UTF-8).
QList<QByteArray> nativeEntries(const QString& folder)
{
    // A folder that cannot be opened gives an empty list. The order is whatever readdir yields, so
    // sort the result before comparing it with more than one name.
    QList<QByteArray> names;
    if (DIR* d = ::opendir(QFile::encodeName(folder).constData())) {
        while (const dirent* e = ::readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                names.append(QByteArray(e->d_name));
        ::closedir(d);
    }
    return names;
}

// Gives an empty string when the program is not on the PATH; the callers test for that and skip.
QString tool(const char* name) { return QStandardPaths::findExecutable(QString::fromLatin1(name)); }

QByteArray runTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    // Failure to start, more than 60 seconds, a crash and a non-zero exit code all give the same
    // empty result, so a caller cannot tell them apart.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QByteArray();
    return p.readAllStandardOutput();
}

} // namespace

// Qt Test calls the private slots in the order they are declared and runs a test once for each row
// its _data slot adds. The class has no fields, so nothing carries over from one test to the next
// through the object.
class TestPictures : public QObject {
    Q_OBJECT

private slots:
    // ---- BMP ----

    void bmpRoundTripKeepsEveryFormat_data()
    {
        QTest::addColumn<PixelFormat>("format");
        QTest::addColumn<int>("width");
        QTest::addColumn<uint32_t>("compression");
        // Odd widths leave rows that end inside a byte or need padding to four bytes: 5 pixels at
        // 24 bits take 15 bytes of a 16-byte row, and 13 pixels at 1 bit take two bytes of four.
        // Only the 5-6-5 format expects compression 3, bit fields, because a plain 16-bit BMP
        // means 5-5-5.
        for (int width : {1, 5, 13}) {
            QTest::addRow("1 bit, %d", width) << PixelFormat::pf1bit << width << 0u;
            QTest::addRow("4 bits, %d", width) << PixelFormat::pf4bit << width << 0u;
            QTest::addRow("8 bits, %d", width) << PixelFormat::pf8bit << width << 0u;
            QTest::addRow("15 bits, %d", width) << PixelFormat::pf15bit << width << 0u;
            QTest::addRow("16 bits, %d", width) << PixelFormat::pf16bit << width << 3u;
            QTest::addRow("24 bits, %d", width) << PixelFormat::pf24bit << width << 0u;
            QTest::addRow("32 bits, %d", width) << PixelFormat::pf32bit << width << 0u;
        }
    }
    void bmpRoundTripKeepsEveryFormat()
    {
        QFETCH(PixelFormat, format);
        QFETCH(int, width);
        QFETCH(uint32_t, compression);
        const Bitmap original = pattern(width, 3, format);
        const QByteArray file = plat::encodeBmp(original);
        // Byte 30 holds the compression, 22 the height and 2 the file size. The height is read as
        // signed, since a negative value would mean rows stored from the top down.
        QCOMPARE(le32(file, 30), compression);
        QCOMPARE(int32_t(le32(file, 22)), 3); // bottom-up
        QCOMPARE(le32(file, 2), uint32_t(file.size()));

        const Bitmap back = plat::decodeBmp(file);
        QCOMPARE(back.pixelFormat(), format);
        QCOMPARE(back.palette(), original.palette());
        QVERIFY(back == original);

        // Another reader sees the same colours in the file we wrote.
        const QImage other = QImage::fromData(file, "BMP");
        QCOMPARE(other.size(), QSize(width, 3));
        if (format == PixelFormat::pf15bit || format == PixelFormat::pf16bit)
            return; // the widening of 5- and 6-bit channels is the reader's own choice
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < width; ++x) {
                // The other reader is compared by colour and not by palette index, with the alpha
                // byte masked off on both sides.
                const plat::PaletteEntry c = back.pixel(x, y);
                QCOMPARE(other.pixel(x, y) & 0xFFFFFF, uint(qRgb(c.red, c.green, c.blue)) & 0xFFFFFF);
            }
    }

    void bmpShortPaletteIsKept()
    {
        Bitmap b = pattern(4, 2, PixelFormat::pf8bit);
        // The rows still hold indexes beyond the three entries left; the first pixel's index is
        // 61. The test thus requires that the palette is not filled up to 256 entries and that
        // such indexes survive the round trip.
        b.palette().resize(3);
        const Bitmap back = plat::decodeBmp(plat::encodeBmp(b));
        QCOMPARE(back.palette().size(), size_t(3));
        QVERIFY(back == b);
    }

    void bmpFixturesDecode_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<PixelFormat>("format");
        QTest::addColumn<QList<QList<uint>>>("rows"); // 0xRRGGBB, row 0 at the top
        const uint k = 0x000000, r = 0xFF0000, g = 0x00FF00, b = 0x0000FF, w = 0xFFFFFF;
        QTest::newRow("RLE8 with delta and end of line") << "rle8.bmp" << PixelFormat::pf8bit
            << QList<QList<uint>>{{r, g, b, r, k, k, k},
                                  {k, k, k, k, k, r, r},
                                  {b, b, k, k, k, k, k},
                                  {r, r, r, g, b, g, k}};
        QTest::newRow("RLE4 with padded run and delta") << "rle4.bmp" << PixelFormat::pf4bit
            << QList<QList<uint>>{{k, k, k, k, r, r, r},
                                  {k, k, k, k, k, k, k},
                                  {b, r, g, g, b, g, b}};
        QTest::newRow("24-bit top-down") << "topdown24.bmp" << PixelFormat::pf24bit
            << QList<QList<uint>>{{r, g, b}, {w, k, 0x1E140A}};
        // A 4-bit channel is widened by repeating its digit, which is the same as multiplying by
        // 17: 15 becomes 0xFF, 8 becomes 0x88 and 1 becomes 0x11.
        QTest::newRow("4-4-4 bit fields widened to 24 bits") << "rgb444.bmp" << PixelFormat::pf24bit
            << QList<QList<uint>>{{0xFF8800, 0x00FF11}};
        QTest::newRow("32-bit, V5 header") << "v5-32.bmp" << PixelFormat::pf32bit
            << QList<QList<uint>>{{0x090807, 0x0C0B0A}, {0x030201, 0x060504}};
        QTest::newRow("1-bit, OS/2 core header") << "core1.bmp" << PixelFormat::pf1bit
            << QList<QList<uint>>{{k, 0xF0A028, k, k, 0xF0A028, 0xF0A028, 0xF0A028, 0xF0A028, 0xF0A028, 0xF0A028},
                                  {0xF0A028, k, 0xF0A028, 0xF0A028, k, k, k, k, k, 0xF0A028}};
    }
    void bmpFixturesDecode()
    {
        QFETCH(QString, file);
        QFETCH(PixelFormat, format);
        QFETCH(QList<QList<uint>>, rows);
        Bitmap bmp;
        bmp.loadFromFile(fixtures + file);
        QCOMPARE(bmp.pixelFormat(), format);
        QCOMPARE(bmp.height(), int(rows.size()));
        // Width and height come from the expected table, so a new fixture needs at least one row,
        // and its rows must be of equal length.
        QCOMPARE(bmp.width(), int(rows[0].size()));
        for (int y = 0; y < bmp.height(); ++y)
            for (int x = 0; x < bmp.width(); ++x) {
                const plat::PaletteEntry c = bmp.pixel(x, y);
                QCOMPARE(uint(c.red << 16 | c.green << 8 | c.blue), rows[y][x]);
            }
        // Written back in its own format (RLE as plain rows), it reads the same.
        QVERIFY(plat::decodeBmp(plat::encodeBmp(bmp)) == bmp);
    }

    void bmpSixteenBitsKeepTheirWords_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<PixelFormat>("format");
        QTest::addColumn<QList<uint>>("words"); // row 0 at the top
        QTest::newRow("5-6-5 bit fields") << "rgb565.bmp" << PixelFormat::pf16bit
                                          << QList<uint>{0xF800, 0x07E0, 0x001F, 0xFFFF, 0x0000, 0x1234};
        QTest::newRow("5-5-5 plain") << "rgb555.bmp" << PixelFormat::pf15bit
                                     << QList<uint>{0x7C00, 0x03E0, 0x001F, 0x7FFF, 0x0000, 0x1234};
    }
    void bmpSixteenBitsKeepTheirWords()
    {
        // Both fixtures are 3 x 2, so word i stands at column i % 3 of row i / 3, low byte first.
        // The closing comparison starts after the headers: 14 + 40 = 54 bytes, plus 12 for the
        // three 4-byte masks that the 5-6-5 file carries. It covers the pixel rows and not the
        // header fields.
        QFETCH(QString, file);
        QFETCH(PixelFormat, format);
        QFETCH(QList<uint>, words);
        const QByteArray data = readBytes(fixtures + file);
        const Bitmap bmp = plat::decodeBmp(data);
        QCOMPARE(bmp.pixelFormat(), format);
        for (int i = 0; i < 6; ++i) {
            const uint8_t* row = bmp.scanLine(i / 3);
            QCOMPARE(uint(row[2 * (i % 3)] | (row[2 * (i % 3) + 1] << 8)), words[i]);
        }
        // Pure red, green and blue come out at full strength.
        QCOMPARE(bmp.pixel(0, 0), (plat::PaletteEntry{0, 0, 255, 0}));
        // The largest 5- or 6-bit value has to widen to 255. A bare shift would not do: 31 << 3 is
        // 248 and 63 << 2 is 252.
        QCOMPARE(bmp.pixel(1, 0), (plat::PaletteEntry{0, 255, 0, 0}));
        QCOMPARE(bmp.pixel(2, 0), (plat::PaletteEntry{255, 0, 0, 0}));
        // The writer gives back the same file.
        QCOMPARE(plat::encodeBmp(bmp).mid(54 + (format == PixelFormat::pf16bit ? 12 : 0)),
                 data.mid(54 + (format == PixelFormat::pf16bit ? 12 : 0)));
    }

    void badBmpIsNotValid_data()
    {
        QTest::addColumn<QByteArray>("data");
        // At 5 x 4 the 24-bit file has 54 + 4 * 16 = 118 bytes, and the 8-bit one has 54 + 1024 +
        // 4 * 8 = 1110. The cuts and offsets in the rows below are chosen against these sizes.
        const QByteArray good24 = plat::encodeBmp(pattern(5, 4, PixelFormat::pf24bit));
        const QByteArray good8 = plat::encodeBmp(pattern(5, 4, PixelFormat::pf8bit));
        // Takes the file by value, so the shared good file stays whole for the rows that follow.
        auto patched = [](QByteArray d, const std::function<void(QByteArray&)>& f) { f(d); return d; };

        QTest::newRow("zero length") << QByteArray();
        QTest::newRow("magic only") << QByteArray("BM");
        QTest::newRow("not a bitmap") << patched(good24, [](QByteArray& d) { d[0] = 'X'; });
        QTest::newRow("header cut") << good24.left(30);
        QTest::newRow("pixels cut") << good24.left(good24.size() - 1);
        // Keeps both headers and 100 of the 1024 palette bytes.
        QTest::newRow("palette cut") << good8.left(14 + 40 + 100);
        QTest::newRow("unknown header size") << patched(good24, [](QByteArray& d) { setLe32(d, 14, 20); });
        // Width times height times 3 is about 1.4e19, more than a signed 64-bit number holds. A
        // size check that multiplies first could wrap round and let this through.
        QTest::newRow("absurd size") << patched(good24, [](QByteArray& d) { setLe32(d, 18, 0x7FFFFFFF); setLe32(d, 22, 0x7FFFFFFF); });
        // These sides overflow nothing in 64 bits: they ask for 300 million bytes of pixels from a
        // 118-byte file. The refusal has to come from comparing the need with the data at hand.
        QTest::newRow("larger than the file") << patched(good24, [](QByteArray& d) { setLe32(d, 18, 10000); setLe32(d, 22, 10000); });
        QTest::newRow("negative width") << patched(good24, [](QByteArray& d) { setLe32(d, 18, uint32_t(-5)); });
        // A negative height is turned positive to get the row count, but -2147483648 has no
        // positive counterpart in 32 bits, so it needs a check before the sign is changed.
        QTest::newRow("most negative height") << patched(good24, [](QByteArray& d) { setLe32(d, 22, 0x80000000u); });
        QTest::newRow("bit count 7") << patched(good24, [](QByteArray& d) { setLe16(d, 28, 7); });
        QTest::newRow("embedded JPEG") << patched(good24, [](QByteArray& d) { setLe32(d, 30, 4); });
        QTest::newRow("RLE8 at 24 bits") << patched(good24, [](QByteArray& d) { setLe32(d, 30, 1); });
        QTest::newRow("pixels past the end") << patched(good24, [](QByteArray& d) { setLe32(d, 10, uint32_t(d.size() + 10)); });
        QTest::newRow("pixels inside the header") << patched(good24, [](QByteArray& d) { setLe32(d, 10, 20); });
        // The bits of 0xF00F lie in two separate groups, so no single shift and width can describe
        // the channel.
        QTest::newRow("split colour mask") << patched(readBytes(fixtures + "rgb565.bmp"), [](QByteArray& d) { setLe32(d, 54, 0xF00F); });

        // End of line and end of bitmap. Both contain zero bytes, so the arrays are built with an
        // explicit length; a length taken from the text would stop at the first zero.
        const char eol[] = {0, 0}, eob[] = {0, 1};
        QTest::newRow("RLE8 run past the row") << rleFile(4, 2, 8, QByteArray("\x05\x01", 2) + QByteArray(eob, 2));
        // Each run fits the 4-pixel row by itself, but 3 + 2 = 5 does not. The limit must be
        // tested against the current column and not just against the run's own length.
        QTest::newRow("RLE8 runs adding past the row") << rleFile(4, 2, 8, QByteArray("\x03\x01\x02\x01", 4) + QByteArray(eob, 2));
        // An absolute run of 5 indexes is padded to an even number of bytes, hence the extra zero.
        // Without it the end code would be read one byte out of step, and the row would fail for
        // another reason.
        QTest::newRow("RLE8 absolute past the row") << rleFile(4, 2, 8, QByteArray("\x00\x05\x01\x02\x03\x01\x02\x00", 8) + QByteArray(eob, 2));
        // A delta is given as pixels right, then rows on. One right and three on leaves a picture
        // of two rows; the next row of this table goes 5 right in a width of 4.
        QTest::newRow("RLE8 delta past the picture") << rleFile(4, 2, 8, QByteArray("\x00\x02\x01\x03\x01\x01", 6) + QByteArray(eob, 2));
        QTest::newRow("RLE8 delta past the row") << rleFile(4, 2, 8, QByteArray("\x00\x02\x05\x00", 4) + QByteArray(eob, 2));
        // Two line ends use up both rows, so the single pixel that follows would land in a third
        // one.
        QTest::newRow("RLE8 rows past the picture") << rleFile(4, 2, 8, QByteArray(eol, 2) + QByteArray(eol, 2) + QByteArray("\x01\x01", 2) + QByteArray(eob, 2));
        // The first row is complete, the second has two of its four pixels, and the codes then
        // stop with no end of bitmap. That is refused, while an explicit early end is accepted, as
        // rleSkippedPixelsAreColourZero shows.
        QTest::newRow("RLE8 ends mid-picture") << rleFile(4, 2, 8, QByteArray("\x04\x01", 2) + QByteArray(eol, 2) + QByteArray("\x02\x01", 2));
        QTest::newRow("RLE8 absolute run cut") << rleFile(4, 2, 8, QByteArray("\x00\x04\x01\x02", 4));
        QTest::newRow("RLE8 delta cut") << rleFile(4, 2, 8, QByteArray("\x00\x02\x01", 3));
        QTest::newRow("RLE8 fixture cut") << readBytes(fixtures + "rle8.bmp").left(readBytes(fixtures + "rle8.bmp").size() - 9);
        QTest::newRow("RLE4 run past the row") << rleFile(4, 2, 4, QByteArray("\x05\x12", 2) + QByteArray(eob, 2));
        // Five 4-bit indexes take three bytes, which are padded to four.
        QTest::newRow("RLE4 absolute past the row") << rleFile(4, 2, 4, QByteArray("\x00\x05\x12\x31\x20\x00", 6) + QByteArray(eob, 2));
        // Compressed rows can be far shorter than the pixels they stand for, so the file size
        // alone cannot rule the picture out. The codes are a bare end of bitmap, which is valid,
        // so the size must be what is refused: 15000 x 15000 is 225 million pixels.
        QTest::newRow("RLE of a huge picture") << patched(rleFile(4, 2, 8, QByteArray(eob, 2)), [](QByteArray& d) { setLe32(d, 18, 15000); setLe32(d, 22, 15000); });
    }
    void badBmpIsNotValid()
    {
        QFETCH(QByteArray, data);
        // One message covers all the rows. Decoding from memory knows no file name; the test that
        // follows expects the path to be added when a file is loaded.
        QCOMPARE(errorOf([&] { plat::decodeBmp(data); }), QStringLiteral("Bitmap image is not valid"));
    }

    void damagedBmpFileLeavesThePictureAsItWas()
    {
        QTemporaryDir dir;
        writeBytes(dir.path() + "/empty.bmp", QByteArray());
        plat::Picture picture;
        picture.loadFromFile(fixtures + "topdown24.bmp");
        int changes = 0;
        // Set after the first load, so the counter sees just the failing one. The width checked at
        // the end is that of the fixture loaded before it.
        picture.onChange = [&] { ++changes; };
        QCOMPARE(errorOf([&] { picture.loadFromFile(dir.path() + "/empty.bmp"); }),
                 "Bitmap image is not valid: " + dir.path() + "/empty.bmp");
        QCOMPARE(changes, 0);
        QCOMPARE(picture.width(), 3);
    }

    void rleSkippedPixelsAreColourZero()
    {
        // A delta over the whole picture and an early end leave everything at index 0.
        const Bitmap b = plat::decodeBmp(rleFile(3, 3, 8, QByteArray("\x00\x02\x02\x02\x01\x01\x00\x01", 8)));
        // Decoding starts at the bottom-left. The delta goes 2 right and 2 rows on, which is
        // upwards in the picture, so the one-pixel run lands at column 2 of row 0.
        QCOMPARE(b.scanLine(0)[2], uint8_t(1)); // the run after the delta, on the top row
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x)
                if (y != 0 || x != 2)
                    QCOMPARE(b.scanLine(y)[x], uint8_t(0));
    }

    // ---- Rows ----

    void scanLineOutOfRange()
    {
        Bitmap b(4, 3);
        const Bitmap& c = b;
        // 3 is the first index past the last row, and the extremes catch a check that does
        // arithmetic on the index first. The writable and the const access are tested apart
        // because they are separate overloads.
        for (int y : {-1, 3, 1000, INT_MIN}) {
            QCOMPARE(errorOf([&] { b.scanLine(y); }), QStringLiteral("Scan line index out of range"));
            QCOMPARE(errorOf([&] { c.scanLine(y); }), QStringLiteral("Scan line index out of range"));
        }
        QVERIFY(b.scanLine(0) && b.scanLine(2));
        // Rows lie one after another from the top down in memory, whatever order the file used.
        // Here the distance is 2 * 12 = 24 bytes.
        QCOMPARE(int(b.scanLine(2) - b.scanLine(0)), 2 * b.bytesPerLine());
        QCOMPARE(errorOf([] { Bitmap().scanLine(0); }), QStringLiteral("Scan line index out of range"));
        const Bitmap decoded = plat::JpegImage(plat::JpegImage::encode(gradient(9, 5))).bitmap();
        QCOMPARE(errorOf([&] { decoded.scanLine(5); }), QStringLiteral("Scan line index out of range"));
    }

    void imagesConvertExactly()
    {
        for (PixelFormat format : {PixelFormat::pf1bit, PixelFormat::pf4bit, PixelFormat::pf8bit, PixelFormat::pf15bit,
                                   PixelFormat::pf16bit, PixelFormat::pf24bit, PixelFormat::pf32bit}) {
            const Bitmap b = pattern(7, 3, format);
            const QImage image = b.toImage();
            QCOMPARE(image.size(), QSize(7, 3));
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 7; ++x) {
                    const plat::PaletteEntry c = b.pixel(x, y);
                    // qRgb sets alpha to 255. The fourth byte of the 32-bit pattern is noise, so
                    // this also requires that it is not passed on as transparency.
                    QCOMPARE(image.pixel(x, y), qRgb(c.red, c.green, c.blue));
                }
            QVERIFY(Bitmap::fromImage(image) == b.toBitmap24());
        }
        QImage argb(2, 1, QImage::Format_ARGB32);
        argb.setPixel(0, 0, qRgba(200, 100, 50, 255));
        argb.setPixel(1, 0, qRgba(1, 2, 3, 0));
        const Bitmap fromArgb = Bitmap::fromImage(argb);
        QCOMPARE(fromArgb.pixel(0, 0), (plat::PaletteEntry{50, 100, 200, 0}));
        // A fully transparent pixel keeps its colour values; they are neither blended nor cleared,
        // and alpha is dropped.
        QCOMPARE(fromArgb.pixel(1, 0), (plat::PaletteEntry{3, 2, 1, 0}));
        QVERIFY(Bitmap().toImage().isNull() && Bitmap::fromImage(QImage()).empty());
    }

    void transparentDrawingLeavesOutTheBottomLeftColour()
    {
        Bitmap b(3, 2);
        // The bottom-left pixel holds the bytes 10, 20, 30, and the pixels equal to it become
        // fully transparent zero. The last pixel differs by one in red and must stay, so the match
        // is exact and has no tolerance.
        const uint8_t rows[2][9] = {{10, 20, 30, 1, 2, 3, 10, 20, 30}, {10, 20, 30, 7, 7, 7, 10, 20, 31}};
        for (int y = 0; y < 2; ++y)
            std::memcpy(b.scanLine(y), rows[y], 9);
        const QImage image = plat::transparentImage(b);
        const QList<QRgb> expected = {0, qRgb(3, 2, 1), 0, 0, qRgb(7, 7, 7), qRgb(31, 20, 10)};
        for (int i = 0; i < 6; ++i)
            QCOMPARE(image.pixel(i % 3, i / 3), expected[i]);

        // Two colours: white goes, whatever the bottom-left pixel is.
        Bitmap mono(2, 1, PixelFormat::pf1bit);
        mono.palette() = {{0, 0, 0, 0}, {255, 255, 255, 0}};
        // The highest bit is the leftmost pixel: 0x40 is 01 in its top two bits, giving index 0
        // and then index 1.
        mono.scanLine(0)[0] = 0x40; // black, white
        const QImage m = plat::transparentImage(mono);
        QCOMPARE(m.pixel(0, 0), qRgb(0, 0, 0));
        QCOMPARE(m.pixel(1, 0), QRgb(0));
        QVERIFY(plat::transparentImage(Bitmap()).isNull());
    }

    // ---- JPEG ----

    void encoderWritesBaselineJfifAtQuality90()
    {
        const QByteArray jpeg = plat::JpegImage::encode(gradient(64, 48));
        QCOMPARE(jpeg.left(2), QByteArray("\xFF\xD8"));
        QCOMPARE(jpeg.right(2), QByteArray("\xFF\xD9"));
        QCOMPARE(jpeg.mid(2, 2), QByteArray("\xFF\xE0"));
        QCOMPARE(jpeg.mid(6, 5), QByteArray("JFIF\0", 5));

        const int sof = findMarker(jpeg, 0xC0);
        QVERIFY(sof > 0);
        // The other frame types, among them extended, progressive, lossless and arithmetic-coded
        // ones, must be absent, so that a decoder which knows baseline alone can read the file.
        for (uint8_t other : {0xC1, 0xC2, 0xC3, 0xC9, 0xCA})
            QCOMPARE(findMarker(jpeg, other), -1);
        QCOMPARE(uint8_t(jpeg[sof + 4]), uint8_t(8)); // precision
        // The frame header stores height before width, each with its high byte first.
        QCOMPARE(((uint8_t(jpeg[sof + 5]) << 8) | uint8_t(jpeg[sof + 6])), 48);
        QCOMPARE(((uint8_t(jpeg[sof + 7]) << 8) | uint8_t(jpeg[sof + 8])), 64);
        QCOMPARE(uint8_t(jpeg[sof + 9]), uint8_t(3));
        const QByteArray components = jpeg.mid(sof + 10, 9);
        // Three bytes for each component: its number, its sampling factors and its quantisation
        // table. 0x22 against 0x11 means the luminance is sampled twice as densely as the colour
        // in both directions.
        QCOMPARE(components, QByteArray("\x01\x22\x00\x02\x11\x01\x03\x11\x01", 9));

        // Quantisation tables: the standard ones scaled to quality 90, in zigzag order.
        static const int zigzag[64] = {0, 1, 8, 16, 9, 2, 3, 10, 17, 24, 32, 25, 18, 11, 4, 5,
            12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6, 7, 14, 21, 28, 35, 42, 49, 56, 57, 50,
            43, 36, 29, 22, 15, 23, 30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61,
            54, 47, 55, 62, 63};
        static const int luminance[64] = {16, 11, 10, 16, 24, 40, 51, 61, 12, 12, 14, 19, 26, 58,
            60, 55, 14, 13, 16, 24, 40, 57, 69, 56, 14, 17, 22, 29, 51, 87, 80, 62, 18, 22, 37, 56,
            68, 109, 103, 77, 24, 35, 55, 64, 81, 104, 113, 92, 49, 64, 78, 87, 103, 121, 120, 101,
            72, 92, 95, 98, 112, 100, 103, 99};
        int chrominance[64];
        const int chromaTop[16] = {17, 18, 24, 47, 18, 21, 26, 66, 24, 26, 56, 99, 47, 66, 99, 99};
        // Outside its top-left 4 x 4 corner the standard chrominance table is 99 throughout, so 16
        // values are enough to build it.
        for (int i = 0; i < 64; ++i)
            chrominance[i] = (i / 8 < 4 && i % 8 < 4) ? chromaTop[(i / 8) * 4 + i % 8] : 99;
        QByteArray expected;
        for (int t = 0; t < 2; ++t) {
            // The byte in front of a table holds the precision in its high half, zero for 8-bit
            // entries, and the table number in its low half.
            expected.append(char(t));
            for (int k = 0; k < 64; ++k) {
                const int base = (t == 0 ? luminance : chrominance)[zigzag[k]];
                // Quality 90 scales the tables to 200 - 2 * 90 = 20 percent, rounded: 16 gives
                // (320 + 50) / 100 = 3, and 99 gives 2030 / 100 = 20. The clamp keeps entries from
                // 1 to 255, as a divisor may not be zero and has to fit one byte.
                expected.append(char(std::clamp((base * 20 + 50) / 100, 1, 255)));
            }
        }
        // Joins the contents of all quantisation segments up to the scan, so the check holds
        // whether the tables share a segment or have one each. The 2 taken off is the length field
        // itself.
        QByteArray tables;
        for (int at = 2; at + 4 <= jpeg.size() && uint8_t(jpeg[at + 1]) != 0xDA;
             at += 2 + ((uint8_t(jpeg[at + 2]) << 8) | uint8_t(jpeg[at + 3])))
            if (uint8_t(jpeg[at + 1]) == 0xDB)
                tables += jpeg.mid(at + 4, ((uint8_t(jpeg[at + 2]) << 8) | uint8_t(jpeg[at + 3])) - 2);
        QCOMPARE(tables.toHex(' '), expected.toHex(' '));

        // Standard Huffman tables: the DC luminance code counts of the standard table.
        const int dht = findMarker(jpeg, 0xC4);
        QVERIFY(dht > 0);
        // The first byte is the table's class and number, and the other 16 count the codes of
        // length 1 to 16. They add up to 1 + 5 + 6 = 12, one for each luminance DC size category.
        QCOMPARE(jpeg.mid(dht + 4, 17), QByteArray("\x00\x00\x01\x05\x01\x01\x01\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00", 17));
    }

    void encoderMatchesCjpeg_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("noisy");
        // Neither side is a multiple of 16, the block size at this sampling: 37 = 2 * 16 + 5 and
        // 23 = 16 + 7. The encoder has to fill out the right and bottom edges, and the fill
        // affects the bytes.
        QTest::newRow("partial blocks") << 37 << 23 << false;
        QTest::newRow("one pixel") << 1 << 1 << false;
        QTest::newRow("noise, more than one output buffer") << 400 << 300 << true;
    }
    void encoderMatchesCjpeg()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, noisy);
        const QString cjpeg = tool("cjpeg");
        if (cjpeg.isEmpty())
            QSKIP("cjpeg is not installed");
        const Bitmap picture = noisy ? pattern(width, height, PixelFormat::pf24bit) : gradient(width, height);
        QTemporaryDir dir;
        writeBytes(dir.path() + "/in.ppm", ppm(picture));
        // The result is compared byte for byte, so the options must match the encoder's own
        // settings. If its quality or transform method changes, this line has to change with it.
        const QByteArray reference = runTool(cjpeg, {"-quality", "90", "-dct", "float", dir.path() + "/in.ppm"});
        QVERIFY(!reference.isEmpty());
        const QByteArray ours = plat::JpegImage::encode(picture);
        QVERIFY(ours.size() > 0);
        QVERIFY2(ours == reference, qPrintable(QStringLiteral("%1 bytes against %2").arg(ours.size()).arg(reference.size())));
    }

    void encoderTakesOtherFormatsAs24Bits()
    {
        const Bitmap indexed = pattern(20, 10, PixelFormat::pf8bit);
        QCOMPARE(plat::JpegImage::encode(indexed), plat::JpegImage::encode(indexed.toBitmap24()));
    }

    void decoderMatchesDjpeg_data()
    {
        QTest::addColumn<int>("scale");
        QTest::newRow("full size") << 1;
        QTest::newRow("half") << 2;
        QTest::newRow("quarter") << 4;
        QTest::newRow("eighth") << 8;
    }
    void decoderMatchesDjpeg()
    {
        QFETCH(int, scale);
        const QString djpeg = tool("djpeg");
        if (djpeg.isEmpty())
            QSKIP("djpeg is not installed");
        QTemporaryDir dir;
        const QByteArray jpeg = plat::JpegImage::encode(pattern(101, 67, PixelFormat::pf24bit, 3));
        writeBytes(dir.path() + "/in.jpg", jpeg);
        const Bitmap reference = fromPpm(runTool(djpeg, {"-pnm", "-scale", QStringLiteral("1/%1").arg(scale), dir.path() + "/in.jpg"}));
        const Bitmap ours = plat::JpegImage::decode(jpeg, scale);
        // Scaled sizes round up: at one eighth, 101 x 67 becomes 13 x 9. Rounding down would lose
        // the partial column and row.
        QCOMPARE(ours.width(), (101 + scale - 1) / scale);
        QCOMPARE(ours.height(), (67 + scale - 1) / scale);
        QVERIFY(ours == reference);
        // The object itself decodes at full size, so its own accessors can be held against this
        // reference alone.
        if (scale == 1) {
            const plat::JpegImage image(jpeg);
            QCOMPARE(image.width(), 101);
            QCOMPARE(image.height(), 67);
            QVERIFY(image.bitmap() == reference);
            QVERIFY(image.toBitmap24() == reference);
        }
    }

    void grayAndCmykDecodeToBlueGreenRed()
    {
        const QString cjpeg = tool("cjpeg"), djpeg = tool("djpeg");
        if (cjpeg.isEmpty() || djpeg.isEmpty())
            QSKIP("cjpeg or djpeg is not installed");
        QTemporaryDir dir;
        writeBytes(dir.path() + "/in.ppm", ppm(gradient(33, 21)));
        const QByteArray gray = runTool(cjpeg, {"-grayscale", dir.path() + "/in.ppm"});
        writeBytes(dir.path() + "/gray.jpg", gray);
        QImage reference;
        QVERIFY(reference.loadFromData(runTool(djpeg, {"-pnm", dir.path() + "/gray.jpg"}), "PGM"));
        // Confirms one byte per pixel before the rows are read as raw bytes below.
        QCOMPARE(reference.format(), QImage::Format_Grayscale8);
        const Bitmap b = plat::JpegImage::decode(gray);
        QCOMPARE(b.pixelFormat(), PixelFormat::pf24bit);
        for (int y = 0; y < 21; ++y)
            for (int x = 0; x < 33; ++x) {
                const uint8_t v = reference.constScanLine(y)[x];
                QCOMPARE(b.pixel(x, y), (plat::PaletteEntry{v, v, v, 0}));
            }

        // Adobe CMYK, stored inverted: left half magenta, right half half-black.
        QByteArray cmyk;
        {
            // With a null buffer and size zero, jpeg_mem_dest allocates the memory itself.
            // Destroying the compressor does not release it, so the bytes are copied out first and
            // the buffer is then freed by hand.
            unsigned char* buffer = nullptr;
            unsigned long size = 0;
            jpeg_compress_struct c;
            jpeg_error_mgr err;
            c.err = jpeg_std_error(&err);
            jpeg_create_compress(&c);
            jpeg_mem_dest(&c, &buffer, &size);
            c.image_width = 32;
            c.image_height = 16;
            c.input_components = 4;
            c.in_color_space = JCS_CMYK;
            // The defaults are derived from in_color_space, so that field has to be set before
            // this call; the quality comes after it, or it would be reset.
            jpeg_set_defaults(&c);
            jpeg_set_quality(&c, 100, TRUE);
            jpeg_start_compress(&c, TRUE);
            std::vector<uint8_t> row(32 * 4);
            for (int x = 0; x < 32; ++x) {
                // Stored inverted, 255 means no ink. Each colour is then ink * black / 255: the
                // left half gives red 255 * 255 / 255 = 255, green 0 and blue 255, and the right
                // half gives 255 * 128 / 255 = 128 for all three.
                const uint8_t left[4] = {255, 0, 255, 255}, right[4] = {255, 255, 255, 128};
                std::memcpy(&row[4 * x], x < 16 ? left : right, 4);
            }
            while (c.next_scanline < c.image_height) {
                JSAMPROW r = row.data();
                jpeg_write_scanlines(&c, &r, 1);
            }
            jpeg_finish_compress(&c);
            jpeg_destroy_compress(&c);
            cmyk = QByteArray(reinterpret_cast<const char*>(buffer), qsizetype(size));
            std::free(buffer);
        }
        const Bitmap m = plat::JpegImage::decode(cmyk);
        // JPEG is lossy even at quality 100, so a difference of 3 is allowed. The sample points
        // lie well away from the colour change at column 16.
        auto near = [](plat::PaletteEntry c, int r, int g, int b) {
            return std::abs(c.red - r) <= 3 && std::abs(c.green - g) <= 3 && std::abs(c.blue - b) <= 3;
        };
        QVERIFY(near(m.pixel(4, 8), 255, 0, 255));
        QVERIFY(near(m.pixel(28, 8), 128, 128, 128));
    }

    void jpegIsWrittenBackByteForByte()
    {
        // Markers the decoder skips and bytes after the end must survive too.
        QByteArray jpeg = plat::JpegImage::encode(gradient(30, 20));
        // A comment segment placed straight after the two start bytes. Its length of 7 is the two
        // length bytes plus the five bytes of text, and with the marker that makes the 9 bytes
        // given.
        jpeg.insert(2, QByteArray("\xFF\xFE\x00\x07note\x00", 9));
        jpeg.append("trailing bytes");
        QTemporaryDir dir;
        writeBytes(dir.path() + "/in.jpg", jpeg);

        plat::JpegImage image;
        image.loadFromFile(dir.path() + "/in.jpg");
        QCOMPARE(image.width(), 30);
        QVERIFY(image.bitmap().width() == 30); // decoding does not touch the data
        image.saveToFile(dir.path() + "/out.jpg");
        QCOMPARE(readBytes(dir.path() + "/out.jpg"), jpeg);

        plat::Picture picture;
        picture.loadFromFile(dir.path() + "/in.jpg");
        // Saving from a copy shows that the original bytes go along with the picture and are not
        // encoded anew, which would lose the comment and the trailing text.
        const plat::Picture copy = picture;
        copy.saveToFile(dir.path() + "/copy.jpeg");
        QCOMPARE(readBytes(dir.path() + "/copy.jpeg"), jpeg);
    }

    void badJpegGivesAnError_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("error"); // start of the message
        const QByteArray good = plat::JpegImage::encode(gradient(40, 30));
        const int sof = findMarker(good, 0xC0);
        // Overwrites height and width in the frame header, high byte first, and leaves the
        // compressed data as it was.
        auto withSize = [&](int w, int h) {
            QByteArray d = good;
            d[sof + 5] = char(h >> 8), d[sof + 6] = char(h & 0xFF);
            d[sof + 7] = char(w >> 8), d[sof + 8] = char(w & 0xFF);
            return d;
        };
        QTest::newRow("zero length") << QByteArray() << "JPEG error #";
        QTest::newRow("not a JPEG") << QByteArray("GIF89a not at all a jpeg") << "JPEG error #";
        QTest::newRow("start only") << QByteArray("\xFF\xD8", 2) << "JPEG error #";
        QTest::newRow("start and end") << QByteArray("\xFF\xD8\xFF\xD9", 4) << "JPEG error #";
        QTest::newRow("header cut") << good.left(sof + 6) << "JPEG error #";
        QTest::newRow("tables only") << good.left(sof) << "JPEG error #";
        QTest::newRow("zero width") << withSize(0, 30) << "JPEG error #";
        // 65000 fits the 16-bit fields and is below libjpeg's own limit of 65500, so the library
        // would accept it. The decoded picture would need 65000 * 65000 * 3 bytes, about 12.7 GB,
        // hence a separate check with its own message.
        QTest::newRow("absurd size") << withSize(65000, 65000) << "JPEG image is too large (65000 x 65000)";
        // Byte 4 is the high byte of the first segment's length, so 16 turns into 0x7F10 = 32528.
        QTest::newRow("segment length past the end") << [&] { QByteArray d = good; d[4] = char(0x7F); return d; }() << "JPEG error #";
    }
    void badJpegGivesAnError()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, error);
        QTemporaryDir dir;
        writeBytes(dir.path() + "/bad.jpg", data);
        // Goes through the file and then through the bare decoder. Only the start of the message
        // is compared, since what follows it may differ between the two.
        const QString message = errorOf([&] { plat::Picture().loadFromFile(dir.path() + "/bad.jpg"); });
        QVERIFY2(message.startsWith(error), qPrintable(message));
        QVERIFY(errorOf([&] { plat::JpegImage::decode(data); }).startsWith(error));
    }

    void truncatedJpegDecodesWithTheRestGray()
    {
        const QByteArray good = plat::JpegImage::encode(pattern(64, 64, PixelFormat::pf24bit));
        // Half the data keeps the headers, so the picture opens at its full size. libjpeg treats
        // missing data as a warning and leaves the remaining blocks at mid-gray, 128.
        const plat::JpegImage cut(good.left(good.size() / 2));
        QCOMPARE(cut.width(), 64);
        const Bitmap& b = cut.bitmap();
        QCOMPARE(b.height(), 64);
        const uint8_t* last = b.scanLine(63);
        for (int i = 0; i < 64 * 3; ++i)
            QCOMPARE(last[i], uint8_t(128));
        // Looks at the blue bytes of the first three pixels, to make sure the top was really
        // decoded and the picture is not gray all over.
        QVERIFY(b.scanLine(0)[0] != 128 || b.scanLine(0)[3] != 128 || b.scanLine(0)[6] != 128);
    }

    void damagedJpegDataNeverCrashes()
    {
        // Garbage in the entropy-coded data: an error or a picture of the right size.
        const QByteArray good = plat::JpegImage::encode(pattern(48, 32, PixelFormat::pf24bit));
        const int sos = findMarker(good, 0xDA);
        QVERIFY(sos > 0);
        uint32_t seed = 99;
        for (int round = 0; round < 40; ++round) {
            QByteArray d = good;
            // The scan header of a three-component file takes 14 bytes, so the changes start
            // behind it. The random byte is at most 255, which keeps the position below size - 2
            // and the end marker whole. The seed runs on between rounds, so they damage different
            // places.
            for (int i = 0; i < 12; ++i)
                d[sos + 14 + int(noise(seed)) * (d.size() - sos - 16) / 256] = char(noise(seed));
            try {
                const Bitmap b = plat::JpegImage::decode(d);
                QCOMPARE(b.width(), 48);
                QCOMPARE(b.height(), 32);
            } catch (const plat::Error& e) {
                QVERIFY(e.message().startsWith("JPEG error #"));
            }
        }
    }

    void endlessScansAreRefused()
    {
        // A progressive file whose last scan is repeated over and over.
        const QString cjpeg = tool("cjpeg");
        if (cjpeg.isEmpty())
            QSKIP("cjpeg is not installed");
        QTemporaryDir dir;
        writeBytes(dir.path() + "/in.ppm", ppm(gradient(16, 16)));
        const QByteArray progressive = runTool(cjpeg, {"-progressive", dir.path() + "/in.ppm"});
        const int last = progressive.lastIndexOf("\xFF\xDA");
        QVERIFY(last > 0);
        // Takes the last scan from its marker up to the two-byte end marker. Inside entropy-coded
        // data a 0xFF is followed by a stuffed zero, so the search cannot stop at a false marker
        // there.
        const QByteArray scan = progressive.mid(last, progressive.size() - 2 - last);
        QByteArray many = progressive.left(progressive.size() - 2);
        for (int i = 0; i < 1200; ++i)
            many += scan;
        many += "\xFF\xD9";
        // The unrepeated file must decode, so that the refusal below can be put down to the number
        // of scans.
        QVERIFY(plat::JpegImage::decode(progressive).width() == 16);
        QCOMPARE(errorOf([&] { plat::JpegImage::decode(many); }), QStringLiteral("JPEG data has too many scans"));
    }

    void smallDrawingUsesScaledDecoding()
    {
        const QByteArray jpeg = plat::JpegImage::encode(pattern(400, 300, PixelFormat::pf24bit, 11));
        const plat::JpegImage image(jpeg);
        // The strongest reduction that still covers the target is expected. One eighth of 400 x
        // 300 is 50 x 38, enough for 50 x 37. Half gives 200 columns, one short of 201, so that
        // case needs the full size.
        struct Case { QRect dest; int scale; } cases[] = {
            {QRect(0, 0, 50, 37), 8}, {QRect(3, 4, 100, 75), 4}, {QRect(0, 0, 200, 150), 2},
            {QRect(0, 0, 201, 150), 1}, {QRect(0, 0, 400, 300), 1}};
        for (const Case& c : cases) {
            QImage drawn(410, 310, QImage::Format_RGB32), expected(410, 310, QImage::Format_RGB32);
            drawn.fill(Qt::white);
            expected.fill(Qt::white);
            {
                QPainter p(&drawn);
                image.draw(p, c.dest);
            }
            {
                QPainter p(&expected);
                // The reference is painted by the same kind of painter into the same rectangle, so
                // drawn and expected differ only if the chosen scale does. The canvas is larger
                // than the targets, which also shows up painting outside them.
                p.drawImage(c.dest, plat::JpegImage::decode(jpeg, c.scale).toImage());
            }
            QVERIFY2(drawn == expected, qPrintable(QStringLiteral("scale %1").arg(c.scale)));
        }
    }

    void damagedJpegDrawsNothing()
    {
        // A progressive file whose header is sound and whose second scan is not.
        const QString cjpeg = tool("cjpeg");
        if (cjpeg.isEmpty())
            QSKIP("cjpeg is not installed");
        QTemporaryDir dir;
        writeBytes(dir.path() + "/in.ppm", ppm(gradient(64, 64)));
        QByteArray d = runTool(cjpeg, {"-progressive", dir.path() + "/in.ppm"});
        const int first = d.indexOf("\xFF\xDA");
        const int second = d.indexOf("\xFF\xDA", first + 2);
        QVERIFY(first > 0 && second > first);
        // The component count is at byte 4 of the scan segment, with two bytes for each component
        // after it and then the spectral start. With one component that is byte 7. Coefficients
        // run from 0 to 63, so 70 is invalid.
        const int components = uint8_t(d[second + 4]);
        d[second + 5 + 2 * components] = char(70); // spectral start past the block

        plat::JpegImage image(d);
        QCOMPARE(image.width(), 64);
        QImage target(64, 64, QImage::Format_RGB32);
        target.fill(Qt::white);
        QPainter p(&target);
        image.draw(p, target.rect());
        // The first call draws at full size and the second at one eighth, so both decoding paths
        // meet the damage. Neither may throw or leave the sound first scan on the canvas, while
        // bitmap() does report the error.
        image.draw(p, QRect(0, 0, 8, 8));
        p.end();
        QCOMPARE(target.pixel(4, 4), qRgb(255, 255, 255));
        QCOMPARE(target.pixel(40, 40), qRgb(255, 255, 255));
        QVERIFY(errorOf([&] { image.bitmap(); }).startsWith("JPEG error #"));
    }

    // ---- Pictures by extension ----

    void extensionChoosesTheGraphic_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind"); // or the error
        QTest::newRow("bmp") << "a.bmp" << "bitmap";
        QTest::newRow("BMP") << "A.BMP" << "bitmap";
        QTest::newRow("jpg") << "b.jpg" << "jpeg";
        QTest::newRow("JPG") << "B.JPG" << "jpeg";
        QTest::newRow("jpeg") << "c.jpeg" << "jpeg";
        QTest::newRow("Jpeg") << "C.Jpeg" << "jpeg";
        QTest::newRow("ico") << "d.ico" << "icon";
        QTest::newRow("png") << "e.png" << "Unknown picture file extension (.png)";
        // The message gives the extension in lower case, whatever the file name has.
        QTest::newRow("GIF") << "f.GIF" << "Unknown picture file extension (.gif)";
        QTest::newRow("none") << "g" << "Unknown picture file extension (.)";
        QTest::newRow("dot in folder only") << "h.d/file" << "Unknown picture file extension (.)";
        QTest::newRow("wmf") << "i.wmf" << "Metafiles (.wmf, .emf) cannot be shown";
        QTest::newRow("EMF") << "j.EMF" << "Metafiles (.wmf, .emf) cannot be shown";
        QTest::newRow("JPEG named bmp") << "k.jpg.bmp" << "Bitmap image is not valid";
        QTest::newRow("BMP named jpg") << "l.bmp.jpg" << "JPEG error #";
    }
    void extensionChoosesTheGraphic()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QTemporaryDir dir;
        // Needed by the row whose only dot is in the folder name; its file must still count as
        // having no extension.
        QVERIFY(QDir(dir.path()).mkpath("h.d"));
        const QString path = dir.path() + "/" + name;
        const Bitmap pixels = gradient(6, 4);
        // The content follows the next-to-last extension when there is one.
        const QString content = name.section('.', 1, 1).toLower();
        if (content == "bmp")
            writeBytes(path, plat::encodeBmp(pixels));
        else if (content == "jpg" || content == "jpeg")
            writeBytes(path, plat::JpegImage::encode(pixels));
        else if (content == "ico")
            QVERIFY(pixels.toImage().save(path, "ICO"));
        else
            writeBytes(path, QByteArray("something"));

        plat::Picture picture;
        int changes = 0;
        picture.onChange = [&] { ++changes; };
        const QString error = errorOf([&] { picture.loadFromFile(path); });
        if (kind == "bitmap" || kind == "jpeg" || kind == "icon") {
            QCOMPARE(error, QString());
            // A successful load must notify exactly once. A failed one must not notify at all and
            // must leave the picture empty.
            QCOMPARE(changes, 1);
            QCOMPARE(picture.width(), 6);
            QCOMPARE(picture.height(), 4);
            QCOMPARE(dynamic_cast<Bitmap*>(picture.graphic()) != nullptr, kind == "bitmap");
            QCOMPARE(dynamic_cast<plat::JpegImage*>(picture.graphic()) != nullptr, kind == "jpeg");
            QCOMPARE(dynamic_cast<plat::Icon*>(picture.graphic()) != nullptr, kind == "icon");
        } else {
            QVERIFY2(error.startsWith(kind), qPrintable(error));
            QCOMPARE(changes, 0);
            QVERIFY(picture.empty());
        }
    }

    void iconKeepsItsFile()
    {
        QTemporaryDir dir;
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(qRgba(10, 200, 30, 255));
        QVERIFY(image.save(dir.path() + "/in.ico", "ICO"));
        plat::Picture picture;
        picture.loadFromFile(dir.path() + "/in.ico");
        QCOMPARE(picture.graphic()->toBitmap24().pixel(3, 3), (plat::PaletteEntry{30, 200, 10, 0}));
        picture.saveToFile(dir.path() + "/out.ico");
        // Equal bytes mean the icon keeps the data it was loaded from and does not encode it again
        // on saving.
        QCOMPARE(readBytes(dir.path() + "/out.ico"), readBytes(dir.path() + "/in.ico"));
        writeBytes(dir.path() + "/bad.ico", "not an icon");
        QCOMPARE(errorOf([&] { picture.loadFromFile(dir.path() + "/bad.ico"); }), "Icon image is not valid: " + dir.path() + "/bad.ico");
    }

    // ---- The picture rewrite ----

    void rewriteByExtension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("written");
        QTest::newRow("bmp") << "p.bmp" << "bmp";
        QTest::newRow("BMP") << "p.BMP" << "bmp";
        QTest::newRow("jpg") << "p.jpg" << "jpeg";
        QTest::newRow("JPEG") << "p.JPEG" << "jpeg";
        QTest::newRow("png") << "p.png" << "nothing";
        QTest::newRow("ico") << "p.ico" << "nothing";
        QTest::newRow("no extension") << "p" << "nothing";
    }
    void rewriteByExtension()
    {
        QFETCH(QString, name);
        QFETCH(QString, written);
        QTemporaryDir dir;
        const QString path = dir.path() + "/" + name;
        // The file exists beforehand, so an unsupported extension can be seen to leave it alone,
        // without an error.
        writeBytes(path, "old contents");
        const Bitmap picture = gradient(21, 13);
        plat::writePicture24(picture, path);
        const QByteArray now = readBytes(path);
        if (written == "bmp")
            QCOMPARE(now, plat::encodeBmp(picture));
        else if (written == "jpeg")
            QCOMPARE(now, plat::JpegImage::encode(picture));
        else
            QCOMPARE(now, QByteArray("old contents"));
        // Hidden files are listed too, so a temporary file left behind by the rewrite would be
        // found.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});

        // An indexed bitmap is written as 24 bits.
        if (written == "bmp") {
            const Bitmap indexed = pattern(5, 5, PixelFormat::pf4bit);
            plat::writePicture24(indexed, path);
            Bitmap back;
            back.loadFromFile(path);
            QCOMPARE(back.pixelFormat(), PixelFormat::pf24bit);
            QVERIFY(back == indexed.toBitmap24());
        }
    }

    void rewriteFailingHalfWayKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/photo.bmp";
        const QByteArray old = plat::encodeBmp(gradient(8, 8));
        writeBytes(path, old);

        // The disk fills up: writes past 4 KB fail.
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        // Going past the file size limit raises SIGXFSZ, which ends the process by default; once
        // it is ignored, the write simply fails. Only the soft limit is lowered, so it can be
        // raised again without privileges. The new picture needs over 120000 bytes against the
        // 4096 allowed.
        rlimit saved;
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        rlimit small = saved;
        small.rlim_cur = 4096;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        const QString error = errorOf([&] { plat::writePicture24(gradient(200, 200), path); });
        // Limit and signal handler belong to the whole process, so they are restored before the
        // checks: a failing QCOMPARE returns at once and would leave later tests unable to write
        // larger files.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);

        QCOMPARE(error, "Unable to write to " + path);
        QCOMPARE(readBytes(path), old);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"photo.bmp"});

        // The encoder refuses an empty picture before anything is written.
        const QString jpg = dir.path() + "/photo.jpg";
        writeBytes(jpg, "old jpeg");
        QVERIFY(errorOf([&] { plat::writePicture24(Bitmap(), jpg); }).startsWith("JPEG error #"));
        QCOMPARE(readBytes(jpg), QByteArray("old jpeg"));

        // A folder that does not exist.
        QCOMPARE(errorOf([&] { plat::writePicture24(gradient(4, 4), dir.path() + "/none/x.jpg"); }),
                 "Unable to write to " + dir.path() + "/none/x.jpg");
    }

    void rewriteKeepsPermissionsAndLinks()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/photo.jpg";
        writeBytes(path, "old");
        // An unusual mode, unlikely to come from the defaults for new files, so finding it
        // afterwards shows that it was carried over from the old one.
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0604), 0);
        plat::writePicture24(gradient(10, 10), path);
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 07777), 0604);
        QCOMPARE(readBytes(path), plat::JpegImage::encode(gradient(10, 10)));

        // Through a link, the file it points to is rewritten and the link stays.
        const QString link = dir.path() + "/link.jpg";
        QVERIFY(QFile::link(path, link));
        plat::writePicture24(gradient(12, 12), link);
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readBytes(path), plat::JpegImage::encode(gradient(12, 12)));

        // A name as long as the file system allows.
        const QString longName = dir.path() + "/" + QString(251, 'n') + ".bmp";
        plat::writePicture24(gradient(3, 3), longName);
        QCOMPARE(readBytes(longName), plat::encodeBmp(gradient(3, 3)));
    }

    void rewriteRefusesAReadOnlyFile()
    {
        // Root may write to the file whatever its mode, so the refusal could not be provoked.
        if (::geteuid() == 0)
            QSKIP("permission bits do not bind root");
        QTemporaryDir dir;
        const QString path = dir.path() + "/locked.bmp";
        writeBytes(path, "old");
        // The folder stays writable, so renaming a new file over this one would succeed. The
        // refusal must therefore come from looking at the file's own permission.
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0444), 0);
        QCOMPARE(errorOf([&] { plat::writePicture24(gradient(4, 4), path); }), "Unable to write to " + path);
        QCOMPARE(readBytes(path), QByteArray("old"));
    }

    void namesThatAreNotUtf8()
    {
        QTemporaryDir dir;
        // The first name has a lone Latin-1 byte and the second two bytes that cannot begin a
        // UTF-8 character, so an ordinary conversion to QString would lose them.
        for (const char* name : {"/caf\xe9.bmp", "/\x93quoted\x94.JPG"}) {
            const QByteArray native = QFile::encodeName(dir.path()) + name;
            const QString path = plat::decodeName(native);
            plat::writePicture24(gradient(7, 5), path);
            struct stat st;
            // Looks the file up by its original bytes, past any Qt conversion, to prove that the
            // decoded path leads back to exactly the same name.
            QCOMPARE(::stat(native.constData(), &st), 0);
            plat::Picture picture;
            picture.loadFromFile(path);
            QCOMPARE(picture.width(), 7);
            picture.saveToFile(path);
            QCOMPARE(::stat(native.constData(), &st), 0);
            // Nothing else was left beside it.
            QCOMPARE(nativeEntries(dir.path()), QList<QByteArray>{native.mid(native.lastIndexOf('/') + 1)});
            // Clears the folder for the next name, as the listing above expects a single entry.
            QCOMPARE(::unlink(native.constData()), 0);
            QCOMPARE(nativeEntries(dir.path()), QList<QByteArray>());
        }
    }
};

// Supplies a main that creates the application object and runs the slots. The .moc file has to
// follow the class because Q_OBJECT is used in a source file here and not in a header.
QTEST_MAIN(TestPictures)
#include "test_pictures.moc"
