// The geometric effects over 24-bit rows: pixelate, split blur, gaussian blur, anti-aliasing, tracing, emboss.
#pragma once
#include "platform/graphics/Bitmap.h"

#include <array>
#include <cstdint>

// In-place filters on 24-bit bitmaps; each keeps the loop order and the
// read-before/after-write order that defines its result.

// Each channel := ((255 - the pixel three to the right in the row below) + channel) shr 1,
// the last three columns using the pixel straight below; the last row uses the row above.
void EmbossBitmap(plat::Bitmap& bitmap);
// Every pixel takes the colour of the top-left pixel of its n by n block.
void PixelateBitmap(plat::Bitmap& bitmap, int n);
// One pass averaging the four samples at distance d; d = 0 returns at once.
void SplitBlurBitmap(plat::Bitmap& bitmap, int d);
// The same as SplitBlurBitmap run the given number of times.
void SplitBlurPasses(plat::Bitmap& bitmap, int d, int passes);
// One pass averaging the four neighbours over the rectangle (inclusive, clipped to
// leave the outermost rows and columns alone).
void AntiAliasRect(plat::Bitmap& bitmap, int left, int top, int right, int bottom);
// The same as AntiAliasRect run the given number of times over the rectangle.
void AntiAliasPasses(plat::Bitmap& bitmap, int left, int top, int right, int bottom, int passes);
// Blackens the colour edges of the picture's halftone copy, n passes.
void TraceBitmap(plat::Bitmap& bitmap, int n);
// Fills the whole target with a bilinear resample of the whole source (15-bit fixed point).
void ResampleBitmap(const plat::Bitmap& source, plat::Bitmap& target);
// Draws the tile unscaled at every multiple of its size, cut off at the picture's edges.
void TileBitmap(plat::Bitmap& bitmap, const plat::Bitmap& tile);

// The tracing palette: 8 levels of red, 8 of green, 4 of blue (index = r * 32 + g * 4 + b).
const std::array<plat::PaletteEntry, 256>& HalftonePalette();
// The nearest palette entry by squared distance, the lowest index on a tie.
uint8_t HalftoneIndex(uint8_t red, uint8_t green, uint8_t blue);
