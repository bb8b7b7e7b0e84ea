#pragma once
#include <QByteArray>
#include <QString>

namespace plat {

class Bitmap;

// Writes a 24-bit bitmap over a picture file by its lower-case extension: ".bmp" as
// BMP, ".jpg"/".jpeg" through the JPEG encoder; any other extension writes nothing.
// The file is replaced only once the new one is complete. Gives the bytes written.
QByteArray writePicture24(const Bitmap& bitmap, const QString& path);

} // namespace plat
