#pragma once
#include "platform/graphics/Graphic.h"

#include <QImage>
#include <cstdint>
#include <memory>
#include <vector>

namespace plat {

// Leaves the bytes of a vector grown without a value as they are: whoever grows it
// either gives a value or writes every byte itself.
template <class T>
struct UninitializedAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UninitializedAllocator<U>;
    };
    using std::allocator<T>::allocator;
    template <class U>
    void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) { ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...); }
};

enum class PixelFormat { pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit };

int bitsPerPixel(PixelFormat format);

struct PaletteEntry {
    uint8_t blue = 0, green = 0, red = 0, reserved = 0;
    bool operator==(const PaletteEntry&) const = default;
};

// A device-independent bitmap: rows top-down in memory, each padded to 4 bytes.
// 24-bit rows are blue, green, red; 32-bit rows blue, green, red, unused;
// 15-bit is 5-5-5 and 16-bit 5-6-5, little-endian; indexed formats use the palette.
class Bitmap : public Graphic {
public:
    Bitmap() = default;
    Bitmap(int width, int height, PixelFormat format = PixelFormat::pf24bit);

    int width() const override { return m_width; }
    int height() const override { return m_height; }
    std::unique_ptr<Graphic> clone() const override;
    void draw(QPainter& painter, const QRect& dest) const override;
    void loadFromFile(const QString& path) override;   // BMP
    void saveToFile(const QString& path) const override; // BMP in its own pixel format
    Bitmap toBitmap24() const override;

    PixelFormat pixelFormat() const { return m_format; }
    // Converts the pixels: any format to pf24bit or pf32bit, pf32bit/pf24bit among themselves.
    void setPixelFormat(PixelFormat format);
    // New size; the overlapping pixels are kept, new ones are zero.
    void setSize(int width, int height);
    void setWidth(int width) { setSize(width, m_height); }
    void setHeight(int height) { setSize(m_width, height); }
    // New size whose pixels the caller then writes completely (a decoder, say): nothing
    // is kept and only the row padding is zeroed, so files written stay the same.
    void setSizeForOverwrite(int width, int height);

    // Row y, 0 at the top; raises "Scan line index out of range" outside 0..height-1.
    uint8_t* scanLine(int y);
    const uint8_t* scanLine(int y) const;
    int bytesPerLine() const { return m_stride; }
    static int strideFor(int width, PixelFormat format);
    uint8_t* bits() { return m_pixels.data(); }
    const uint8_t* bits() const { return m_pixels.data(); }

    std::vector<PaletteEntry>& palette() { return m_palette; }
    const std::vector<PaletteEntry>& palette() const { return m_palette; }

    // Colour of pixel (x, y) as blue, green, red, whatever the format.
    PaletteEntry pixel(int x, int y) const;

    QImage toImage() const;
    static Bitmap fromImage(const QImage& image); // 24-bit

    bool operator==(const Bitmap& other) const;

private:
    int m_width = 0;
    int m_height = 0;
    PixelFormat m_format = PixelFormat::pf24bit;
    int m_stride = 0;
    std::vector<uint8_t, UninitializedAllocator<uint8_t>> m_pixels;
    std::vector<PaletteEntry> m_palette;
};

// The picture drawn transparent: every pixel of the colour of its bottom-left pixel
// (white for a two-colour bitmap) is left out (alpha 0).
QImage transparentImage(const Graphic& graphic);

} // namespace plat
