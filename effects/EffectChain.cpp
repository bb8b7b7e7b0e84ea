#include "effects/EffectChain.h"
#include "effects/ParallelRows.h"
#include "platform/graphics/Bitmap.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

uint32_t NoiseSeed = 0;

const long double PiExtended = 3.14159265358979323846264338327950288L;

struct SplitLightTable {
    std::array<uint8_t, 256> f;
    SplitLightTable()
    {
        for (int c = 0; c < 256; ++c) {
            const long double v = std::sin(((c / 255.0L) * PiExtended) / 2.0L) * 255.0L;
            f[c] = uint8_t(std::nearbyint(double(v)));
        }
    }
};

const SplitLightTable& splitLight()
{
    static const SplitLightTable table;
    return table;
}

int GrayExact(int r, int g, int b)
{
    const long double v = ((r * 0.3L) + (g * 0.59L)) + (b * 0.11L);
    // rint rounds as nearbyint does under the default rounding mode, without its cost of
    // keeping the floating-point state.
    return int(std::rint(v));
}

// 0.3 R + 0.59 G + 0.11 B is m / 100 with m = 30 R + 59 G + 11 B; the extended sum lies
// within far less than 0.01 of it, so only an exact half needs the extended arithmetic.
// The table gives m / 100 rounded for every m, or ExactHalf.
constexpr uint16_t ExactHalf = 0xFFFF;

struct GrayTable {
    std::array<uint16_t, 30 * 255 + 59 * 255 + 11 * 255 + 1> of;
    GrayTable()
    {
        for (int m = 0; m < int(of.size()); ++m) {
            const int q = m / 100;
            const int rest = m - 100 * q;
            of[size_t(m)] = rest == 50 ? ExactHalf : uint16_t(q + (rest > 50));
        }
    }
};

const uint16_t* grayTable()
{
    static const GrayTable table;
    return table.of.data();
}

inline int GrayFast(const uint16_t* grayOf, int r, int g, int b)
{
    const int gray = grayOf[30 * r + 59 * g + 11 * b];
    return gray != ExactHalf ? gray : GrayExact(r, g, b);
}

// The sum of contrast, lightness, darkness and brightness for one channel value after
// posterize or solorize: everything before the noise is added.
int32_t ChannelSum(int32_t c, const ToneEffects& e)
{
    int32_t t = 0, l = 0, d = 0;
    if (e.Contrast != 0) {
        t = Mul32(std::abs(127 - c), e.Contrast) / 255;
        if (c <= 127)
            t = -t;
    }
    if (e.Lightness != 0)
        l = Mul32(255 - c, e.Lightness) / 255;
    if (e.Darkness != 0)
        d = int32_t(0u - uint32_t(Mul32(c, e.Darkness))) / 255;
    return Add32(Add32(Add32(Add32(c, t), l), d), e.Brightness);
}

struct ChainTables {
    int32_t sum[2][256];          // the sum without the noise: [solorized][input byte]
    uint8_t direct[2][256];       // without noise: the clamped, split-lit byte (inverted when folded)
    uint8_t light[256];           // split light k times (and 9 when folded)
    std::vector<uint8_t> noisy;   // with noise: [solorized][noise byte][input byte] -> clamped, split-lit byte
    std::vector<uint8_t> saturated; // [average][channel] -> ClampToByte(((c - a) * (S + 255)) div 255 + a)
    bool foldInvert;
};

void BuildTables(ChainTables& t, const ToneEffects& e, bool withNoise, bool solorize)
{
    const bool onlyPerChannel = !e.GrayScale && e.Saturation == 0;
    t.foldInvert = onlyPerChannel && e.Invert;
    const auto& f = splitLight().f;
    for (int v = 0; v < 256; ++v) {
        int c = v;
        for (int k = 0; k < e.Splitlight; ++k)
            c = f[c];
        t.light[v] = uint8_t(t.foldInvert ? 255 - c : c);
    }
    for (int c = 0; c < 256; ++c) {
        const int stepOne = e.Posterize != 0 ? PosterizeValue(c, e.Posterize) : c;
        t.sum[0][c] = ChannelSum(stepOne, e);
        t.sum[1][c] = ChannelSum(255 - c, e);
        t.direct[0][c] = t.light[ClampToByte(t.sum[0][c])];
        t.direct[1][c] = t.light[ClampToByte(t.sum[1][c])];
    }
    if (withNoise) {
        const int states = solorize ? 2 : 1;
        t.noisy.resize(size_t(states) * 65536);
        for (int s = 0; s < states; ++s)
            for (int n = 0; n < 256; ++n)
                for (int c = 0; c < 256; ++c)
                    t.noisy[size_t(s) * 65536 + n * 256 + c] = t.light[ClampToByte(Add32(n, t.sum[s][c]))];
    }
    if (!e.GrayScale && e.Saturation != 0) {
        const int32_t factor = Add32(e.Saturation, 255);
        t.saturated.resize(65536);
        for (int a = 0; a < 256; ++a)
            for (int c = 0; c < 256; ++c)
                t.saturated[a * 256 + c] = ClampToByte(Add32(Mul32(c - a, factor) / 255, a));
    }
}

enum Mode { PerChannel, Gray, Saturate };

template <bool Noise, bool Solorize, int M, bool Invert>
void ChainRow(const uint8_t* in, const uint8_t* noise, uint8_t* out, int width, const ChainTables& t,
              int solorizeLimit)
{
    const uint8_t* noisy = Noise ? t.noisy.data() : nullptr;
    const uint8_t* saturated = M == Saturate ? t.saturated.data() : nullptr;
    const uint16_t* grayOf = M == Gray ? grayTable() : nullptr;
    for (int x = 0; x < width; ++x) {
        const int b0 = in[3 * x], g0 = in[3 * x + 1], r0 = in[3 * x + 2];
        int s = 0;
        if constexpr (Solorize)
            s = (r0 + g0 + b0) / 3 > solorizeLimit;
        int b, g, r;
        if constexpr (Noise) {
            const uint8_t* table = noisy + s * 65536;
            b = table[noise[3 * x] * 256 + b0];
            g = table[noise[3 * x + 1] * 256 + g0];
            r = table[noise[3 * x + 2] * 256 + r0];
        } else {
            b = t.direct[s][b0];
            g = t.direct[s][g0];
            r = t.direct[s][r0];
        }
        if constexpr (M == Gray) {
            r = g = b = GrayFast(grayOf, r, g, b);
        } else if constexpr (M == Saturate) {
            const uint8_t* table = saturated + ((r + g + b) / 3) * 256;
            r = table[r];
            g = table[g];
            b = table[b];
        }
        if constexpr (Invert) {
            r = 255 - r;
            g = 255 - g;
            b = 255 - b;
        }
        out[3 * x] = uint8_t(b);
        out[3 * x + 1] = uint8_t(g);
        out[3 * x + 2] = uint8_t(r);
    }
}

using RowFunction = void (*)(const uint8_t*, const uint8_t*, uint8_t*, int, const ChainTables&, int);

template <bool Noise, bool Solorize>
RowFunction PickMode(int mode, bool invert)
{
    switch (mode) {
    case Gray:
        return invert ? ChainRow<Noise, Solorize, Gray, true> : ChainRow<Noise, Solorize, Gray, false>;
    case Saturate:
        return invert ? ChainRow<Noise, Solorize, Saturate, true> : ChainRow<Noise, Solorize, Saturate, false>;
    default:
        return ChainRow<Noise, Solorize, PerChannel, false>;
    }
}

} // namespace

int NoiseRandom(int range)
{
    NoiseSeed = NoiseSeed * 134775813u + 1u;
    return int((uint64_t(uint32_t(range)) * NoiseSeed) >> 32);
}

void resetNoiseRandom() { NoiseSeed = 0; }
uint32_t noiseRandomState() { return NoiseSeed; }

void FillNoiseLayer(plat::Bitmap& layer, int n, bool mono)
{
    const uint32_t multiplier = 134775813u;
    const uint32_t range = uint32_t(n);
    const int half = n / 2;
    const int width = layer.width();
    const int height = layer.height();
    // The generator after one row's draws is a*state + c: the rows' starting states
    // follow from that, so the rows can be filled side by side with the same values.
    const int drawsPerRow = mono ? width : 3 * width;
    uint32_t a = 1, c = 0;
    for (int i = 0; i < drawsPerRow; ++i) {
        a *= multiplier;
        c = c * multiplier + 1u;
    }
    std::vector<uint32_t> start(size_t(height) + 1);
    start[0] = NoiseSeed;
    for (int y = 0; y < height; ++y)
        start[y + 1] = a * start[y] + c;
    std::vector<uint8_t*> rows(height);
    for (int y = 0; y < height; ++y)
        rows[y] = layer.scanLine(y);
    ParallelRows(height, int64_t(width) * height, [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            uint32_t state = start[y];
            auto draw = [&] {
                state = state * multiplier + 1u;
                return ClampToByte(int((uint64_t(range) * state) >> 32) - half);
            };
            uint8_t* row = rows[y];
            for (int x = 0; x < width; ++x) {
                if (mono) {
                    const uint8_t v = draw();
                    row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = v;
                } else {
                    row[3 * x + 2] = draw();
                    row[3 * x + 1] = draw();
                    row[3 * x] = draw();
                }
            }
        }
    });
    NoiseSeed = start[height];
}

int PosterizeValue(int c, int p)
{
    return Mul32(int(std::nearbyint(double(c) / double(p))), p);
}

int SplitLightValue(int c) { return splitLight().f[uint8_t(c)]; }

int GrayValue(int r, int g, int b) { return GrayFast(grayTable(), r, g, b); }

void ApplyToneChain(const plat::Bitmap& input, const plat::Bitmap* noise, plat::Bitmap& output,
                    const ToneEffects& effects)
{
    if (input.pixelFormat() != plat::PixelFormat::pf24bit) {
        ApplyToneChain(input.toBitmap24(), noise, output, effects);
        return;
    }
    const int width = input.width();
    const int height = input.height();
    if (output.pixelFormat() != plat::PixelFormat::pf24bit)
        output.setPixelFormat(plat::PixelFormat::pf24bit);
    output.setSize(width, height);
    if (noise && (noise->width() != width || noise->height() != height))
        noise = nullptr;

    const bool solorize = effects.Posterize == 0 && effects.Solorize != 0;
    ChainTables tables;
    BuildTables(tables, effects, noise != nullptr, solorize);
    const int mode = effects.GrayScale ? Gray : effects.Saturation != 0 ? Saturate : PerChannel;
    const bool invert = effects.Invert && !tables.foldInvert;
    RowFunction row;
    if (noise)
        row = solorize ? PickMode<true, true>(mode, invert) : PickMode<true, false>(mode, invert);
    else
        row = solorize ? PickMode<false, true>(mode, invert) : PickMode<false, false>(mode, invert);
    const int solorizeLimit = 255 - effects.Solorize;

    const uint8_t* inBits = input.bits();
    const uint8_t* noiseBits = noise ? noise->bits() : nullptr;
    uint8_t* outBits = output.bits();
    const int inStride = input.bytesPerLine();
    const int noiseStride = noise ? noise->bytesPerLine() : 0;
    const int outStride = output.bytesPerLine();
    ParallelRows(height, int64_t(width) * height, [&](int first, int last) {
        for (int y = first; y < last; ++y)
            row(inBits + size_t(y) * inStride, noiseBits ? noiseBits + size_t(y) * noiseStride : nullptr,
                outBits + size_t(y) * outStride, width, tables, solorizeLimit);
    });
}
