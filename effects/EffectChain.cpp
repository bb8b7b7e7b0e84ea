// The tone effects chain: plain pixel functions over 24-bit rows.
#include "effects/EffectChain.h"
#include "effects/ParallelRows.h"
#include "platform/graphics/Bitmap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// Runs an image's tone effects pixel by pixel, on blue, green, red bytes. Each channel is
// solorized or posterized, takes the tone sum and the noise, is clamped and split-lit; then
// grayscale or saturation mixes the channels, and inversion comes last. ApplyToneChain first tries
// the AVX2 loop, which works this out in 16-bit lanes, and otherwise builds lookup tables for a
// row function specialised by template. Both paths hand row ranges to ParallelRows and share only
// data that is read during the loop. The noise generator keeps its state in NoiseSeed, so
// successive noise layers depend on the order in which they are filled.
uint32_t NoiseSeed = 0;

const long double PiExtended = 3.14159265358979323846264338327950288L;

// A quarter sine wave over the byte range: 0 and 255 stay where they are and the middle is lifted.
// For c = 128 the sine is about 0.709, which gives 180.87 and is stored as 181.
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
    // The products and their order of addition decide on which side of an exact half the sum
    // falls, so regrouping the terms or using double could change the rounded gray.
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
    // One entry for each m from 0 to 25500, the weighted sum of three channels at 255. Rounded
    // grays end at 255, so they can't be mistaken for ExactHalf.
    std::array<uint16_t, 30 * 255 + 59 * 255 + 11 * 255 + 1> of;
    GrayTable()
    {
        for (int m = 0; m < int(of.size()); ++m) {
            const int q = m / 100;
            const int rest = m - 100 * q;
            // m = 1810 leaves a rest of 10 and stores 18; m = 1860 leaves 60 and stores 19; m =
            // 150 leaves 50 and is marked for GrayExact.
            of[size_t(m)] = rest == 50 ? ExactHalf : uint16_t(q + (rest > 50));
        }
    }
};

const uint16_t* grayTable()
{
    // Built on the first call. Row workers may get here at the same time, and C++ initialises a
    // local static once even then.
    static const GrayTable table;
    return table.of.data();
}

// The channels must be 0 to 255, as they form the table index without a check. For r = 10, g = 20,
// b = 30 the index is 300 + 1180 + 330 = 1810 and the gray is 18.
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
        // Contrast pushes values away from 127. With c = 100 and Contrast = 51 the term is 27 * 51
        // / 255 = 5 after truncation, then negated, so the channel drops to 95. The division comes
        // before the sign, so both sides truncate toward zero.
        t = Mul32(std::abs(127 - c), e.Contrast) / 255;
        if (c <= 127)
            t = -t;
    }
    // Lightness adds a share of the distance to white: c = 55 with Lightness = 51 gains 200 * 51 /
    // 255 = 40.
    if (e.Lightness != 0)
        l = Mul32(255 - c, e.Lightness) / 255;
    // The product is negated in unsigned arithmetic, which has no overflow even for the smallest
    // int32_t. The cast back comes before the division, so that this divides a signed value and
    // truncates toward zero: c = 200 with Darkness = 51 gives -40.
    if (e.Darkness != 0)
        d = int32_t(0u - uint32_t(Mul32(c, e.Darkness))) / 255;
    // The result is not clamped here, because noise still has to be added to the full sum.
    // Clamping first would lose the part below 0 or above 255 that the noise could bring back into
    // range.
    return Add32(Add32(Add32(Add32(c, t), l), d), e.Brightness);
}

// Lookup tables for one set of effects, filled by BuildTables before the rows start and only read
// by them. The two vectors stay empty when their effect is off, and ChainRow variants without that
// effect don't index them.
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
    // Inversion can be folded into the last per-channel table only when no later step mixes the
    // channels. With grayscale or saturation it has to wait until after the mixing, so ChainRow
    // does it there.
    t.foldInvert = onlyPerChannel && e.Invert;
    const auto& f = splitLight().f;
    for (int v = 0; v < 256; ++v) {
        int c = v;
        // Split light is applied to its own output, Splitlight times; a count of zero or less
        // leaves the value unchanged.
        for (int k = 0; k < e.Splitlight; ++k)
            c = f[c];
        t.light[v] = uint8_t(t.foldInvert ? 255 - c : c);
    }
    for (int c = 0; c < 256; ++c) {
        const int stepOne = e.Posterize != 0 ? PosterizeValue(c, e.Posterize) : c;
        t.sum[0][c] = ChannelSum(stepOne, e);
        // The solorized column starts from the inverted byte and skips posterize, since
        // ApplyToneChain turns solorize on only when Posterize is zero.
        t.sum[1][c] = ChannelSum(255 - c, e);
        t.direct[0][c] = t.light[ClampToByte(t.sum[0][c])];
        t.direct[1][c] = t.light[ClampToByte(t.sum[1][c])];
    }
    if (withNoise) {
        const int states = solorize ? 2 : 1;
        // One 64 KB plane per solorize state. The second plane is built only when rows can select
        // it, so the flag passed here must agree with the Solorize variant picked for the rows.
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

// Handles one row; the template flags remove the tests for unused effects from the pixel loop. The
// noise pointer may be null when Noise is false, as it is then not read.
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
        // The average is taken from the untouched input bytes, before tone and noise, and selects
        // one state for all three channels. With a limit of 200, an average of 201 inverts the
        // pixel and 200 does not.
        if constexpr (Solorize)
            s = (r0 + g0 + b0) / 3 > solorizeLimit;
        int b, g, r;
        if constexpr (Noise) {
            // The noise byte picks a run of 256 entries and the input byte the entry in it. Each
            // channel uses the noise byte at its own position, so a noise layer must have the same
            // blue, green, red layout.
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
            // The average here is that of the toned channels. It is computed once before r, g and
            // b are overwritten, so all three use the same 256 entries.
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
        // PerChannel has no inverting variant: in this mode BuildTables has already folded the
        // inversion into the light table, and a second one would cancel it.
        return ChainRow<Noise, Solorize, PerChannel, false>;
    }
}


// The chain over 16 pixels at a time in 16-bit lanes, for the cases without noise,
// posterize or split light: every step is a sum of terms trunc(v * F / 255), which is
// exact in 16 bits while the effect values keep all sums below 32768.
#if defined(__x86_64__)
#define LUMERAMA_VECTORS 1
// Lets these functions use AVX2 while the rest of the file is built for the baseline processor.
// They may run only after the processor check in PrepareVectorChain.
#define AVX2_FUNCTION __attribute__((target("avx2")))
#define AVX2_INLINE __attribute__((target("avx2"), always_inline)) inline

// trunc(v * F / 255) for v in [-255, 255]: with |F| = 255 k + r it is v k plus the
// truncated v r / 255 (both with the sign of v), and |v| r fits 16 bits unsigned.
struct Div255Term {
    // Example with F = -300: negative, k = 1, r = 45. For v = 100 the parts are 100 * 1 and 4500 /
    // 255 = 17, together -117, the same as -30000 / 255 truncated.
    bool negative = false;
    int k = 0;
    int r = 0;
};

Div255Term MakeTerm(int64_t f)
{
    Div255Term t;
    t.negative = f < 0;
    const int64_t a = f < 0 ? -f : f;
    t.k = int(a / 255);
    t.r = int(a % 255);
    return t;
}

// Which of the tone terms the vector loop adds: none, contrast and brightness, or all.
enum ToneTerms { NoTone, ContrastOnly, AllTerms };

struct VectorChain {
    Div255Term contrast, lightness, darkness, saturation;
    int brightness = 0;
    int terms = NoTone;
    bool solorize = false;
    int solorizeLimit = 255;
    int mode = PerChannel;
    bool invert = false;
};

// Takes 64 bits so that an effect value at the edge of int32_t can be negated without overflow.
int64_t Magnitude(int64_t v) { return v < 0 ? -v : v; }

// Fills v and says yes when the vector loop gives the chain's result for these effects.
bool PrepareVectorChain(VectorChain& v, const ToneEffects& e, bool withNoise)
{
    // Noise, posterize and split light exist only in the table path, so any of them sends the
    // image there, as does a processor without AVX2.
    if (!toneChainUsesVectors() || withNoise || e.Posterize != 0 || e.Splitlight > 0 ||
        !__builtin_cpu_supports("avx2"))
        return false;
    const int64_t c = e.Contrast, l = e.Lightness, d = e.Darkness, b = e.Brightness;
    // The largest magnitude the channel sum reaches: the value, each term, the brightness.
    const int64_t bound = 255 + (128 * Magnitude(c)) / 255 + Magnitude(l) + Magnitude(d) + Magnitude(b);
    // The bound adds up magnitudes, so it covers partial sums in any order as well as the final
    // one. Beyond it, 16-bit lanes would wrap where the table path still gets the right value.
    if (bound > 32767)
        return false;
    v.contrast = MakeTerm(c);
    v.lightness = MakeTerm(l);
    v.darkness = MakeTerm(-d);
    v.brightness = int(b);
    // Picks the cheapest loop that covers the effects. An unused term inside the chosen set has k
    // = r = 0 and adds nothing.
    v.terms = l != 0 || d != 0 ? AllTerms : c != 0 || b != 0 ? ContrastOnly : NoTone;
    v.solorize = e.Solorize != 0;
    // Averages lie in 0 to 255, so limits below -1 act like -1 (all pixels flip) and those above
    // 255 like 255 (none flips). Clamping keeps the comparison's outcome and makes the limit fit a
    // lane: Solorize = 300 gives -45, stored as -1.
    v.solorizeLimit = int(std::clamp<int64_t>(255 - int64_t(e.Solorize), -1, 255));
    v.mode = e.GrayScale ? Gray : e.Saturation != 0 ? Saturate : PerChannel;
    if (v.mode == Saturate) {
        const int64_t factor = int64_t(e.Saturation) + 255;
        // |q| <= |factor| and a <= 255 must stay below 32768 together.
        if (Magnitude(factor) >= 255 * 127)
            return false;
        v.saturation = MakeTerm(factor);
    }
    v.invert = e.Invert;
    return true;
}

// Byte shuffles between 24-bit pixels and 16-bit lanes. A 128-bit half holds eight
// pixels: their bytes 0..15 come from one load and 8..23 from another.
struct ShuffleMasks {
    alignas(32) int8_t fromLow[3][32];  // channel from bytes 0..15 into the lanes
    alignas(32) int8_t fromHigh[3][32]; // channel from bytes 8..23 into the lanes
    alignas(32) int8_t toLow[2][32];    // output bytes 0..15 from [blue, green] and [red, red] bytes
    alignas(32) int8_t toHigh[2][32];   // output bytes 8..23 likewise
    ShuffleMasks()
    {
        for (int half = 0; half < 2; ++half)
            for (int ch = 0; ch < 3; ++ch)
                for (int j = 0; j < 8; ++j) {
                    const int at = 16 * half + 2 * j;
                    const int byte = 3 * j + ch;
                    // Byte 16, the green of pixel 5, lies outside the first load and is found at
                    // index 8 of the second.
                    fromLow[ch][at] = int8_t(byte < 16 ? byte : -128);
                    fromHigh[ch][at] = int8_t(byte < 16 ? -128 : byte - 8);
                    // A zero upper byte widens each channel byte to a 16-bit lane without a sign.
                    fromLow[ch][at + 1] = fromHigh[ch][at + 1] = -128;
                }
        for (int half = 0; half < 2; ++half)
            for (int o = 0; o < 16; ++o)
                for (int part = 0; part < 2; ++part) {
                    const int byte = o + 8 * part;
                    const int j = byte / 3, ch = byte % 3;
                    int8_t(&to)[2][32] = part == 0 ? toLow : toHigh;
                    // After packing, each half holds eight blues followed by eight greens. Output
                    // byte 10 is the green of pixel 3 and comes from index 8 + 3 = 11; red bytes
                    // come from the second mask.
                    to[0][16 * half + o] = int8_t(ch < 2 ? 8 * ch + j : -128);
                    to[1][16 * half + o] = int8_t(ch == 2 ? j : -128);
                }
    }
};

const ShuffleMasks& shuffleMasks()
{
    static const ShuffleMasks masks;
    return masks;
}

struct TermLanes {
    __m256i sign, r, k;
};

struct ChainLanes {
    TermLanes contrast, lightness, darkness, saturation;
    __m256i brightness, solorizeLimit;
    __m256i fromLow[3], fromHigh[3], toLow[2], toHigh[2];
};

AVX2_FUNCTION TermLanes LanesOf(const Div255Term& t)
{
    return {_mm256_set1_epi16(t.negative ? -1 : 1), _mm256_set1_epi16(int16_t(t.r)), _mm256_set1_epi16(int16_t(t.k))};
}

AVX2_INLINE __m256i Load(const int8_t* p) { return _mm256_load_si256(reinterpret_cast<const __m256i*>(p)); }

AVX2_INLINE __m256i Term(__m256i v, const TermLanes& t)
{
    // Moving the sign of F onto v leaves a positive factor, so the division runs on magnitudes and
    // the sign returns afterwards. That gives truncation toward zero, as in the integer division
    // of the table path; a plain shift of a negative value would round down.
    v = _mm256_sign_epi16(v, t.sign);
    const __m256i x = _mm256_mullo_epi16(_mm256_abs_epi16(v), t.r);
    // x div 255 = (x * 0x8081) >> 23 for every x below 65536.
    const __m256i q = _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(int16_t(0x8081))), 7);
    return _mm256_add_epi16(_mm256_sign_epi16(q, v), _mm256_mullo_epi16(v, t.k));
}

// Contrast, lightness, darkness and brightness added to a channel.
template <int Terms>
AVX2_INLINE __m256i Tone(__m256i c, const ChainLanes& l)
{
    __m256i s = _mm256_add_epi16(c, l.brightness);
    // No branch on c <= 127 is needed as in ChannelSum: the signed difference c - 127 gives the
    // term its direction.
    s = _mm256_add_epi16(s, Term(_mm256_sub_epi16(c, _mm256_set1_epi16(127)), l.contrast));
    if constexpr (Terms == AllTerms) {
        s = _mm256_add_epi16(s, Term(_mm256_sub_epi16(_mm256_set1_epi16(255), c), l.lightness));
        s = _mm256_add_epi16(s, Term(c, l.darkness));
    }
    return s;
}

AVX2_INLINE __m256i ClampLanes(__m256i v)
{
    return _mm256_min_epi16(_mm256_max_epi16(v, _mm256_setzero_si256()), _mm256_set1_epi16(255));
}

// (a + b + c) div 3 = (sum * 43691) >> 17 for every sum up to 765.
AVX2_INLINE __m256i Average(__m256i a, __m256i b, __m256i c)
{
    const __m256i sum = _mm256_add_epi16(_mm256_add_epi16(a, b), c);
    return _mm256_srli_epi16(_mm256_mulhi_epu16(sum, _mm256_set1_epi16(int16_t(43691))), 1);
}

// Blocks of 16 pixels (48 bytes) from in to out, which may be the same; two blocks go
// side by side so that their steps overlap.
constexpr int Blocks = 2;

template <int M, bool Solorize, int Terms>
AVX2_INLINE void ChainBlocks(const uint8_t* in, uint8_t* out, const VectorChain& v, const ChainLanes& l)
{
    // Both blocks are loaded in full before the first store, which is what allows in and out to be
    // the same buffer.
    __m256i c[Blocks][3];
    for (int n = 0; n < Blocks; ++n) {
        const uint8_t* p = in + 48 * n;
        // The four 16-byte loads of a block start at bytes 0, 8, 24 and 32. Together they cover
        // exactly 48 bytes, so nothing past the block is read.
        const __m256i low = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(p + 24),
                                                reinterpret_cast<const __m128i*>(p));
        const __m256i high = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(p + 32),
                                                 reinterpret_cast<const __m128i*>(p + 8));
        for (int ch = 0; ch < 3; ++ch)
            c[n][ch] = _mm256_or_si256(_mm256_shuffle_epi8(low, l.fromLow[ch]),
                                       _mm256_shuffle_epi8(high, l.fromHigh[ch]));
    }
    if constexpr (Solorize) {
        for (int n = 0; n < Blocks; ++n) {
            // The comparison gives all ones or zero; masked to 255, the XOR turns x into 255 - x
            // in the chosen pixels and leaves the others alone.
            const __m256i flip = _mm256_and_si256(
                _mm256_cmpgt_epi16(Average(c[n][0], c[n][1], c[n][2]), l.solorizeLimit), _mm256_set1_epi16(255));
            for (__m256i& x : c[n])
                x = _mm256_xor_si256(x, flip);
        }
    }
    if constexpr (Terms != NoTone)
        for (int ch = 0; ch < 3; ++ch)
            for (int n = 0; n < Blocks; ++n)
                c[n][ch] = M == PerChannel ? Tone<Terms>(c[n][ch], l) : ClampLanes(Tone<Terms>(c[n][ch], l));
    __m256i half[Blocks];
    __m256i res[Blocks][3];
    if constexpr (M == Gray) {
        for (int n = 0; n < Blocks; ++n) {
            // m = 30 R + 59 G + 11 B; (m + 50) div 100 = ((m + 50) * 41944) >> 22 up to 25550.
            const __m256i m =
                _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(c[n][2], _mm256_set1_epi16(30)),
                                                  _mm256_mullo_epi16(c[n][1], _mm256_set1_epi16(59))),
                                 _mm256_mullo_epi16(c[n][0], _mm256_set1_epi16(11)));
            const __m256i t = _mm256_add_epi16(m, _mm256_set1_epi16(50));
            const __m256i q = _mm256_srli_epi16(_mm256_mulhi_epu16(t, _mm256_set1_epi16(int16_t(41944))), 6);
            // t is a multiple of 100 exactly when m ends in 50. With R = 5 and the others 0, m =
            // 150, t = 200 and q = 2, so the lane is marked and its rounded-up value is replaced
            // after the stores.
            half[n] = _mm256_cmpeq_epi16(_mm256_mullo_epi16(q, _mm256_set1_epi16(100)), t);
            res[n][0] = res[n][1] = res[n][2] = q;
        }
    } else if constexpr (M == Saturate) {
        __m256i a[Blocks];
        for (int n = 0; n < Blocks; ++n)
            a[n] = Average(c[n][0], c[n][1], c[n][2]);
        for (int ch = 0; ch < 3; ++ch)
            for (int n = 0; n < Blocks; ++n)
                res[n][ch] = _mm256_add_epi16(a[n], Term(_mm256_sub_epi16(c[n][ch], a[n]), l.saturation));
    } else {
        for (int n = 0; n < Blocks; ++n)
            for (int ch = 0; ch < 3; ++ch)
                res[n][ch] = c[n][ch];
    }
    for (int n = 0; n < Blocks; ++n) {
        uint8_t* p = out + 48 * n;
        // Saturates signed lanes to bytes, which is also the final clamp for tone and saturation
        // results. It packs within each half, so pixels 0 to 7 and 8 to 15 keep their places.
        const __m256i blueGreen = _mm256_packus_epi16(res[n][0], res[n][1]);
        const __m256i red = _mm256_packus_epi16(res[n][2], res[n][2]);
        __m256i first =
            _mm256_or_si256(_mm256_shuffle_epi8(blueGreen, l.toLow[0]), _mm256_shuffle_epi8(red, l.toLow[1]));
        __m256i second =
            _mm256_or_si256(_mm256_shuffle_epi8(blueGreen, l.toHigh[0]), _mm256_shuffle_epi8(red, l.toHigh[1]));
        // Flipping all bits of a byte is 255 - x. It must follow the saturating pack, or values
        // out of range would be inverted before they are clamped.
        if (v.invert) {
            first = _mm256_xor_si256(first, _mm256_set1_epi8(-1));
            second = _mm256_xor_si256(second, _mm256_set1_epi8(-1));
        }
        // The two stores of each half overlap in eight equal bytes.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 8), _mm256_castsi256_si128(second));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm256_castsi256_si128(first));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 32), _mm256_extracti128_si256(second, 1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 24), _mm256_extracti128_si256(first, 1));
    }
    if constexpr (M == Gray) {
        for (int n = 0; n < Blocks; ++n) {
            // An exact half of m / 100 is rounded as the extended sum falls.
            uint32_t halves = uint32_t(_mm256_movemask_epi8(half[n])) & 0x55555555u;
            if (halves == 0)
                continue;
            // The channels come from the registers and not from the input, which may have been
            // overwritten by the stores and lacks the tone steps anyway.
            alignas(32) int16_t channel[3][16];
            for (int ch = 0; ch < 3; ++ch)
                _mm256_store_si256(reinterpret_cast<__m256i*>(channel[ch]), c[n][ch]);
            while (halves != 0) {
                const int i = __builtin_ctz(halves) / 2;
                halves &= halves - 1;
                int gray = GrayExact(channel[2][i], channel[1][i], channel[0][i]);
                if (v.invert)
                    gray = 255 - gray;
                uint8_t* p = out + 48 * n + 3 * i;
                p[0] = p[1] = p[2] = uint8_t(gray);
            }
        }
    }
}

// Processes rows first up to but not including last. The constants are loaded into registers once
// per range, not once per block.
template <int M, bool Solorize, int Terms>
AVX2_FUNCTION void VectorChainRows(const uint8_t* bits, uint8_t* outBits, int inStride, int outStride, int width,
                                   int first, int last, const VectorChain& v)
{
    const ShuffleMasks& masks = shuffleMasks();
    ChainLanes l;
    l.contrast = LanesOf(v.contrast);
    l.lightness = LanesOf(v.lightness);
    l.darkness = LanesOf(v.darkness);
    l.saturation = LanesOf(v.saturation);
    l.brightness = _mm256_set1_epi16(int16_t(v.brightness));
    l.solorizeLimit = _mm256_set1_epi16(int16_t(v.solorizeLimit));
    for (int ch = 0; ch < 3; ++ch) {
        l.fromLow[ch] = Load(masks.fromLow[ch]);
        l.fromHigh[ch] = Load(masks.fromHigh[ch]);
    }
    for (int i = 0; i < 2; ++i) {
        l.toLow[i] = Load(masks.toLow[i]);
        l.toHigh[i] = Load(masks.toHigh[i]);
    }
    constexpr int Pixels = 16 * Blocks;
    const int whole = width / Pixels;
    // A width of 100 gives 3 whole steps of 32 pixels and a rest of 4.
    const int rest = width - Pixels * whole;
    for (int y = first; y < last; ++y) {
        const uint8_t* in = bits + size_t(y) * inStride;
        uint8_t* out = outBits + size_t(y) * outStride;
        for (int b = 0; b < whole; ++b)
            ChainBlocks<M, Solorize, Terms>(in + 3 * Pixels * b, out + 3 * Pixels * b, v, l);
        if (rest != 0) {
            // The last pixels through whole blocks of their own.
            uint8_t tail[3 * Pixels] = {};
            std::memcpy(tail, in + 3 * Pixels * whole, size_t(3 * rest));
            ChainBlocks<M, Solorize, Terms>(tail, tail, v, l);
            std::memcpy(out + 3 * Pixels * whole, tail, size_t(3 * rest));
        }
    }
}

using VectorRows = void (*)(const uint8_t*, uint8_t*, int, int, int, int, int, const VectorChain&);

template <int M, int Terms>
VectorRows PickVectorRows(bool solorize)
{
    return solorize ? VectorChainRows<M, true, Terms> : VectorChainRows<M, false, Terms>;
}

template <int M>
VectorRows PickVectorRows(bool solorize, int terms)
{
    return terms == AllTerms       ? PickVectorRows<M, AllTerms>(solorize)
           : terms == ContrastOnly ? PickVectorRows<M, ContrastOnly>(solorize)
                                   : PickVectorRows<M, NoTone>(solorize);
}

void RunVectorChain(const uint8_t* inBits, uint8_t* outBits, int inStride, int outStride, int width, int height,
                    const VectorChain& v)
{
    // The variant is chosen once for the image, so the rows run without testing the mode, solorize
    // or tone terms.
    const VectorRows rows = v.mode == Gray       ? PickVectorRows<Gray>(v.solorize, v.terms)
                            : v.mode == Saturate ? PickVectorRows<Saturate>(v.solorize, v.terms)
                                                 : PickVectorRows<PerChannel>(v.solorize, v.terms);
    ParallelRows(height, int64_t(width) * height, [&](int first, int last) {
        rows(inBits, outBits, inStride, outStride, width, first, last, v);
    });
}

#endif
} // namespace

// Advances the generator modulo 2^32 and scales the state to the range by keeping the upper half
// of the product. For a positive range the result is 0 to range - 1; a range of 10 with a state of
// 2^31 gives 5.
int NoiseRandom(int range)
{
    NoiseSeed = NoiseSeed * 134775813u + 1u;
    return int((uint64_t(uint32_t(range)) * NoiseSeed) >> 32);
}

void resetNoiseRandom() { NoiseSeed = 0; }

// Returns a reference, so a caller can assign false to force the table path. PrepareVectorChain
// reads it for each image.
bool& toneChainUsesVectors()
{
    static bool allowed = true;
    return allowed;
}
uint32_t noiseRandomState() { return NoiseSeed; }

// Writes three bytes per pixel, so the layer must have 24-bit rows. It yields the same draws as
// calling NoiseRandom pixel by pixel, and one draw serves all three channels when mono is set.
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
        // Composes one more step into the row's jump. After two draws with multiplier k, a is k *
        // k and c is k + 1, matching k * (k * s + 1) + 1. The unsigned wrap is the generator's own
        // modulus.
        a *= multiplier;
        c = c * multiplier + 1u;
    }
    // Has one entry more than there are rows: the last is the state after the whole layer.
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
                // With n = 20 the draw is 0 to 19 and half is 10, so the value runs from -10 to 9
                // and the negative ones become 0.
                return ClampToByte(int((uint64_t(range) * state) >> 32) - half);
            };
            uint8_t* row = rows[y];
            for (int x = 0; x < width; ++x) {
                if (mono) {
                    const uint8_t v = draw();
                    row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = v;
                } else {
                    // Red is drawn first, then green, then blue, against their order in memory.
                    // Changing this order changes the noise for a given seed.
                    row[3 * x + 2] = draw();
                    row[3 * x + 1] = draw();
                    row[3 * x] = draw();
                }
            }
        }
    });
    // Continues the sequence for the next layer or NoiseRandom call. The workers use only their
    // local state, so this is the one write to the seed; a layer without rows leaves it as it was.
    NoiseSeed = start[height];
}

// Rounds c to the nearest multiple of p, which must not be zero. Ties go to the even multiple in
// the default rounding mode, so with p = 40 both 60 and 100 give 80. The result can exceed 255: c
// = 255 with p = 150 gives 300, which BuildTables clamps after the tone sum.
int PosterizeValue(int c, int p)
{
    return Mul32(int(std::nearbyint(double(c) / double(p))), p);
}

// The cast keeps the low eight bits, so the index stays inside the table for any c.
int SplitLightValue(int c) { return splitLight().f[uint8_t(c)]; }

int GrayValue(int r, int g, int b) { return GrayFast(grayTable(), r, g, b); }

void ApplyToneChain(const plat::Bitmap& input, const plat::Bitmap* noise, plat::Bitmap& output,
                    const ToneEffects& effects)
{
    if (input.pixelFormat() != plat::PixelFormat::pf24bit) {
        // The converted copy is a temporary that lives until the inner call returns, so its pixels
        // stay valid for the whole run.
        ApplyToneChain(input.toBitmap24(), noise, output, effects);
        return;
    }
    const int width = input.width();
    const int height = input.height();
    if (output.pixelFormat() != plat::PixelFormat::pf24bit)
        output.setPixelFormat(plat::PixelFormat::pf24bit);
    output.setSize(width, height);
    // A noise layer of another size is ignored rather than stretched, and the image is then
    // processed as if none had been given. This has to come before the vector check, which depends
    // on whether noise is present.
    if (noise && (noise->width() != width || noise->height() != height))
        noise = nullptr;

    const uint8_t* inBits = input.bits();
    const uint8_t* noiseBits = noise ? noise->bits() : nullptr;
    uint8_t* outBits = output.bits();
    const int inStride = input.bytesPerLine();
    const int noiseStride = noise ? noise->bytesPerLine() : 0;
    const int outStride = output.bytesPerLine();
#ifdef LUMERAMA_VECTORS
    VectorChain vector;
    if (PrepareVectorChain(vector, effects, noise != nullptr)) {
        RunVectorChain(inBits, outBits, inStride, outStride, width, height, vector);
        return;
    }
#endif

    // Posterize takes precedence: when both are set, solorize has no effect.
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
    // The tables and the chosen row function are captured by reference and outlive the loop, whose
    // workers write only to their own output rows.
    ParallelRows(height, int64_t(width) * height, [&](int first, int last) {
        for (int y = first; y < last; ++y)
            row(inBits + size_t(y) * inStride, noiseBits ? noiseBits + size_t(y) * noiseStride : nullptr,
                outBits + size_t(y) * outStride, width, tables, solorizeLimit);
    });
}
