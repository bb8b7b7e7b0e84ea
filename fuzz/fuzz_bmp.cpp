// Any bytes as a BMP file: a bitmap or "Bitmap image is not valid", and its 24-bit copy.
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/BmpCodec.h"
#include "platform/system/Error.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        const plat::Bitmap bmp = plat::decodeBmp(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
        if (int64_t(bmp.width()) * bmp.height() <= 1 << 20)
            (void)plat::encodeBmp(bmp.toBitmap24());
    } catch (const plat::Error&) {
    }
    return 0;
}
