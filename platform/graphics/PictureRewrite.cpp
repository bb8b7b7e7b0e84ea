/*
 * Encodes a bitmap in the format the path's extension names, writes it over that file and returns
 * the same bytes.
 */
#include "platform/graphics/PictureRewrite.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/BmpCodec.h"
#include "platform/graphics/JpegImage.h"
#include "platform/system/Files.h"

namespace plat {

QByteArray writePicture24(const Bitmap& bitmap, const QString& path)
{
    const QString ext = lowerExt(path);
    // Stays empty for another extension, which tells the caller that nothing was written.
    QByteArray data;
    if (ext == QLatin1String(".bmp"))
        data = encodeBmp(bitmap.pixelFormat() == PixelFormat::pf24bit ? bitmap : bitmap.toBitmap24());
    else if (ext == QLatin1String(".jpg") || ext == QLatin1String(".jpeg"))
        data = JpegImage::encode(bitmap);
    else
        return data;
    writeFileReplacing(path, data);
    return data;
}

} // namespace plat
