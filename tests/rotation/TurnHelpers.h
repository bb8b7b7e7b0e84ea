#pragma once
// Pictures whose every pixel differs from its neighbours, and the quarter turn worked
// out pixel by pixel from its definition.
#include "platform/graphics/Bitmap.h"

#include <QString>

// A W x H bitmap of the given format; no two neighbouring pixels share a colour.
inline plat::Bitmap patterned(int width, int height, plat::PixelFormat format = plat::PixelFormat::pf24bit)
{
    using plat::PixelFormat;
    plat::Bitmap b(width, height, format);
    if (format == PixelFormat::pf8bit) {
        for (int i = 0; i < 256; ++i)
            b.palette().push_back({uint8_t(i), uint8_t(255 - i), uint8_t(i * 7), 0});
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                b.scanLine(y)[x] = uint8_t(x + 16 * y + 1);
        return b;
    }
    const int bytes = format == PixelFormat::pf32bit ? 4 : 3;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = b.scanLine(y) + bytes * x;
            p[0] = uint8_t(x * 37 + y * 11);
            p[1] = uint8_t(x * 5 + y * 71 + 3);
            p[2] = uint8_t(x * 13 + y * 7 + 100);
            if (bytes == 4)
                p[3] = 0xAB;
        }
    return b;
}

// Clockwise (90): the left column, read from the bottom up, becomes the top row.
// Counter-clockwise (270): the right column, read from the top down, becomes the top row.
inline plat::Bitmap quarterTurn(const plat::Bitmap& source, int angle)
{
    const int W = source.width(), H = source.height();
    plat::Bitmap out(H, W, plat::PixelFormat::pf24bit);
    for (int y = 0; y < W; ++y)
        for (int x = 0; x < H; ++x) {
            const plat::PaletteEntry c = angle == 90 ? source.pixel(y, H - 1 - x) : source.pixel(W - 1 - y, x);
            uint8_t* p = out.scanLine(y) + 3 * x;
            p[0] = c.blue;
            p[1] = c.green;
            p[2] = c.red;
        }
    return out;
}

// The first pixel where two 24-bit bitmaps differ, or "" when they are equal.
inline QString firstDifference(const plat::Bitmap& a, const plat::Bitmap& b)
{
    if (a.width() != b.width() || a.height() != b.height())
        return QStringLiteral("size %1x%2 against %3x%4").arg(a.width()).arg(a.height()).arg(b.width()).arg(b.height());
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const plat::PaletteEntry p = a.pixel(x, y), q = b.pixel(x, y);
            if (!(p == q))
                return QStringLiteral("pixel %1,%2: %3 %4 %5 against %6 %7 %8")
                    .arg(x).arg(y).arg(p.blue).arg(p.green).arg(p.red).arg(q.blue).arg(q.green).arg(q.red);
        }
    return QString();
}
