#pragma once
// Pictures, frames and collections for the print and save tests.
#include "viewer/ViewerFixture.h"

#include "platform/graphics/BmpCodec.h"
#include "platform/graphics/JpegImage.h"

#include <functional>

struct Rgb {
    int red, green, blue;
};

// A 24-bit bitmap whose pixel (x, y) has the colour f gives.
inline plat::Bitmap makeBitmap(int width, int height, const std::function<Rgb(int, int)>& f)
{
    plat::Bitmap bmp(width, height, plat::PixelFormat::pf24bit);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = bmp.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const Rgb c = f(x, y);
            row[3 * x] = uint8_t(c.blue);
            row[3 * x + 1] = uint8_t(c.green);
            row[3 * x + 2] = uint8_t(c.red);
        }
    }
    return bmp;
}

// The test picture: every pixel its own colour, none of them white.
inline Rgb pictureColour(int x, int y) { return {10 + 20 * x, 15 + 30 * y, 100}; }
inline plat::Bitmap testPicture(int width, int height) { return makeBitmap(width, height, pictureColour); }

// A 4 x 3 frame: its bottom-left colour (magenta) in the two middle pixels of the middle
// row, so the picture shows through there; every other pixel red, green or blue.
inline constexpr Rgb FrameKey{255, 0, 255};
inline Rgb frameColour(int x, int y)
{
    if (y == 2 && x == 0)
        return FrameKey;
    if (y == 1 && (x == 1 || x == 2))
        return FrameKey;
    static const Rgb colours[] = {{200, 0, 0}, {0, 200, 0}, {0, 0, 200}};
    return colours[(x + y) % 3];
}
inline plat::Bitmap testFrame() { return makeBitmap(4, 3, frameColour); }

// A two-colour 4 x 3 frame, black at its bottom-left and white in the middle row: white is
// the colour left out.
inline plat::Bitmap monoFrame()
{
    plat::Bitmap bmp(4, 3, plat::PixelFormat::pf1bit);
    bmp.palette() = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    for (int y = 0; y < 3; ++y)
        bmp.scanLine(y)[0] = y == 1 ? 0xF0 : 0x00; // row 1: four white pixels
    return bmp;
}

// The colour of a bitmap's pixel.
inline Rgb colourAt(const plat::Bitmap& bmp, int x, int y)
{
    const plat::PaletteEntry c = bmp.pixel(x, y);
    return {c.red, c.green, c.blue};
}
inline bool operator==(const Rgb& a, const Rgb& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// The picture with the frame stretched over it by whole multiples, leaving out the frame's
// pixels of colour key.
inline plat::Bitmap framed(const plat::Bitmap& picture, const plat::Bitmap& frame, Rgb key)
{
    const int sx = picture.width() / frame.width(), sy = picture.height() / frame.height();
    return makeBitmap(picture.width(), picture.height(), [&](int x, int y) {
        const Rgb f = colourAt(frame, x / sx, y / sy);
        return f == key ? colourAt(picture, x, y) : f;
    });
}

// Lays a frame BMP over the main view, as the frame dialog's OK does.
inline void showFrame(const QString& bmpPath)
{
    frmMain->imgLayer->picture().loadFromFile(bmpPath);
    frmMain->imgLayer->setVisible(true);
    frmMain->imgLayer->setSize(frmMain->Image1->width(), frmMain->Image1->height());
}


