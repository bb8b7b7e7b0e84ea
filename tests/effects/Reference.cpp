/*
 * Computes colour tone changes, noise, blur, emboss, edge tracing and anti-aliasing on 24-bit
 * bitmaps, pixel by pixel. ToneChain() writes its result to a new bitmap; the other bitmap
 * functions work in place. Blur, emboss and anti-aliasing therefore read neighbours that may
 * already have been changed, which makes the order of their loops part of the result. Rows hold
 * blue, green, red.
 */
#include "Reference.h"
#include "effects/GeometricFilters.h"

#include <algorithm>
#include <vector>

#include <climits>
#include <cmath>
#include <cstdlib>

namespace ref {

int GrayScale(int r, int g, int b)
{
    // Under the default rounding mode a half goes to the even number. (200, 30, 40) gives 60 +
    // 17.7 + 4.4 = 82.1, so 82.
    const long double v = ((r * 0.3L) + (g * 0.59L)) + (b * 0.11L);
    return int(std::nearbyint(v));
}

int SplitLight(int c)
{
    const long double pi = 3.14159265358979323846264338327950288L;
    // A quarter sine wave that keeps 0 and 255 and lifts the values between: 128 becomes 181.
    const long double v = std::sin(((c / 255.0L) * pi) / 2.0L) * 255.0L;
    return int(std::nearbyint(double(v)));
}

plat::Bitmap ToneChain(const plat::Bitmap& input, const plat::Bitmap* noise, const ToneEffects& e)
{
    plat::Bitmap out(input.width(), input.height(), plat::PixelFormat::pf24bit);
    for (int y = 0; y < input.height(); ++y) {
        const uint8_t* in = input.scanLine(y);
        const uint8_t* nz = noise ? noise->scanLine(y) : nullptr;
        uint8_t* o = out.scanLine(y);
        for (int x = 0; x < input.width(); ++x) {
            int c[3] = {in[3 * x + 2], in[3 * x + 1], in[3 * x]}; // R, G, B
            const int n[3] = {nz ? nz[3 * x + 2] : 0, nz ? nz[3 * x + 1] : 0, nz ? nz[3 * x] : 0};
            // Posterize or solorize
            if (e.Posterize != 0) {
                // Rounds to the nearest multiple of Posterize: with 60, 200 becomes 180. The
                // result can pass 255 (255 with 100 gives 300) and is clamped only in the sum
                // further down.
                for (int& v : c)
                    v = Mul32(int(std::nearbyint(v / (long double)e.Posterize)), e.Posterize);
            } else if (e.Solorize != 0) {
                // Inverts the whole pixel by its average brightness, and only when Posterize is 0.
                if ((c[0] + c[1] + c[2]) / 3 > 255 - e.Solorize)
                    for (int& v : c)
                        v = 255 - v;
            }
            for (int k = 0; k < 3; ++k) {
                const int v = c[k];
                int t = 0, l = 0, d = 0;
                if (e.Contrast != 0) {
                    // Pushes values away from 127: with Contrast 100, 200 gets +28 and 100 gets
                    // -10.
                    t = Mul32(std::abs(127 - v), e.Contrast) / 255;
                    if (v <= 127)
                        t = -t;
                }
                if (e.Lightness != 0)
                    l = Mul32(255 - v, e.Lightness) / 255;
                if (e.Darkness != 0)
                    d = int32_t(0u - uint32_t(Mul32(v, e.Darkness))) / 255;
                c[k] = ClampToByte(Add32(Add32(Add32(Add32(Add32(n[k], v), t), l), d), e.Brightness)); // noise and the sums, clamped
                for (int s = 0; s < e.Splitlight; ++s)
                    c[k] = SplitLight(c[k]);
            }
            if (e.GrayScale) {
                const int g = GrayScale(c[0], c[1], c[2]);
                c[0] = c[1] = c[2] = g;
            } else if (e.Saturation != 0) {
                // Stretches the distance from the pixel's average. For v = 200, a = 90 and
                // Saturation 51, 110 * 306 / 255 = 132, giving 222; -255 gives plain grey.
                const int a = (c[0] + c[1] + c[2]) / 3;
                for (int& v : c)
                    v = ClampToByte(Add32(Mul32(v - a, Add32(e.Saturation, 255)) / 255, a));
            }
            if (e.Invert)
                for (int& v : c)
                    v = 255 - v;
            o[3 * x] = uint8_t(c[2]);
            o[3 * x + 1] = uint8_t(c[1]);
            o[3 * x + 2] = uint8_t(c[0]);
        }
    }
    return out;
}

void FillNoise(plat::Bitmap& layer, int n, bool mono)
{
    for (int y = 0; y < layer.height(); ++y)
        for (int x = 0; x < layer.width(); ++x) {
            uint8_t* p = layer.scanLine(y) + 3 * x;
            if (mono) {
                p[0] = p[1] = p[2] = ClampToByte(NoiseRandom(n) - n / 2);
            } else {
                // Red, green and blue each take their own draw, in this order. Reordering the
                // lines would give the draws to other channels.
                p[2] = ClampToByte(NoiseRandom(n) - n / 2);
                p[1] = ClampToByte(NoiseRandom(n) - n / 2);
                p[0] = ClampToByte(NoiseRandom(n) - n / 2);
            }
        }
}

void SplitBlur(plat::Bitmap& bitmap, int d)
{
    const int w = bitmap.width(), h = bitmap.height();
    for (int y = 0; y < h; ++y) {
        const int u = y - d >= 0 ? y - d : y;
        const int dn = y + d < h ? y + d : h - y;
        const uint8_t* up = bitmap.scanLine(u);
        const uint8_t* down = bitmap.scanLine(dn);
        uint8_t* row = bitmap.scanLine(y);
        for (int x = 0; x < w; ++x) {
            const int l = x - d >= 0 ? x - d : x;
            int r = x + d < w ? x + d : w - x;
            if (r >= w)
                r = x;
            int sum[3];
            for (int c = 0; c < 3; ++c)
                sum[c] = up[3 * l + c] + down[3 * l + c] + up[3 * r + c] + down[3 * r + c];
            // Four bytes add up to at most 1020, so the shifted sum fits a byte.
            for (int c = 0; c < 3; ++c)
                row[3 * x + c] = uint8_t(sum[c] >> 2);
        }
    }
}

void Emboss(plat::Bitmap& bitmap)
{
    const int w = bitmap.width(), h = bitmap.height();
    auto embossRow = [w](uint8_t* row, const uint8_t* below) {
        for (int x = 0; x < w; ++x) {
            // The last three columns have no pixel three to the right and use the one straight
            // below.
            const int s = x <= w - 4 ? x + 3 : x;
            for (int c = 0; c < 3; ++c)
                row[3 * x + c] = uint8_t(((255 - below[3 * s + c]) + row[3 * x + c]) >> 1);
        }
    };
    for (int y = 0; y <= h - 2; ++y)
        embossRow(bitmap.scanLine(y), bitmap.scanLine(y + 1));
    // The last row uses the row above, which the loop has already embossed; the bitmap needs at
    // least two rows.
    embossRow(bitmap.scanLine(h - 1), bitmap.scanLine(h - 2));
}

void AntiAliasRect(plat::Bitmap& bitmap, int left, int top, int right, int bottom)
{
    if (right < left)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    // Keeps to pixels with four neighbours, so the outer border is never changed. Under three
    // pixels wide or high, the loops do not run.
    left = std::max(1, left);
    top = std::max(1, top);
    right = std::min(bitmap.width() - 2, right);
    bottom = std::min(bitmap.height() - 2, bottom);
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            for (int c = 0; c < 3; ++c)
                bitmap.scanLine(y)[3 * x + c] =
                    uint8_t((bitmap.scanLine(y - 1)[3 * x + c] + bitmap.scanLine(y + 1)[3 * x + c]
                             + bitmap.scanLine(y)[3 * (x - 1) + c] + bitmap.scanLine(y)[3 * (x + 1) + c]) >> 2);
}

// The halftone palette written out: index = red level * 32 + green level * 4 + blue level.
const int HalftoneRedGreen[8] = {0, 36, 73, 109, 146, 182, 219, 255};
const int HalftoneBlue[4] = {0, 85, 170, 255};

// (200, 30, 40) is nearest to red 182, green 36 and blue 0, levels 5, 1 and 0: index 5 * 32 + 1 *
// 4 + 0 = 164.
int HalftoneNearest(int red, int green, int blue)
{
    int best = 0, bestDistance = INT32_MAX;
    for (int k = 0; k < 256; ++k) {
        const int dr = red - HalftoneRedGreen[k >> 5], dg = green - HalftoneRedGreen[(k >> 2) & 7],
                  db = blue - HalftoneBlue[k & 3];
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) { // a tie keeps the lower index
            best = k;
            bestDistance = distance;
        }
    }
    return best;
}

void Trace(plat::Bitmap& bitmap, int n)
{
    const int w = bitmap.width(), h = bitmap.height();
    // The palette indices are taken once, before any marking, so pixels blackened later do not
    // affect the comparisons in any pass.
    std::vector<uint8_t> q(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = bitmap.scanLine(y) + 3 * x;
            q[size_t(y) * w + x] = uint8_t(HalftoneNearest(p[2], p[1], p[0]));
        }
    bool found = false;
    uint8_t remembered = 0;
    auto mark = [&](int y, int x) {
        uint8_t* p = bitmap.scanLine(y) + 3 * x;
        p[0] = p[1] = p[2] = 0;
    };
    // The first differing pair sets `remembered` to the neighbour's index for the whole run. If
    // that is 9, then 5 beside 9 blackens the current pixel, and 9 beside 5 the neighbour.
    auto pair = [&](int y, int x, int ny, int nx) {
        if (nx < 0 || nx >= w)
            return;
        const uint8_t current = q[size_t(y) * w + x];
        const uint8_t neighbour = q[size_t(ny) * w + nx];
        if (current == neighbour)
            return;
        if (!found) {
            found = true;
            remembered = neighbour;
            mark(y, x);
        } else if (current != remembered) {
            mark(y, x);
        } else {
            mark(ny, nx);
        }
    };
    for (int pass = 1; pass <= n; ++pass) {
        for (int y = 0; y <= h - 2; ++y) {
            int x = 0;
            // The body runs at least once, even for a bitmap one pixel wide, which is why pair()
            // checks nx.
            do {
                pair(y, x, y, x + 1);
                pair(y, x, y + 1, x);
                ++x;
            } while (x < w - 2);
        }
        if (pass >= 2)
            for (int y = h - 1; y >= 1; --y) {
                int x = w - 1;
                do {
                    pair(y, x, y, x - 1);
                    pair(y, x, y - 1, x);
                    --x;
                } while (x > 1);
            }
    }
}

// Width and height lie past the last pixel, but AntiAliasRect() clamps them to the inner area.
void AntiAlias(plat::Bitmap& bitmap) { AntiAliasRect(bitmap, 0, 0, bitmap.width(), bitmap.height()); }

} // namespace ref
