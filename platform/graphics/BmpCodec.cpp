#include "platform/graphics/BmpCodec.h"
#include "platform/graphics/Bitmap.h"
#include "platform/system/Error.h"

namespace plat {

Bitmap decodeBmp(const QByteArray&) { throw Error(QString::fromUtf8(msg::InvalidBitmap)); }
QByteArray encodeBmp(const Bitmap&) { return {}; }

} // namespace plat
