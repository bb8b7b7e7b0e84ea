// Any bytes as a JPEG file: the header, then the pixels at full and reduced size.
#include "platform/graphics/JpegImage.h"
#include "platform/system/Error.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        plat::JpegImage image(bytes);
        // Large pictures are decoded reduced only, to keep each run short.
        (void)plat::JpegImage::decode(bytes, int64_t(image.width()) * image.height() <= 1 << 22 ? 1 : 8);
    } catch (const plat::Error&) {
    }
    return 0;
}
