// The geometric effects: plain pixel functions over 24-bit rows.
#include "effects/GeometricFilters.h"
#include "effects/ParallelRows.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using plat::Bitmap;
using plat::PixelFormat;

namespace {

void Make24(Bitmap& bitmap)
{
    if (bitmap.pixelFormat() != PixelFormat::pf24bit)
        bitmap.setPixelFormat(PixelFormat::pf24bit);
}

inline void EmbossRow(uint8_t* row, const uint8_t* below, int width)
{
    const int shifted = std::max(0, width - 3);
    for (int i = 0; i < 3 * (width - 3); ++i)
        row[i] = uint8_t(((255 - below[i + 9]) + row[i]) >> 1);
    for (int i = 3 * shifted; i < 3 * width; ++i)
        row[i] = uint8_t(((255 - below[i]) + row[i]) >> 1);
}

// Split blur sample positions; a right column past the edge of a picture narrower than
// the distance falls back to the pixel itself.
inline int UpperRow(int y, int d) { return y - d >= 0 ? y - d : y; }
inline int LowerRow(int y, int d, int h) { return y + d < h ? y + d : h - y; }
inline int LeftColumn(int x, int d) { return x - d >= 0 ? x - d : x; }
inline int RightColumn(int x, int d, int w) { return x + d < w ? x + d : w - x < w ? w - x : x; }

inline void BlurPixel(uint8_t* row, const uint8_t* up, const uint8_t* down, int x, int d, int width)
{
    const int l = 3 * LeftColumn(x, d);
    const int r = 3 * RightColumn(x, d, width);
    for (int c = 0; c < 3; ++c)
        row[3 * x + c] = uint8_t((up[l + c] + down[l + c] + up[r + c] + down[r + c]) >> 2);
}

// out[j] := (a[j] + b[j] + c[j] + e[j]) shr 2 for j = 0 to n-1, in runs of 16 bytes
// whose sources are all read before the run is written.
inline void Average4(uint8_t* out, const uint8_t* a, const uint8_t* b, const uint8_t* c, const uint8_t* e, int n)
{
    int j = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    auto load = [](const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
    for (; j + 16 <= n; j += 16) {
        const __m128i va = load(a + j), vb = load(b + j), vc = load(c + j), ve = load(e + j);
        const __m128i low = _mm_add_epi16(_mm_add_epi16(_mm_unpacklo_epi8(va, zero), _mm_unpacklo_epi8(vb, zero)),
                                          _mm_add_epi16(_mm_unpacklo_epi8(vc, zero), _mm_unpacklo_epi8(ve, zero)));
        const __m128i high = _mm_add_epi16(_mm_add_epi16(_mm_unpackhi_epi8(va, zero), _mm_unpackhi_epi8(vb, zero)),
                                           _mm_add_epi16(_mm_unpackhi_epi8(vc, zero), _mm_unpackhi_epi8(ve, zero)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + j),
                         _mm_packus_epi16(_mm_srli_epi16(low, 2), _mm_srli_epi16(high, 2)));
    }
#else
    for (; j + 16 <= n; j += 16) {
        uint8_t run[16];
        for (int k = 0; k < 16; ++k)
            run[k] = uint8_t((unsigned(a[j + k]) + b[j + k] + c[j + k] + e[j + k]) >> 2);
        std::memcpy(out + j, run, 16);
    }
#endif
    for (; j < n; ++j)
        out[j] = uint8_t((unsigned(a[j]) + b[j] + c[j] + e[j]) >> 2);
}

// One row of a split blur pass, left to right. The row may be its own upper or lower
// sample row; the runs above then keep to the order of the plain loop: on the left
// edge a pixel reads itself and pixels to its right, and in the middle it reads the
// pixel d to its left, already blurred, once runs of 16 bytes lie within that distance.
void BlurRow(uint8_t* row, const uint8_t* up, const uint8_t* down, int d, int width)
{
    const bool self = up == row || down == row;
    const int off = 3 * d;
    const int headEnd = std::max(0, std::min(d, width - d)); // left column x, right column x + d
    Average4(row, up, down, up + off, down + off, 3 * headEnd);
    for (int x = headEnd; x < std::min(d, width); ++x)
        BlurPixel(row, up, down, x, d, width);
    if (width > 2 * d) {
        if (!self || off >= 16) {
            Average4(row + off, up, down, up + 2 * off, down + 2 * off, 3 * (width - 2 * d));
        } else {
            for (int x = d; x < width - d; ++x)
                BlurPixel(row, up, down, x, d, width);
        }
    }
    for (int x = std::max(d, width - d); x < width; ++x)
        BlurPixel(row, up, down, x, d, width);
}

struct HalftoneTables {
    std::array<plat::PaletteEntry, 256> palette;
    std::array<uint8_t, 256> red, green, blue; // level index per channel value
    HalftoneTables()
    {
        const int eight[8] = {0, 36, 73, 109, 146, 182, 219, 255};
        const int four[4] = {0, 85, 170, 255};
        for (int i = 0; i < 256; ++i)
            palette[i] = {uint8_t(four[i & 3]), uint8_t(eight[(i >> 2) & 7]), uint8_t(eight[i >> 5]), 0};
        auto nearest = [](int v, const int* levels, int count) {
            int best = 0;
            for (int k = 1; k < count; ++k)
                if (std::abs(v - levels[k]) < std::abs(v - levels[best]))
                    best = k;
            return uint8_t(best);
        };
        for (int v = 0; v < 256; ++v) {
            red[v] = nearest(v, eight, 8);
            green[v] = nearest(v, eight, 8);
            blue[v] = nearest(v, four, 4);
        }
    }
};

const HalftoneTables& halftone()
{
    static const HalftoneTables tables;
    return tables;
}

} // namespace

const std::array<plat::PaletteEntry, 256>& HalftonePalette() { return halftone().palette; }

uint8_t HalftoneIndex(uint8_t red, uint8_t green, uint8_t blue)
{
    const HalftoneTables& t = halftone();
    return uint8_t(t.red[red] * 32 + t.green[green] * 4 + t.blue[blue]);
}

void EmbossBitmap(Bitmap& bitmap)
{
    Make24(bitmap);
    const int width = bitmap.width();
    const int height = bitmap.height();
    for (int y = 0; y <= height - 2; ++y)
        EmbossRow(bitmap.scanLine(y), bitmap.scanLine(y + 1), width);
    uint8_t* last = bitmap.scanLine(height - 1);
    EmbossRow(last, bitmap.scanLine(height - 2), width);
}

void PixelateBitmap(Bitmap& bitmap, int n)
{
    if (n < 1)
        return;
    Make24(bitmap);
    const int width = bitmap.width();
    const int height = bitmap.height();
    for (int y = 0; y < height; ++y) {
        uint8_t* row = bitmap.scanLine(y);
        const uint8_t* top = bitmap.scanLine(n * (y / n));
        for (int bx = 0; bx < width; bx += n) {
            const uint8_t b = top[3 * bx], g = top[3 * bx + 1], r = top[3 * bx + 2];
            const int end = std::min(width, bx + n);
            for (int x = bx; x < end; ++x) {
                row[3 * x] = b;
                row[3 * x + 1] = g;
                row[3 * x + 2] = r;
            }
        }
    }
}

namespace {

// The rows of a split blur pass and their sample rows; reaching them first raises the
// range error before any pixel is written.
struct BlurRows {
    std::vector<uint8_t*> rows, ups, downs;
    BlurRows(Bitmap& bitmap, int d)
    {
        const int height = bitmap.height();
        rows.resize(height);
        ups.resize(height);
        downs.resize(height);
        for (int y = 0; y < height; ++y) {
            rows[y] = bitmap.scanLine(y);
            ups[y] = bitmap.scanLine(UpperRow(y, d));
            downs[y] = bitmap.scanLine(LowerRow(y, d, height));
        }
    }
};

} // namespace

void SplitBlurBitmap(Bitmap& bitmap, int d)
{
    if (d <= 0)
        return;
    Make24(bitmap);
    const int width = bitmap.width();
    const int height = bitmap.height();
    const BlurRows r(bitmap, d);
    const int workers = std::min({WorkerCountFor(int64_t(width) * height), height, d});
    if (workers <= 1) {
        for (int y = 0; y < height; ++y)
            BlurRow(r.rows[y], r.ups[y], r.downs[y], d, width);
        return;
    }
    // Row y reads row y - d (blurred) and row y + d (not yet blurred), so the rows of one
    // residue modulo d form a chain of their own: each worker takes whole chains and runs
    // its rows top to bottom. Only the rows near the bottom, whose lower sample row H - y
    // lies near the top, depend on other chains; they wait for those rows to be done.
    std::unique_ptr<std::atomic<int>[]> done(new std::atomic<int>[height]());
    RunWorkers(workers, [&](int worker) {
        for (int y = 0; y < height; ++y) {
            if ((y % d) % workers != worker)
                continue;
            const int lower = LowerRow(y, d, height);
            if (lower < y)
                WaitAtLeast(done[lower], 1); // must hold its blurred values
            const int reader = height - y;
            if (reader < y && reader + d >= height)
                WaitAtLeast(done[reader], 1); // reads this row as its lower row, unblurred
            BlurRow(r.rows[y], r.ups[y], r.downs[y], d, width);
            Publish(done[y], 1);
        }
    });
}

void SplitBlurPasses(Bitmap& bitmap, int d, int passes)
{
    if (d <= 0 || passes <= 0)
        return;
    Make24(bitmap);
    const int width = bitmap.width();
    const int height = bitmap.height();
    const BlurRows r(bitmap, d);
    const int workers = std::min(WorkerCountFor(int64_t(width) * height), passes);
    if (workers <= 1 || height < 4 * d + 4) {
        for (int pass = 0; pass < passes; ++pass)
            SplitBlurBitmap(bitmap, d);
        return;
    }
    // Passes run side by side, one worker each, every pass d + 1 rows behind the one
    // before: a pass may do row y once the previous pass has done row y + d, the last
    // row that reads row y and the lower sample row it reads itself. The bottom rows
    // read rows 1 to d of their own pass, which the next pass overwrites early on: each
    // pass keeps a copy of them as they were when done.
    const int stride = bitmap.bytesPerLine();
    std::vector<std::vector<uint8_t>> kept(passes);
    std::unique_ptr<std::atomic<int>[]> done(new std::atomic<int>[passes]()); // rows done per pass
    RunWorkers(workers, [&](int worker) {
        for (int pass = worker; pass < passes; pass += workers) {
            std::vector<uint8_t>& top = kept[pass];
            top.resize(size_t(d) * stride);
            for (int y = 0; y < height; ++y) {
                if (pass > 0)
                    WaitAtLeast(done[pass - 1], std::min(height, y + d + 1), std::min(height, y + d + 33));
                const int lower = LowerRow(y, d, height);
                const uint8_t* down = lower < y ? top.data() + size_t(lower - 1) * stride : r.downs[y];
                BlurRow(r.rows[y], r.ups[y], down, d, width);
                if (y == d)
                    for (int k = 1; k <= d; ++k)
                        std::memcpy(top.data() + size_t(k - 1) * stride, r.rows[k], size_t(stride));
                Publish(done[pass], y + 1);
            }
        }
    });
}

namespace {

struct AntiAliasArea {
    int left, top, right, bottom;
    std::vector<uint8_t*> rows; // rows top - 1 to bottom + 1
};

bool ClipAntiAlias(Bitmap& bitmap, int left, int top, int right, int bottom, AntiAliasArea& area)
{
    Make24(bitmap);
    if (right < left)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    area.left = std::max(1, left);
    area.top = std::max(1, top);
    area.right = std::min(bitmap.width() - 2, right);
    area.bottom = std::min(bitmap.height() - 2, bottom);
    if (area.right < area.left || area.bottom < area.top)
        return false;
    for (int y = area.top - 1; y <= area.bottom + 1; ++y)
        area.rows.push_back(bitmap.scanLine(y));
    return true;
}

// Row i of the area (0 = top), left to right.
inline void AntiAliasRow(const AntiAliasArea& area, int i)
{
    const uint8_t* above = area.rows[i];
    uint8_t* row = area.rows[i + 1];
    const uint8_t* below = area.rows[i + 2];
    for (int b = 3 * area.left; b < 3 * (area.right + 1); ++b)
        row[b] = uint8_t((above[b] + below[b] + row[b - 3] + row[b + 3]) >> 2);
}

} // namespace

void AntiAliasRect(Bitmap& bitmap, int left, int top, int right, int bottom)
{
    AntiAliasArea area;
    if (!ClipAntiAlias(bitmap, left, top, right, bottom, area))
        return;
    for (int i = 0; i <= area.bottom - area.top; ++i)
        AntiAliasRow(area, i);
}

void AntiAliasPasses(Bitmap& bitmap, int left, int top, int right, int bottom, int passes)
{
    AntiAliasArea area;
    if (passes <= 0 || !ClipAntiAlias(bitmap, left, top, right, bottom, area))
        return;
    const int count = area.bottom - area.top + 1;
    const int workers = std::min(WorkerCountFor(int64_t(area.right - area.left + 1) * count), passes);
    if (workers <= 1) {
        for (int pass = 0; pass < passes; ++pass)
            for (int i = 0; i < count; ++i)
                AntiAliasRow(area, i);
        return;
    }
    // Passes run side by side, each a few rows behind the one before: a pass may do
    // row i once the previous pass has done row i + 1, whose values it reads below, and
    // after which the previous pass no longer reads row i.
    std::unique_ptr<std::atomic<int>[]> done(new std::atomic<int>[passes]()); // rows done per pass
    RunWorkers(workers, [&](int worker) {
        for (int pass = worker; pass < passes; pass += workers)
            for (int i = 0; i < count; ++i) {
                if (pass > 0)
                    WaitAtLeast(done[pass - 1], std::min(count, i + 2), std::min(count, i + 34));
                AntiAliasRow(area, i);
                Publish(done[pass], i + 1);
            }
    });
}

void TraceBitmap(Bitmap& bitmap, int n)
{
    Make24(bitmap);
    const int width = bitmap.width();
    const int height = bitmap.height();
    if (width == 0 || height == 0 || n <= 0)
        return;
    std::vector<uint8_t*> rows(height);
    std::vector<uint8_t> q(size_t(width) * height);
    for (int y = 0; y < height; ++y)
        rows[y] = bitmap.scanLine(y);
    ParallelRows(height, int64_t(width) * height, [&](int first, int last) {
        for (int y = first; y < last; ++y)
            for (int x = 0; x < width; ++x)
                q[size_t(y) * width + x] = HalftoneIndex(rows[y][3 * x + 2], rows[y][3 * x + 1], rows[y][3 * x]);
    });
    auto index = [&](int y, int x) { return q[size_t(y) * width + x]; };
    // Columns of the forward scan (0 to W-3, at least 0) and of the backward scan
    // (W-1 down to 2, at least W-1). Neighbours outside a one-pixel-wide picture are left out.
    const int forwardLast = std::max(0, width - 3);
    const int backwardFirst = std::min(width - 1, 2);
    const bool backward = n >= 2;

    // The remembered index is the neighbour's in the first pair whose indices differ:
    // the first pass's forward scan, else (the second pass's forward scan repeating the
    // first) the backward scan.
    bool found = false;
    uint8_t remembered = 0;
    auto consider = [&](int y, int x, int ny, int nx) {
        if (!found && nx >= 0 && nx < width && index(y, x) != index(ny, nx)) {
            found = true;
            remembered = index(ny, nx);
        }
    };
    for (int y = 0; y <= height - 2 && !found; ++y)
        for (int x = 0; x <= forwardLast && !found; ++x) {
            consider(y, x, y, x + 1);
            consider(y, x, y + 1, x);
        }
    for (int y = height - 1; y >= 1 && backward && !found; --y)
        for (int x = width - 1; x >= backwardFirst && !found; --x) {
            consider(y, x, y, x - 1);
            consider(y, x, y - 1, x);
        }
    if (!found)
        return;

    // From then on a differing pair marks the current pixel unless its index is the
    // remembered one, in which case it marks the neighbour (the very first pair marks
    // the current pixel, which the same rule gives). Marks only blacken and the indices
    // never change, so each pixel's mark follows from the pairs it belongs to.
    auto marked = [&](int y, int x) {
        const uint8_t self = index(y, x);
        auto asCurrent = [&](int ny, int nx) {
            return nx >= 0 && nx < width && self != remembered && index(ny, nx) != self;
        };
        auto asNeighbour = [&](int cy, int cx) {
            const uint8_t current = index(cy, cx);
            return current == remembered && current != self;
        };
        // Forward scan: current (y, x) with x <= forwardLast, y <= H-2.
        if (y <= height - 2 && x <= forwardLast && (asCurrent(y, x + 1) || asCurrent(y + 1, x)))
            return true;
        if (x >= 1 && x - 1 <= forwardLast && y <= height - 2 && asNeighbour(y, x - 1))
            return true;
        if (y >= 1 && x <= forwardLast && asNeighbour(y - 1, x))
            return true;
        if (!backward)
            return false;
        // Backward scan: current (y, x) with x >= backwardFirst, y >= 1.
        if (y >= 1 && x >= backwardFirst && (asCurrent(y, x - 1) || asCurrent(y - 1, x)))
            return true;
        if (x + 1 < width && x + 1 >= backwardFirst && y >= 1 && asNeighbour(y, x + 1))
            return true;
        if (y + 1 < height && x >= backwardFirst && asNeighbour(y + 1, x))
            return true;
        return false;
    };
    ParallelRows(height, int64_t(width) * height, [&](int first, int last) {
        for (int y = first; y < last; ++y)
            for (int x = 0; x < width; ++x)
                if (marked(y, x)) {
                    uint8_t* p = rows[y] + 3 * x;
                    p[0] = p[1] = p[2] = 0;
                }
    });
}

void ResampleBitmap(const Bitmap& source, Bitmap& target)
{
    const int ws = source.width(), hs = source.height();
    const int wt = target.width(), ht = target.height();
    if (ws == 0 || hs == 0 || wt == 0 || ht == 0)
        return;
    const uint32_t xstep = uint32_t((int64_t(ws - 1) * 32768) / wt);
    const uint32_t ystep = uint32_t((int64_t(hs - 1) * 32768) / ht);
    uint32_t sy = 0;
    for (int yt = 0; yt < ht; ++yt) {
        const uint32_t y0 = sy >> 15;
        const uint32_t y1 = hs > 1 ? y0 + 1 : y0;
        const uint32_t fy = sy & 32767;
        const uint8_t* r0 = source.scanLine(int(y0));
        const uint8_t* r1 = source.scanLine(int(y1));
        uint8_t* out = target.scanLine(yt);
        uint32_t sx = 0;
        for (int xt = 0; xt < wt; ++xt) {
            const uint32_t x0 = sx >> 15;
            const uint32_t x1 = ws > 1 ? x0 + 1 : x0;
            const uint32_t fx = sx & 32767;
            const uint32_t w12 = (fx * (32768 - fy)) >> 15;
            const uint32_t w11 = (32768 - fy) - w12;
            const uint32_t w22 = (fx * fy) >> 15;
            const uint32_t w21 = fy - w22;
            for (int c = 0; c < 3; ++c)
                out[3 * xt + c] = uint8_t((r0[3 * x0 + c] * w11 + r0[3 * x1 + c] * w12 + r1[3 * x0 + c] * w21
                                           + r1[3 * x1 + c] * w22) >> 15);
            sx += xstep;
        }
        sy += ystep;
    }
}

void TileBitmap(Bitmap& bitmap, const Bitmap& tile)
{
    const int tw = tile.width(), th = tile.height();
    if (tw == 0 || th == 0)
        return;
    const int width = bitmap.width();
    for (int y = 0; y < bitmap.height(); ++y) {
        uint8_t* row = bitmap.scanLine(y);
        const uint8_t* source = tile.scanLine(y % th);
        for (int x = 0; x < width; x += tw)
            std::copy(source, source + 3 * std::min(tw, width - x), row + 3 * x);
    }
}
