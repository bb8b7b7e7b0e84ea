#pragma once
#include "effects/EffectChain.h"
#include "platform/graphics/Bitmap.h"

// Plain loops that follow the written steps one by one, for comparison with the
// table-driven, vectorised and threaded versions.
namespace ref {

int GrayScale(int r, int g, int b);
int SplitLight(int c);
plat::Bitmap ToneChain(const plat::Bitmap& input, const plat::Bitmap* noise, const ToneEffects& e);
void FillNoise(plat::Bitmap& layer, int n, bool mono);
void SplitBlur(plat::Bitmap& bitmap, int d);
void Emboss(plat::Bitmap& bitmap);
void AntiAlias(plat::Bitmap& bitmap);
void AntiAliasRect(plat::Bitmap& bitmap, int left, int top, int right, int bottom);
// The palette index nearest to a colour by squared distance, ties to the lower index.
int HalftoneNearest(int red, int green, int blue);
void Trace(plat::Bitmap& bitmap, int n);

} // namespace ref
