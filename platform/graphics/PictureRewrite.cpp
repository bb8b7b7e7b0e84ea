#include "platform/graphics/PictureRewrite.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/BmpCodec.h"
#include "platform/graphics/JpegImage.h"
#include "platform/system/Files.h"

namespace plat {

bool rewritesPictures(const QString& path)
{
    const QString ext = lowerExt(path);
    return ext == QLatin1String(".bmp") || ext == QLatin1String(".jpg") || ext == QLatin1String(".jpeg");
}

QByteArray encodePicture24(const Bitmap& bitmap, const QString& path)
{
    const QString ext = lowerExt(path);
    if (ext == QLatin1String(".bmp"))
        return encodeBmp(bitmap.pixelFormat() == PixelFormat::pf24bit ? bitmap : bitmap.toBitmap24());
    if (ext == QLatin1String(".jpg") || ext == QLatin1String(".jpeg"))
        return JpegImage::encode(bitmap);
    return QByteArray();
}

void writePicture24(const Bitmap& bitmap, const QString& path)
{
    if (rewritesPictures(path))
        writeFileReplacing(path, encodePicture24(bitmap, path));
}

} // namespace plat
