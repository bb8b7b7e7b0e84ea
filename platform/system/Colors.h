#pragma once
#include <QColor>
#include <cstdint>

namespace plat {

// A colour as the program stores it: a signed 32-bit value. A system colour has FF in its
// top byte and the system colour's index in its low byte; any other colour holds red in
// bits 0-7, green in 8-15 and blue in 16-23, top byte 0.
using TColor = int32_t;

constexpr TColor systemColor(int index) { return TColor(0xFF000000u | uint32_t(index)); }

inline constexpr TColor clScrollBar = systemColor(0);
inline constexpr TColor clBackground = systemColor(1);
inline constexpr TColor clActiveCaption = systemColor(2);
inline constexpr TColor clInactiveCaption = systemColor(3);
inline constexpr TColor clMenu = systemColor(4);
inline constexpr TColor clWindow = systemColor(5);       // -16777211
inline constexpr TColor clWindowFrame = systemColor(6);
inline constexpr TColor clMenuText = systemColor(7);
inline constexpr TColor clWindowText = systemColor(8);   // -16777208
inline constexpr TColor clCaptionText = systemColor(9);
inline constexpr TColor clBtnFace = systemColor(15);
inline constexpr TColor clBtnText = systemColor(18);
inline constexpr TColor clHighlight = systemColor(13);
inline constexpr TColor clHighlightText = systemColor(14);

constexpr TColor rgbColor(int red, int green, int blue)
{
    return TColor(uint32_t(red & 255) | (uint32_t(green & 255) << 8) | (uint32_t(blue & 255) << 16));
}

inline constexpr TColor clBlack = rgbColor(0, 0, 0);
inline constexpr TColor clMaroon = rgbColor(128, 0, 0);
inline constexpr TColor clGreen = rgbColor(0, 128, 0);
inline constexpr TColor clOlive = rgbColor(128, 128, 0);
inline constexpr TColor clNavy = rgbColor(0, 0, 128);
inline constexpr TColor clPurple = rgbColor(128, 0, 128);
inline constexpr TColor clTeal = rgbColor(0, 128, 128);
inline constexpr TColor clGray = rgbColor(128, 128, 128);
inline constexpr TColor clSilver = rgbColor(192, 192, 192);
inline constexpr TColor clRed = rgbColor(255, 0, 0);
inline constexpr TColor clLime = rgbColor(0, 255, 0);
inline constexpr TColor clYellow = rgbColor(255, 255, 0);
inline constexpr TColor clBlue = rgbColor(0, 0, 255);
inline constexpr TColor clFuchsia = rgbColor(255, 0, 255);
inline constexpr TColor clAqua = rgbColor(0, 255, 255);
inline constexpr TColor clWhite = rgbColor(255, 255, 255);
inline constexpr TColor clMoneyGreen = rgbColor(192, 220, 192);
inline constexpr TColor clSkyBlue = rgbColor(166, 202, 240);
inline constexpr TColor clCream = rgbColor(255, 251, 240);
inline constexpr TColor clMedGray = rgbColor(160, 160, 164);

// The colour a value stands for on this desktop (system colours from the widget palette).
QColor toQColor(TColor color);
// An RGB colour value (top byte 0) of a QColor.
TColor fromQColor(const QColor& color);

} // namespace plat
