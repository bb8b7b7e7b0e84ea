// The quarter turn on bitmaps of every size class and pixel format.
#include "TurnHelpers.h"
#include "effects/RotateBitmap.h"

#include <QtTest>
#include <stdexcept>

using plat::PixelFormat;

// Turns patterned bitmaps by 90 and 270 degrees with RotateBitmap and compares the result with
// quarterTurn, which computes the expected picture from the source. RotateBitmap changes its
// argument in place, so the tests keep an untouched source beside the working copy. The result
// must be 24-bit with width and height swapped, and for an 8-bit or 32-bit source too. An angle of
// 45 must throw and leave the bitmap as it was.
class TestRotateBitmap : public QObject {
    Q_OBJECT
private slots:
    // Sizes around the row padding, single rows and columns, and sizes that cross the
    // routine's blocks of rows and columns.
    void turnsEveryPixel_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("angle");
        const struct { const char* name; int w, h; } sizes[] = {
            {"1x1", 1, 1}, {"1x5", 1, 5}, {"5x1", 5, 1}, {"3x2", 3, 2}, {"5x4 padded rows", 5, 4},
            {"8x8", 8, 8}, {"1030x9 across blocks", 1030, 9}, {"9x1030 across blocks", 9, 1030},
            {"517x263", 517, 263}};
        for (const auto& s : sizes)
            for (int angle : {90, 270})
                QTest::newRow(qPrintable(QStringLiteral("%1 by %2").arg(s.name).arg(angle)))
                    << s.w << s.h << angle;
    }
    void turnsEveryPixel()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, angle);
        const plat::Bitmap source = patterned(width, height);
        plat::Bitmap b = source;
        RotateBitmap(b, plat::clWhite, angle);
        QCOMPARE(b.pixelFormat(), PixelFormat::pf24bit);
        QCOMPARE(b.width(), height);
        QCOMPARE(b.height(), width);
        // firstDifference answers an empty string when the pictures agree; otherwise its text
        // appears in the failure message.
        QCOMPARE(firstDifference(b, quarterTurn(source, angle)), QString());
        // Nothing is written past the pixels into a row's padding.
        for (int y = 0; y < b.height(); ++y)
            for (int i = 3 * b.width(); i < b.bytesPerLine(); ++i)
                QCOMPARE(int(b.scanLine(y)[i]), 0);
    }

    void otherFormatsBecome24Bit_data()
    {
        QTest::addColumn<int>("format");
        QTest::newRow("8-bit with palette") << int(PixelFormat::pf8bit);
        QTest::newRow("32-bit") << int(PixelFormat::pf32bit);
    }
    void otherFormatsBecome24Bit()
    {
        QFETCH(int, format);
        const plat::Bitmap source = patterned(7, 3, PixelFormat(format));
        // Both angles need a fresh copy, because the call before has already turned and converted
        // b.
        for (int angle : {90, 270}) {
            plat::Bitmap b = source;
            RotateBitmap(b, plat::clWhite, angle);
            QCOMPARE(b.pixelFormat(), PixelFormat::pf24bit);
            QCOMPARE(firstDifference(b, quarterTurn(source, angle)), QString());
        }
    }

    void leftThenRightGivesThePixelsBack()
    {
        const plat::Bitmap source = patterned(13, 6, PixelFormat::pf8bit);
        plat::Bitmap b = source;
        RotateBitmap(b, plat::clWhite, 270);
        // 270 and 90 add up to 360, so each pixel returns to its place. The format does not
        // return: the 8-bit source stays 24-bit, hence the comparison with toBitmap24().
        RotateBitmap(b, plat::clWhite, 90);
        QCOMPARE(b.pixelFormat(), PixelFormat::pf24bit);
        QCOMPARE(firstDifference(b, source.toBitmap24()), QString());
    }

    void otherAnglesAreRefused()
    {
        const plat::Bitmap source = patterned(4, 3);
        plat::Bitmap b = source;
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, RotateBitmap(b, plat::clWhite, 45));
        // The refusal has to come before the bitmap is touched, since this compares the whole
        // bitmap after the throw.
        QVERIFY(b == source);
    }
};

QTEST_GUILESS_MAIN(TestRotateBitmap)
#include "test_rotate_bitmap.moc"
