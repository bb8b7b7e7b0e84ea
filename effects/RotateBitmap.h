// The quarter turn of a picture: pixel code over 24-bit rows, no widgets.
#pragma once
#include "platform/graphics/Bitmap.h"
#include "platform/system/Colors.h"

// Turns Bitmap in place by a quarter turn: Angle 90 clockwise, 270 counter-clockwise.
// The bitmap is converted to 24 bits per pixel first and stays 24-bit; a W x H picture
// becomes H x W. Every result pixel comes from the picture, so BackColor never shows.
// Any other angle raises std::invalid_argument and leaves the bitmap as it was.
void RotateBitmap(plat::Bitmap& Bitmap, plat::TColor BackColor, double Angle);

// The same quarter turn as a new bitmap, the source left as it is (a picture of another
// depth is turned from a 24-bit copy).
plat::Bitmap RotatedBitmap(const plat::Bitmap& Source, double Angle);
