// The quarter turn of a 24-bit picture.
#include "effects/RotateBitmap.h"
#include "effects/ParallelRows.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

// The result is written in blocks of Block x Block pixels, so that the source rows and
// result rows a block touches stay in the caches (data and address translation); within
// a block, in bands of Band result rows, each band in runs of Run table entries.
constexpr int Block = 512;
constexpr int Band = 8;
constexpr int Run = 256;

// Copies pixels x0..x1-1 of one result row from byte offset c of the table's rows.
// A pixel moves as 4 bytes whose fourth is written again, with its right value, by the
// next pixel of the row (in this run or a later one); the row's last pixel (rowEnd) and
// the source's last column (lastColumn) move 3 bytes, so that nothing outside the
// pixels is read or written.
inline void copyRun(uint8_t* dst, const uint8_t* const* rows, int c, int x0, int x1,
                    bool lastColumn, bool rowEnd)
{
    int x = x0;
    if (!lastColumn) {
        const int wide = rowEnd ? x1 - 1 : x1;
        for (; x < wide; ++x) {
            uint32_t pixel;
            std::memcpy(&pixel, rows[x] + c, 4);
            std::memcpy(dst + 3 * x, &pixel, 4);
        }
    }
    for (; x < x1; ++x)
        std::memcpy(dst + 3 * x, rows[x] + c, 3);
}

} // namespace

plat::Bitmap RotatedBitmap(const plat::Bitmap& Source, double Angle)
{
    const bool clockwise = Angle == 90.0;
    if (!clockwise && Angle != 270.0)
        throw std::invalid_argument("RotateBitmap turns by 90 or 270 degrees only");
    if (Source.pixelFormat() != plat::PixelFormat::pf24bit)
        return RotatedBitmap(Source.toBitmap24(), Angle);

    const plat::Bitmap& C = Source;
    const int W = C.width();
    const int H = C.height();
    plat::Bitmap Bitmap(H, W, plat::PixelFormat::pf24bit);

    // Entry x holds the source row whose pixels land in column x of the result.
    std::vector<const uint8_t*> rows(size_t(H), nullptr);
    for (int i = 0; i < H; ++i)
        rows[size_t(i)] = C.scanLine(clockwise ? H - 1 - i : i);
    const uint8_t* const* table = rows.data();

    // Result row y takes source column y (clockwise) or W - 1 - y, read down the table.
    // Each part of the result rows is written by one worker; no byte of a row is
    // written by another.
    ParallelRows(W, int64_t(W) * H, [&](int first, int last) {
        std::array<uint8_t*, Band> out{};
        for (int by = first; by < last; by += Block) {
            const int byEnd = std::min(last, by + Block);
            for (int bx = 0; bx < H; bx += Block) {
                const int bxEnd = std::min(H, bx + Block);
                for (int y0 = by; y0 < byEnd; y0 += Band) {
                    const int n = std::min(Band, byEnd - y0);
                    for (int j = 0; j < n; ++j)
                        out[size_t(j)] = Bitmap.scanLine(y0 + j);
                    for (int x0 = bx; x0 < bxEnd; x0 += Run) {
                        const int x1 = std::min(bxEnd, x0 + Run);
                        for (int j = 0; j < n; ++j) {
                            const int column = clockwise ? y0 + j : W - 1 - (y0 + j);
                            copyRun(out[size_t(j)], table, 3 * column, x0, x1, column == W - 1, x1 == H);
                        }
                    }
                }
            }
        }
    });
    return Bitmap;
}

void RotateBitmap(plat::Bitmap& Bitmap, plat::TColor BackColor, double Angle)
{
    (void)BackColor; // a quarter turn fills every pixel from the picture
    if (Angle != 90.0 && Angle != 270.0)
        throw std::invalid_argument("RotateBitmap turns by 90 or 270 degrees only");
    // The converted pixels are the source; the bitmap then takes the turned copy.
    Bitmap.setPixelFormat(plat::PixelFormat::pf24bit);
    Bitmap = RotatedBitmap(Bitmap, Angle);
}
