// The tone effects chain over 24-bit rows: brightness, contrast, saturation, gray, split light, posterize, solorize, noise.
#pragma once
#include <cstdint>

namespace plat {
class Bitmap;
}

// The tone effect values the per-pixel chain reads (0 or false means off).
struct ToneEffects {
    int Posterize = 0;
    int Solorize = 0;
    int Contrast = 0;
    int Lightness = 0;
    int Darkness = 0;
    int Brightness = 0;
    int Splitlight = 0;
    bool GrayScale = false;
    int Saturation = 0;
    bool Invert = false;
};

inline uint8_t ClampToByte(int v) { return v < 0 ? 0 : v > 255 ? 255 : uint8_t(v); }
inline int IntMin(int a, int b) { return a < b ? a : b; }
inline int IntMax(int a, int b) { return a > b ? a : b; }

// 32-bit signed arithmetic that wraps instead of overflowing.
inline int32_t Add32(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
inline int32_t Mul32(int32_t a, int32_t b) { return int32_t(uint32_t(a) * uint32_t(b)); }

// The noise generator: one for the whole process, state 0 at start.
// Returns a number from 0 to range - 1.
int NoiseRandom(int range);
void resetNoiseRandom();
uint32_t noiseRandomState();

// Fills a 24-bit layer row by row from the top, each row from the left, with
// ClampToByte(NoiseRandom(n) - n div 2): three draws per pixel (red, green, blue)
// for colour noise, one draw written to all three channels for mono noise.
void FillNoiseLayer(plat::Bitmap& layer, int n, bool mono);

// Single steps of the chain, exact to the bit.
int PosterizeValue(int c, int p);  // (c / p to the nearest, ties to even) * p
int SplitLightValue(int c);        // sin(c / 255 * pi / 2) * 255 in extended precision
int GrayValue(int r, int g, int b); // 0.3 R + 0.59 G + 0.11 B in extended precision, rounded

// Whether the chain may use the processor's vector instructions where it has them
// (tests switch it off to check the plain loops too).
bool& toneChainUsesVectors();

// Runs the chain over every pixel of the 24-bit input, with the noise of the 24-bit
// layer of the same size (or none), and writes the result into output (made 24-bit
// and of the input's size when it is not).
void ApplyToneChain(const plat::Bitmap& input, const plat::Bitmap* noise, plat::Bitmap& output,
                    const ToneEffects& effects);
