/*
 * Builds and compares 24-bit bitmaps for tests. Callers give colours as red, green, blue, while a
 * row stores three bytes per pixel with blue first; the pixel functions swap the order.
 * Coordinates are not checked, so they must lie inside the bitmap. The generated pictures depend
 * only on size and seed, which makes a failure repeatable.
 */
#pragma once
#include "platform/graphics/Picture.h"

#include <QString>
#include <array>
#include <cstdint>
#include <random>

using Rgb = std::array<int, 3>; // red, green, blue

inline plat::Bitmap filled(int width, int height, Rgb colour)
{
    plat::Bitmap b(width, height, plat::PixelFormat::pf24bit);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = b.scanLine(y) + 3 * x;
            // {200, 30, 40} is stored as the bytes 40, 30, 200.
            p[0] = uint8_t(colour[2]);
            p[1] = uint8_t(colour[1]);
            p[2] = uint8_t(colour[0]);
        }
    return b;
}

inline Rgb pixelOf(const plat::Bitmap& b, int x, int y)
{
    const uint8_t* p = b.scanLine(y) + 3 * x;
    return {p[2], p[1], p[0]};
}

// Each component is cut to its low eight bits, not clamped: 256 becomes 0.
inline void setPixel(plat::Bitmap& b, int x, int y, Rgb colour)
{
    uint8_t* p = b.scanLine(y) + 3 * x;
    p[0] = uint8_t(colour[2]);
    p[1] = uint8_t(colour[1]);
    p[2] = uint8_t(colour[0]);
}

inline plat::Bitmap randomBitmap(int width, int height, uint32_t seed)
{
    std::mt19937 random(seed);
    plat::Bitmap b(width, height, plat::PixelFormat::pf24bit);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < 3 * width; ++x)
            b.scanLine(y)[x] = uint8_t(random());
    return b;
}

// A picture of a few flat colour patches, so that neighbours are often equal.
inline plat::Bitmap patchBitmap(int width, int height, uint32_t seed)
{
    std::mt19937 random(seed);
    const Rgb colours[4] = {{255, 255, 255}, {0, 0, 0}, {200, 30, 40}, {20, 90, 250}};
    plat::Bitmap b(width, height, plat::PixelFormat::pf24bit);
    // Both divisors are at least 1, so the divisions below cannot fail. With cx = 4, x = 9
    // contributes 27 / 4 = 6; about one pixel in 16 moves on to the next colour.
    const int cx = 1 + int(random() % std::max(1, width)), cy = 1 + int(random() % std::max(1, height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            setPixel(b, x, y, colours[(x * 3 / cx + y * 2 / cy + (random() % 16 == 0)) % 4]);
    return b;
}

inline QString rgbText(Rgb c) { return QStringLiteral("(%1, %2, %3)").arg(c[0]).arg(c[1]).arg(c[2]); }

// Where two bitmaps first differ, for failure messages; empty when they are equal.
inline QString firstDifference(const plat::Bitmap& a, const plat::Bitmap& b)
{
    // Sizes are compared first, so the loops below never read outside the smaller bitmap.
    if (a.width() != b.width() || a.height() != b.height())
        return QStringLiteral("size %1x%2 vs %3x%4").arg(a.width()).arg(a.height()).arg(b.width()).arg(b.height());
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (pixelOf(a, x, y) != pixelOf(b, x, y))
                return QStringLiteral("pixel (%1, %2): %3 vs %4")
                    .arg(x).arg(y).arg(rgbText(pixelOf(a, x, y)), rgbText(pixelOf(b, x, y)));
    return {};
}

// A picture container holding a copy of the graphic.
inline plat::Picture pictureOf(const plat::Graphic& graphic)
{
    plat::Picture p;
    p.assign(&graphic);
    return p;
}
