/*
 * Turns the bytes of a BMP file into a Bitmap and a Bitmap back into such bytes. When decoding,
 * readHeader checks the signature, sizes, bit depth, palette range and pixel start and hands back
 * a Header; decodeBmp then allocates the Bitmap, copies the palette and fills the pixels by
 * run-length decoding, by channel masks or by copying rows. File bytes are reached through Reader,
 * which throws as soon as a range leaves the data. encodeBmp writes uncompressed, bottom-up pixels
 * behind a 40-byte info header.
 */
#include "platform/graphics/BmpCodec.h"
#include "platform/graphics/Bitmap.h"
#include "platform/system/Error.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace plat {

namespace {

enum : uint32_t { BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3, BI_ALPHABITFIELDS = 6 };

// Largest picture an RLE file may describe (its pixels are not bounded by the file size).
constexpr int64_t MaxRlePixels = int64_t(1) << 27;
// Pixels one byte of RLE data can plausibly fill (a run of 255 takes two), and the size
// below which no file is too small for its picture.
constexpr int64_t RlePixelsPerByte = 256;
constexpr int64_t PixelsAlwaysPlausible = int64_t(1) << 24;
// Largest picture of any kind, so that the 24- or 32-bit conversion stays allocatable.
constexpr int64_t MaxPixels = int64_t(1) << 28;
constexpr int64_t MaxSide = int64_t(1) << 24;

[[noreturn]] void invalid() { throw Error(QString::fromUtf8(msg::InvalidBitmap)); }

// Bounds-checked little-endian reads over the file image.
class Reader {
public:
    explicit Reader(const QByteArray& data)
        : m_p(reinterpret_cast<const uint8_t*>(data.constData())), m_size(data.size()) {}
    int64_t size() const { return m_size; }
    // Returns a pointer to length bytes at offset, or throws. The length is compared with what
    // remains after offset, so a large offset cannot overflow a sum: with 100 bytes, offset 98 and
    // length 4, 4 > 2 is refused. A length of 0 at the very end is accepted.
    const uint8_t* at(int64_t offset, int64_t length) const
    {
        if (offset < 0 || length < 0 || offset > m_size || length > m_size - offset)
            invalid();
        return m_p + offset;
    }
    uint8_t u8(int64_t offset) const { return *at(offset, 1); }
    uint16_t u16(int64_t offset) const
    {
        // Built byte by byte, so neither the alignment of the offset nor the byte order of the
        // machine matters: 34 12 gives 0x1234.
        const uint8_t* p = at(offset, 2);
        return uint16_t(p[0] | (p[1] << 8));
    }
    uint32_t u32(int64_t offset) const
    {
        const uint8_t* p = at(offset, 4);
        // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would
        // be shifted into the sign bit.
        return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
    }
    int32_t i32(int64_t offset) const { return int32_t(u32(offset)); }

private:
    const uint8_t* m_p;
    int64_t m_size;
};

// One colour channel of a BI_BITFIELDS pixel, scaled to 8 bits.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    uint32_t max = 0;

    // Splits the mask into its lowest bit position and its largest value: 0x07E0 gives shift 5 and
    // max 63. A mask of 0 leaves max at 0, and the channel then reads as 0 everywhere.
    explicit Channel(uint32_t m) : mask(m)
    {
        if (mask == 0)
            return;
        shift = std::countr_zero(mask);
        max = mask >> shift;
        // A single run of bits shifted down is one less than a power of two, so 63 & 64 is 0. A
        // gap leaves bits behind: 5 & 6 is 4. For a full 32-bit mask, max + 1 wraps to 0 and
        // passes.
        if ((max & (max + 1)) != 0) // not one run of bits
            invalid();
    }
    uint8_t operator()(uint32_t value) const
    {
        if (max == 0)
            return 0;
        const uint64_t v = (value & mask) >> shift;
        // Adding half of max rounds to nearest: 16 of 31 becomes (4080 + 15) / 31 = 132. The
        // product is 64-bit because a wide mask times 255 would overflow 32 bits.
        return uint8_t((v * 255 + max / 2) / max);
    }
};

// What the decoder needs to know of the headers, filled in and checked by readHeader. Sizes and
// offsets are 64-bit so that the products and sums in the range checks do not overflow. The
// palette count stays 0 above 8 bits per pixel.
struct Header {
    int64_t width = 0;
    int64_t height = 0; // rows, always positive
    bool topDown = false;
    int bits = 0;
    uint32_t compression = BI_RGB;
    uint32_t masks[3] = {0, 0, 0}; // red, green, blue
    int64_t paletteOffset = 0;
    int64_t paletteCount = 0;
    int paletteEntrySize = 4;
    int64_t pixelOffset = 0;
};

Header readHeader(const Reader& in)
{
    Header h;
    // 26 bytes are the 14-byte file header plus the smallest info header accepted, the 12-byte
    // one.
    if (in.size() < 26 || in.u8(0) != 'B' || in.u8(1) != 'M')
        invalid();
    const uint32_t offBits = in.u32(10);
    const uint32_t infoSize = in.u32(14);
    int64_t afterHeader = 14 + int64_t(infoSize);
    uint32_t colorsUsed = 0;
    // This header has no compression or colour count fields and its sizes are unsigned, so the
    // picture keeps the defaults: uncompressed and bottom-up. Its palette entries have three
    // bytes.
    if (infoSize == 12) { // OS/2 core header
        h.width = in.u16(18);
        h.height = in.u16(20);
        h.bits = in.u16(24);
        h.paletteEntrySize = 3;
    } else if (infoSize == 40 || infoSize == 52 || infoSize == 56 || infoSize == 108 || infoSize == 124) {
        // The size test above covers only the 12-byte header, so the whole longer header is
        // checked here.
        in.at(14, infoSize);
        h.width = in.i32(18);
        const int32_t height = in.i32(22);
        h.topDown = height < 0;
        // Widened before the sign is turned: the smallest 32-bit height has no positive 32-bit
        // counterpart. It becomes 2^31 here and is then refused by MaxSide.
        h.height = height < 0 ? -int64_t(height) : int64_t(height);
        h.bits = in.u16(28);
        h.compression = in.u32(30);
        colorsUsed = in.u32(46);
        if (h.compression == BI_BITFIELDS || h.compression == BI_ALPHABITFIELDS) {
            // The masks follow a plain info header and are part of the longer ones.
            for (int i = 0; i < 3; ++i)
                h.masks[i] = in.u32(54 + 4 * i);
            // After a 40-byte header the masks push the palette back, from offset 54 to 66, or to
            // 70 when a fourth mask for alpha follows. That fourth mask is skipped, not read.
            if (infoSize == 40)
                afterHeader += h.compression == BI_ALPHABITFIELDS ? 16 : 12;
        }
    } else {
        invalid();
    }
    // The sides are tested first, so the product is at most 2^48 and cannot overflow. A width or
    // height of 0 is accepted.
    if (h.width < 0 || h.width > MaxSide || h.height > MaxSide || h.width * h.height > MaxPixels)
        invalid();

    // Ties the bit depth to the compression. Later steps rely on it: decodeRle writes half bytes
    // for RLE4 and whole bytes for RLE8, and the mask loop reads two or four bytes per pixel.
    switch (h.compression) {
    case BI_RGB:
        if (h.bits != 1 && h.bits != 4 && h.bits != 8 && h.bits != 16 && h.bits != 24 && h.bits != 32)
            invalid();
        break;
    case BI_RLE8:
        if (h.bits != 8 || h.width * h.height > MaxRlePixels)
            invalid();
        break;
    case BI_RLE4:
        if (h.bits != 4 || h.width * h.height > MaxRlePixels)
            invalid();
        break;
    case BI_BITFIELDS:
    case BI_ALPHABITFIELDS:
        if (h.bits != 16 && h.bits != 32)
            invalid();
        break;
    default:
        invalid();
    }

    h.paletteOffset = afterHeader;
    if (h.bits <= 8) {
        const int64_t full = int64_t(1) << h.bits;
        if (h.paletteEntrySize == 3) {
            // Core files carry a full palette, unless the pixels start sooner.
            h.paletteCount = full;
            // The palette starts at 26 here, so a 4-bit file whose pixels start at 50 has (50 -
            // 26) / 3 = 8 entries instead of 16. An offset of 0 lies before the palette and leaves
            // the full count.
            if (offBits >= afterHeader && (offBits - afterHeader) / 3 < full)
                h.paletteCount = (offBits - afterHeader) / 3;
        } else {
            // A stored count of 0 stands for the full palette, and a larger count than the depth
            // can index is cut: 300 at 8 bits becomes 256.
            h.paletteCount = colorsUsed == 0 ? full : std::min<int64_t>(colorsUsed, full);
        }
        in.at(h.paletteOffset, h.paletteCount * h.paletteEntrySize);
    }
    const int64_t paletteEnd = h.paletteOffset + h.paletteCount * h.paletteEntrySize;
    // A zero offset means "right after the palette"; anything inside the headers is damage.
    h.pixelOffset = offBits == 0 ? paletteEnd : int64_t(offBits);
    // The lower bound is the end of the info header, not of the palette. A start exactly at the
    // end of the data passes, which an empty picture needs.
    if (h.pixelOffset < 14 + int64_t(infoSize) || h.pixelOffset > in.size())
        invalid();
    // Run-length data has no size that follows from the picture, so this test stands in for the
    // length check of uncompressed files and comes before the allocation. 8192 x 8192 is 2^26
    // pixels and needs at least 2^18 = 262144 bytes.
    const int64_t pixels = h.width * h.height;
    if ((h.compression == BI_RLE8 || h.compression == BI_RLE4) && pixels > PixelsAlwaysPlausible
        && pixels > (in.size() - h.pixelOffset) * RlePixelsPerByte)
        throw Error(QStringLiteral("%1: %2 x %3 pixels cannot come from %4 bytes")
                        .arg(QString::fromUtf8(msg::InvalidBitmap)).arg(h.width).arg(h.height)
                        .arg(in.size() - h.pixelOffset));
    return h;
}

// 16 bits means 5-5-5 here, the layout of a file without masks; decodeBmp replaces the choice when
// masks are given. The default case stands for 32, since readHeader lets no other depth through.
PixelFormat formatForBits(int bits)
{
    switch (bits) {
    case 1: return PixelFormat::pf1bit;
    case 4: return PixelFormat::pf4bit;
    case 8: return PixelFormat::pf8bit;
    case 16: return PixelFormat::pf15bit;
    case 24: return PixelFormat::pf24bit;
    default: return PixelFormat::pf32bit;
    }
}

// Row r of the file, in file order, is this row of the bitmap.
int bitmapRow(const Header& h, int64_t fileRow)
{
    return int(h.topDown ? fileRow : h.height - 1 - fileRow);
}

// Walks the run-length codes with x and y as the position in file order; put turns y into the
// bitmap's row. Runs do not wrap: a new row begins only with an end-of-line code or a delta.
// Pixels passed over by these codes, or left when the end-of-bitmap mark comes early, are not
// written.
void decodeRle(const Reader& in, const Header& h, Bitmap& out)
{
    const bool four = h.compression == BI_RLE4;
    int64_t pos = h.pixelOffset;
    const int64_t end = in.size();
    int64_t x = 0, y = 0;
    auto put = [&](int64_t px, int64_t py, uint8_t index) {
        uint8_t* row = out.scanLine(bitmapRow(h, py));
        // Two pixels share a byte, the even one in the high half: pixel 5 is the low half of byte
        // 2. The other half is preserved.
        if (four) {
            uint8_t& b = row[px >> 1];
            b = (px & 1) ? uint8_t((b & 0xF0) | (index & 0x0F)) : uint8_t((b & 0x0F) | (index << 4));
        } else {
            row[px] = index;
        }
    };
    // Tells whether count more pixels fit in the current row. x never passes the width, so the
    // difference cannot turn negative. y may equal the height after the last row, and then no run
    // fits.
    auto fits = [&](int64_t count) { return y < h.height && count <= h.width - x; };
    for (;;) {
        if (pos >= end) {
            // Some writers leave out the end-of-bitmap mark after the last row.
            if (y >= h.height)
                return;
            invalid();
        }
        const uint8_t count = in.u8(pos);
        const uint8_t value = in.u8(pos + 1);
        pos += 2;
        if (count > 0) {
            if (!fits(count))
                invalid();
            // An RLE4 run alternates between the two halves of its value, high half first: count 5
            // with 0x3A gives 3, A, 3, A, 3.
            for (int i = 0; i < count; ++i, ++x)
                put(x, y, four ? ((i & 1) ? (value & 0x0F) : (value >> 4)) : value);
        } else if (value == 0) { // end of line
            x = 0;
            ++y;
            // y may reach the height, because the last row can have its own end-of-line code
            // before the end-of-bitmap mark.
            if (y > h.height)
                invalid();
        } else if (value == 1) { // end of bitmap
            return;
        } else if (value == 2) { // delta
            // Moves right and onward in file order, which is upward in a bottom-up picture.
            // Landing exactly on the right edge or just past the last row is allowed; a run there
            // is refused by fits.
            x += in.u8(pos);
            y += in.u8(pos + 1);
            pos += 2;
            if (x > h.width || y > h.height)
                invalid();
        } else { // absolute run of `value` pixels, padded to a 16-bit boundary
            // Five RLE4 pixels take (5 + 1) / 2 = 3 bytes.
            const int64_t bytes = four ? (value + 1) / 2 : value;
            const uint8_t* p = in.at(pos, bytes);
            if (!fits(value))
                invalid();
            for (int i = 0; i < value; ++i, ++x)
                put(x, y, four ? ((i & 1) ? (p[i >> 1] & 0x0F) : (p[i >> 1] >> 4)) : p[i]);
            // Rounds up to an even count, so those 3 bytes advance the position by 4.
            pos += (bytes + 1) & ~int64_t(1);
        }
    }
}

} // namespace

Bitmap decodeBmp(const QByteArray& data)
{
    const Reader in(data);
    const Header h = readHeader(in);

    PixelFormat format = formatForBits(h.bits);
    bool viaMasks = false;
    if (h.compression == BI_BITFIELDS || h.compression == BI_ALPHABITFIELDS) {
        // Masks that match a Bitmap format exactly keep that format, and the rows are copied as
        // they are. Other layouts are converted to 24 bits pixel by pixel, without alpha.
        const uint32_t r = h.masks[0], g = h.masks[1], b = h.masks[2];
        if (h.bits == 16 && r == 0xF800 && g == 0x07E0 && b == 0x001F)
            format = PixelFormat::pf16bit;
        else if (h.bits == 16 && r == 0x7C00 && g == 0x03E0 && b == 0x001F)
            format = PixelFormat::pf15bit;
        else if (h.bits == 32 && r == 0xFF0000 && g == 0xFF00 && b == 0xFF)
            format = PixelFormat::pf32bit;
        else {
            format = PixelFormat::pf24bit;
            viaMasks = true;
        }
    }

    // Uncompressed pixels must all be in the file before anything is allocated.
    const int64_t fileStride = ((h.width * h.bits + 31) / 32) * 4;
    const bool rle = h.compression == BI_RLE8 || h.compression == BI_RLE4;
    // With this range checked, the row reads below stay inside the data. Run-length files are left
    // out because their length is known only by decoding them.
    if (!rle)
        in.at(h.pixelOffset, fileStride * h.height);

    // MaxSide keeps both sides well within an int.
    Bitmap out(int(h.width), int(h.height), format);
    for (int64_t i = 0; i < h.paletteCount; ++i) {
        const uint8_t* p = in.at(h.paletteOffset + i * h.paletteEntrySize, h.paletteEntrySize);
        // Three-byte and four-byte entries both begin with blue, green, red; a fourth byte is
        // dropped and stored as 0.
        out.palette().push_back({p[0], p[1], p[2], 0});
    }

    if (rle) {
        decodeRle(in, h, out);
    } else if (viaMasks) {
        // A mask with a gap throws here, before a row is written.
        const Channel red(h.masks[0]), green(h.masks[1]), blue(h.masks[2]);
        const int bytes = h.bits / 8;
        for (int64_t r = 0; r < h.height; ++r) {
            const uint8_t* src = in.at(h.pixelOffset + r * fileStride, fileStride);
            uint8_t* dst = out.scanLine(bitmapRow(h, r));
            for (int64_t x = 0; x < h.width; ++x) {
                const uint8_t* s = src + x * bytes;
                // With a 4-bit red mask of 0x0F00, the pixel 0x0A00 gives red 10 of 15, which
                // Channel scales to (2550 + 7) / 15 = 170.
                const uint32_t v = bytes == 2 ? uint32_t(s[0] | (s[1] << 8))
                                              : uint32_t(s[0]) | (uint32_t(s[1]) << 8)
                                                    | (uint32_t(s[2]) << 16) | (uint32_t(s[3]) << 24);
                dst[3 * x] = blue(v);
                dst[3 * x + 1] = green(v);
                dst[3 * x + 2] = red(v);
            }
        }
    } else if (fileStride > 0) {
        // Rows are copied with their padding, which works because Bitmap rows are padded to 4
        // bytes like those of the file. A picture of width 0 has no bytes to copy and does not get
        // here.
        for (int64_t r = 0; r < h.height; ++r)
            std::memcpy(out.scanLine(bitmapRow(h, r)), in.at(h.pixelOffset + r * fileStride, fileStride),
                        size_t(fileStride));
    }
    return out;
}

namespace {

// Writes the low byte first and ignores bits above the 16th: 0x0102 becomes 02 01.
void put16(QByteArray& out, uint32_t v)
{
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

void put32(QByteArray& out, uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

} // namespace

// Writes the file header, info header, masks or palette and then the rows, in the order the format
// fixes. The result is uncompressed even if the bitmap came from a run-length file.
QByteArray encodeBmp(const Bitmap& bitmap)
{
    const PixelFormat format = bitmap.pixelFormat();
    const int bits = bitsPerPixel(format);
    // Only 5-6-5 needs masks; 16-bit pixels without them are read as 5-5-5.
    const bool masks = format == PixelFormat::pf16bit;
    // An indexed bitmap without a palette gets one black entry: a count of 0 would mean "all".
    std::vector<PaletteEntry> palette;
    if (bits <= 8) {
        // Entries beyond what the depth can index are not written.
        palette.assign(bitmap.palette().begin(),
                       bitmap.palette().begin() + std::min(bitmap.palette().size(), size_t(1) << bits));
        if (palette.empty())
            palette.push_back({});
    }
    const size_t colors = palette.size();
    const int stride = Bitmap::strideFor(bitmap.width(), format);
    // Also the offset of the pixels: 14 + 40 + 256 * 4 = 1078 for a full 8-bit palette, 66 for
    // 5-6-5.
    const uint32_t headers = 14 + 40 + (masks ? 12 : 0) + uint32_t(colors) * 4;
    const uint32_t image = uint32_t(int64_t(stride) * bitmap.height());

    QByteArray out;
    out.reserve(qsizetype(headers) + image);
    out.append("BM", 2);
    put32(out, headers + image);
    put32(out, 0);
    put32(out, headers);
    put32(out, 40);
    put32(out, uint32_t(bitmap.width()));
    put32(out, uint32_t(bitmap.height())); // bottom-up
    put16(out, 1);
    put16(out, uint32_t(bits));
    put32(out, masks ? BI_BITFIELDS : BI_RGB);
    put32(out, image);
    put32(out, 0);
    put32(out, 0);
    put32(out, uint32_t(colors));
    put32(out, 0);
    if (masks) {
        put32(out, 0xF800);
        put32(out, 0x07E0);
        put32(out, 0x001F);
    }
    for (const PaletteEntry& c : palette) {
        out.append(char(c.blue));
        out.append(char(c.green));
        out.append(char(c.red));
        out.append(char(0));
    }

    // Only the bits of real pixels are written; the row padding is zero.
    const int64_t usedBits = int64_t(bitmap.width()) * bits;
    // Ten pixels at 1 bit are one whole byte and 2 bits over; the mask 0xC0 then keeps just those
    // two bits of the second byte.
    const int whole = int(usedBits / 8);
    const int partBits = int(usedBits % 8);
    QByteArray row(stride, '\0');
    // Last row first, to match the positive height in the header.
    for (int y = bitmap.height() - 1; y >= 0; --y) {
        const uint8_t* src = bitmap.scanLine(y);
        std::memset(row.data(), 0, size_t(stride));
        if (whole > 0)
            std::memcpy(row.data(), src, size_t(whole));
        if (partBits)
            row[whole] = char(src[whole] & uint8_t(0xFF << (8 - partBits)));
        out.append(row);
    }
    return out;
}

} // namespace plat
