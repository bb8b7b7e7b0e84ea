#pragma once
#include <QByteArray>

namespace plat {

class Bitmap;

// Reads a BMP file image: 1, 4, 8, 16, 24, 32 bits, RLE4, RLE8, bottom-up or top-down.
// Raises "Bitmap image is not valid" for anything damaged or truncated.
Bitmap decodeBmp(const QByteArray& data);
// Writes the bitmap as a BMP file image in its own pixel format, palette kept.
QByteArray encodeBmp(const Bitmap& bitmap);

} // namespace plat
