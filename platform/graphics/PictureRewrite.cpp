#include "platform/graphics/PictureRewrite.h"

namespace plat {

void writePicture24(const Bitmap&, const QString&) {}

} // namespace plat
