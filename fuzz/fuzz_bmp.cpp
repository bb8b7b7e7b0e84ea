// Any bytes as a BMP file: a bitmap or "Bitmap image is not valid"; whatever decodes must
// come back unchanged through the BMP writer, in its own format and as its 24-bit copy.
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/BmpCodec.h"
#include "platform/system/Error.h"

#include <cstddef>
#include <cstdint>

namespace {

// Writes the bitmap and reads the file image back; stops the run when the pixels, the
// size, the pixel format or the palette of what was read differ from what was written.
void checkRoundTrip(const plat::Bitmap& bitmap)
{
    // The writer gives an indexed bitmap without a palette one black entry.
    plat::Bitmap expected = bitmap;
    if (plat::bitsPerPixel(expected.pixelFormat()) <= 8 && expected.palette().empty())
        expected.palette().push_back({});

    plat::Bitmap back;
    try {
        back = plat::decodeBmp(plat::encodeBmp(bitmap));
    } catch (const plat::Error&) {
        __builtin_trap(); // the writer made a file its own reader refuses
    }
    if (!(back == expected))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    plat::Bitmap bmp;
    try {
        bmp = plat::decodeBmp(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    } catch (const plat::Error&) {
        return 0;
    }
    // Rows cost time even without pixels: the bound counts one column more than there is.
    if ((int64_t(bmp.width()) + 1) * bmp.height() <= 1 << 20) {
        checkRoundTrip(bmp);
        checkRoundTrip(bmp.toBitmap24());
    }
    return 0;
}
