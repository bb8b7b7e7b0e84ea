/*
 * Hands a picture to the system clipboard as a QImage. Bitmaps of up to 8 bits per pixel are
 * unpacked to one index per byte so that their palette survives; everything else goes through
 * toBitmap24.
 */
#include "platform/system/Clipboard.h"

#include "platform/graphics/Bitmap.h"
#include "platform/system/Error.h"

#include <QClipboard>
#include <QGuiApplication>

namespace plat {

namespace {

// An indexed bitmap as an 8-bit image with its palette; missing palette entries are black.
QImage indexedImage(const Bitmap& bitmap)
{
    const int bits = bitsPerPixel(bitmap.pixelFormat());
    QImage image(bitmap.width(), bitmap.height(), QImage::Format_Indexed8);
    // A full table, 16 entries for 4 bits, gives every possible index a colour even when the
    // palette is shorter.
    QList<QRgb> table(1 << bits, qRgb(0, 0, 0));
    for (size_t i = 0; i < bitmap.palette().size() && i < size_t(table.size()); ++i) {
        const PaletteEntry& c = bitmap.palette()[i];
        table[qsizetype(i)] = qRgb(c.red, c.green, c.blue);
    }
    image.setColorTable(table);
    for (int y = 0; y < bitmap.height(); ++y) {
        const uint8_t* row = bitmap.scanLine(y);
        uint8_t* dst = image.scanLine(y);
        for (int x = 0; x < bitmap.width(); ++x) {
            // The leftmost pixel is in the high bits: at 4 bits x = 5 reads the low half of byte
            // 2, at 1 bit x = 10 reads bit 5 of byte 1.
            if (bits == 8)
                dst[x] = row[x];
            else if (bits == 4)
                dst[x] = (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15;
            else
                dst[x] = (row[x >> 3] >> (7 - (x & 7))) & 1;
        }
    }
    return image;
}

} // namespace

void copyPictureToClipboard(const Graphic& graphic)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        throw Error(QStringLiteral("Cannot open clipboard"));
    const auto* bitmap = dynamic_cast<const Bitmap*>(&graphic);
    const bool indexed = bitmap && bitsPerPixel(bitmap->pixelFormat()) <= 8 && !bitmap->empty();
    clipboard->setImage(indexed ? indexedImage(*bitmap) : graphic.toBitmap24().toImage());
}

} // namespace plat
