/*
 * Fills a 24-bit bitmap with slow colour ramps and waves plus a small pseudo-random offset per
 * pixel, fully determined by the size and the seed.
 */
#pragma once
// Photograph-like content for the benchmarks: smooth gradients with fine texture.
#include "platform/graphics/Bitmap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

inline plat::Bitmap photograph(int width, int height, uint32_t seed)
{
    plat::Bitmap b(width, height, plat::PixelFormat::pf24bit);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = b.scanLine(y);
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            // The top four bits give 0 to 15, so grain is -8 to 7, shared by the pixel's three
            // channels; a sum such as 250 + 7 = 257 is clamped to 255.
            const int grain = int(seed >> 28) - 8;
            const double wave = 40 * std::sin(x / 90.0) * std::cos(y / 70.0);
            row[3 * x] = uint8_t(std::clamp(int(x * 200 / width + wave) + grain, 0, 255));
            row[3 * x + 1] = uint8_t(std::clamp(int(y * 220 / height - wave) + grain, 0, 255));
            row[3 * x + 2] = uint8_t(std::clamp(int((x + y) * 255 / (width + height)) + grain, 0, 255));
        }
    }
    return b;
}
