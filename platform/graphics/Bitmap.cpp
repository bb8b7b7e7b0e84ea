/*
 * Keeps a picture as one block of equally long rows, top row first, and converts it between pixel
 * formats, to and from QImage, and to and from BMP files. Width, height, row length and pixel
 * memory are replaced together, so any resize leaves pointers from scanLine or bits stale. Colours
 * are read through pixel(), which reaches its row through the range-checked scanLine(); format
 * changes and the slower image conversions are loops over it. 24-bit is the common form: its rows
 * go to Qt as they are.
 */
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/BmpCodec.h"
#include "platform/system/Error.h"
#include "platform/system/Files.h"

#include <QPainter>
#include <algorithm>
#include <cstring>

namespace plat {

int bitsPerPixel(PixelFormat format)
{
    switch (format) {
    case PixelFormat::pf1bit: return 1;
    case PixelFormat::pf4bit: return 4;
    case PixelFormat::pf8bit: return 8;
    case PixelFormat::pf15bit:
    case PixelFormat::pf16bit: return 16;
    case PixelFormat::pf24bit: return 24;
    case PixelFormat::pf32bit: return 32;
    }
    return 24;
}

int Bitmap::strideFor(int width, PixelFormat format)
{
    // Rounds the row up to whole 32-bit units: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
    // units, 12 bytes. The product is 64-bit because width times bits can exceed an int.
    return int(((int64_t(width) * bitsPerPixel(format) + 31) / 32) * 4);
}

Bitmap::Bitmap(int width, int height, PixelFormat format) : m_format(format)
{
    // The format must be set before this call, since the row length depends on it. A 0 x 0 bitmap
    // matches the defaults and allocates nothing.
    setSize(width, height);
}

std::unique_ptr<Graphic> Bitmap::clone() const { return std::make_unique<Bitmap>(*this); }

void Bitmap::setSize(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == m_width && height == m_height)
        return;
    const int stride = strideFor(width, m_format);
    // The explicit 0 is needed: without a value, the vector's allocator leaves new bytes unset.
    decltype(m_pixels) pixels(size_t(stride) * size_t(height), 0);
    const int keepRows = std::min(height, m_height);
    const int keepBytes = std::min(stride, m_stride);
    // Whole bytes of the overlap; a partly kept byte of a packed row is kept whole.
    for (int y = 0; y < keepRows; ++y)
        std::memcpy(pixels.data() + size_t(y) * stride, m_pixels.data() + size_t(y) * m_stride, keepBytes);
    // Replaced only after the copy, which still needs the old rows and the old row length.
    m_pixels = std::move(pixels);
    m_width = width;
    m_height = height;
    m_stride = stride;
}

// Unlike setSize, this drops the old pixels even when the size stays the same.
void Bitmap::setSizeForOverwrite(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    const int stride = strideFor(width, m_format);
    decltype(m_pixels) pixels(size_t(stride) * size_t(height));
    // Zero from the first byte not wholly taken by pixels (a packed row's last part-used
    // byte too) to the row's end.
    const size_t used = (size_t(width) * bitsPerPixel(m_format)) / 8;
    // For 3 pixels of 24 bits, 9 of 12 bytes are used and the last 3 are zeroed. For 10 pixels of
    // 1 bit, zeroing starts at byte 1, which also holds the last two pixels.
    if (used < size_t(stride))
        for (int y = 0; y < height; ++y)
            std::memset(pixels.data() + size_t(y) * stride + used, 0, size_t(stride) - used);
    m_pixels = std::move(pixels);
    m_width = width;
    m_height = height;
    m_stride = stride;
}

uint8_t* Bitmap::scanLine(int y)
{
    if (y < 0 || y >= m_height)
        throw Error(QString::fromUtf8(msg::ScanLineRange));
    return m_pixels.data() + size_t(y) * m_stride;
}

const uint8_t* Bitmap::scanLine(int y) const
{
    return const_cast<Bitmap*>(this)->scanLine(y);
}

PaletteEntry Bitmap::pixel(int x, int y) const
{
    // Only y is checked, by scanLine; x must already lie in 0 to width - 1.
    const uint8_t* row = scanLine(y);
    auto fromPalette = [&](int index) {
        // An index past the end of the palette reads as black.
        return index < int(m_palette.size()) ? m_palette[index] : PaletteEntry{};
    };
    switch (m_format) {
    // The leftmost pixel is the highest bit: x = 10 is byte 1, shifted right by 5.
    case PixelFormat::pf1bit: return fromPalette((row[x >> 3] >> (7 - (x & 7))) & 1);
    case PixelFormat::pf4bit: return fromPalette((row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15);
    case PixelFormat::pf8bit: return fromPalette(row[x]);
    case PixelFormat::pf15bit: {
        const unsigned v = row[2 * x] | (row[2 * x + 1] << 8);
        // Repeats the top bits in the low ones so the full range is reached: 31 becomes 248 | 7 =
        // 255, and 16 becomes 132.
        auto five = [](unsigned c) { return uint8_t((c << 3) | (c >> 2)); };
        return {five(v & 31), five((v >> 5) & 31), five((v >> 10) & 31), 0};
    }
    case PixelFormat::pf16bit: {
        const unsigned v = row[2 * x] | (row[2 * x + 1] << 8);
        auto five = [](unsigned c) { return uint8_t((c << 3) | (c >> 2)); };
        // Green has six bits here, so it is widened by 2 and 4: 63 becomes 252 | 3 = 255.
        const unsigned g = (v >> 5) & 63;
        return {five(v & 31), uint8_t((g << 2) | (g >> 4)), five((v >> 11) & 31), 0};
    }
    case PixelFormat::pf24bit: return {row[3 * x], row[3 * x + 1], row[3 * x + 2], 0};
    case PixelFormat::pf32bit: return {row[4 * x], row[4 * x + 1], row[4 * x + 2], 0};
    }
    return {};
}

void Bitmap::setPixelFormat(PixelFormat format)
{
    if (format == m_format)
        return;
    // Raised before anything changes. Asking for the format already held has returned above,
    // whatever that format is.
    if (format != PixelFormat::pf24bit && format != PixelFormat::pf32bit)
        throw Error(QStringLiteral("Conversion to this pixel format is not supported"));
    // Starts zeroed, so the unused fourth byte of 32-bit pixels stays 0; its palette is empty, so
    // the old one is dropped.
    Bitmap out(m_width, m_height, format);
    const int bytes = format == PixelFormat::pf24bit ? 3 : 4;
    for (int y = 0; y < m_height; ++y) {
        uint8_t* dst = out.scanLine(y);
        for (int x = 0; x < m_width; ++x) {
            const PaletteEntry c = pixel(x, y);
            dst[bytes * x] = c.blue;
            dst[bytes * x + 1] = c.green;
            dst[bytes * x + 2] = c.red;
        }
    }
    *this = std::move(out);
}

Bitmap Bitmap::toBitmap24() const
{
    Bitmap copy(*this);
    copy.setPixelFormat(PixelFormat::pf24bit);
    return copy;
}

QImage Bitmap::toImage() const
{
    if (m_format == PixelFormat::pf24bit) {
        if (empty())
            return QImage(m_width, m_height, QImage::Format_RGB888);
        // The inner image only borrows this bitmap's memory; converting to another format gives
        // the result pixels of its own, so it may outlive the bitmap.
        return QImage(m_pixels.data(), m_width, m_height, m_stride, QImage::Format_BGR888)
            .convertToFormat(QImage::Format_RGB888);
    }
    QImage image(m_width, m_height, QImage::Format_RGB888);
    for (int y = 0; y < m_height; ++y) {
        uint8_t* dst = image.scanLine(y);
        for (int x = 0; x < m_width; ++x) {
            const PaletteEntry c = pixel(x, y);
            dst[3 * x] = c.red;
            dst[3 * x + 1] = c.green;
            dst[3 * x + 2] = c.blue;
        }
    }
    return image;
}

Bitmap Bitmap::fromImage(const QImage& image)
{
    const QImage bgr = image.convertToFormat(QImage::Format_BGR888);
    Bitmap out(bgr.width(), bgr.height(), PixelFormat::pf24bit);
    // Copied row by row, pixel bytes only, so the two row lengths need not agree and the padding
    // stays zero.
    for (int y = 0; y < out.height(); ++y)
        std::memcpy(out.scanLine(y), bgr.constScanLine(y), size_t(out.width()) * 3);
    return out;
}

void Bitmap::draw(QPainter& painter, const QRect& dest) const
{
    if (empty())
        return;
    if (m_format == PixelFormat::pf24bit) {
        // The rows as they are, without a copy: they are blue, green, red already.
        painter.drawImage(dest, QImage(m_pixels.data(), m_width, m_height, m_stride, QImage::Format_BGR888));
        return;
    }
    painter.drawImage(dest, toImage());
}

// Decoding finishes before the assignment, so a failed read or a damaged file leaves the current
// picture as it was.
void Bitmap::loadFromFile(const QString& path)
{
    *this = decodeBmp(readFile(path));
}

void Bitmap::saveToFile(const QString& path) const
{
    writeFileReplacing(path, encodeBmp(*this));
}

bool Bitmap::operator==(const Bitmap& other) const
{
    if (m_width != other.m_width || m_height != other.m_height || m_format != other.m_format)
        return false;
    // Relies on the enum order: the indexed formats come first. Palettes of other formats do not
    // count.
    if (m_format <= PixelFormat::pf8bit && m_palette != other.m_palette)
        return false;
    const size_t used = (size_t(m_width) * bitsPerPixel(m_format) + 7) / 8;
    for (int y = 0; y < m_height; ++y) {
        // Compare only the bits of real pixels, not the row padding.
        const uint8_t* a = scanLine(y);
        const uint8_t* b = other.scanLine(y);
        const size_t whole = (size_t(m_width) * bitsPerPixel(m_format)) / 8;
        // No whole byte, nothing to compare; a bitmap of width 0 has no pixel memory at all.
        if (whole > 0 && std::memcmp(a, b, whole) != 0)
            return false;
        if (used > whole) {
            const int bits = int((size_t(m_width) * bitsPerPixel(m_format)) % 8);
            // Keeps the leading bits that belong to pixels: 10 pixels of 1 bit leave 2 bits in
            // byte 1, mask 0xC0.
            const uint8_t mask = uint8_t(0xFF << (8 - bits));
            if ((a[whole] & mask) != (b[whole] & mask))
                return false;
        }
    }
    return true;
}

QImage transparentImage(const Graphic& graphic)
{
    QImage image = graphic.toBitmap24().toImage().convertToFormat(QImage::Format_ARGB32);
    if (image.isNull())
        return image;
    const auto* bmp = dynamic_cast<const Bitmap*>(&graphic);
    // Read before the loop, which clears the bottom-left pixel too. The image comes from 24-bit
    // rows, so its pixels are opaque and compare equal to the key, alpha included.
    const QRgb key = bmp && bmp->pixelFormat() == PixelFormat::pf1bit
        ? qRgb(255, 255, 255)
        : image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (row[x] == key)
                row[x] = 0;
    }
    return image;
}

} // namespace plat
