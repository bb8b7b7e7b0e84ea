#include "platform/graphics/PictureRewrite.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/BmpCodec.h"
#include "platform/graphics/JpegImage.h"
#include "platform/system/Files.h"

namespace plat {

namespace {

enum class Kind { None, Bmp, Jpeg };

Kind kindOf(const QString& path)
{
    const QString ext = lowerExt(path);
    if (ext == QLatin1String(".bmp"))
        return Kind::Bmp;
    if (ext == QLatin1String(".jpg") || ext == QLatin1String(".jpeg"))
        return Kind::Jpeg;
    return Kind::None;
}

QByteArray encodeAs(Kind kind, const Bitmap& bitmap)
{
    if (kind == Kind::Bmp)
        return encodeBmp(bitmap.pixelFormat() == PixelFormat::pf24bit ? bitmap : bitmap.toBitmap24());
    if (kind == Kind::Jpeg)
        return JpegImage::encode(bitmap);
    return QByteArray();
}

} // namespace

QByteArray encodePicture24(const Bitmap& bitmap, const QString& path) { return encodeAs(kindOf(path), bitmap); }

QByteArray writePicture24(const Bitmap& bitmap, const QString& path)
{
    const Kind kind = kindOf(path);
    if (kind == Kind::None)
        return QByteArray();
    const QByteArray data = encodeAs(kind, bitmap);
    writeFileReplacing(path, data);
    return data;
}

} // namespace plat
