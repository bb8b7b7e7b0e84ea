#pragma once
// The preview slots' geometry, shared by the layout and the strip.

namespace Unit1Slots {
constexpr int SlotLeft = 8;
constexpr int SlotSize = 145;
constexpr int SlotPitch = 153;
// The main window has room for at most this many slots.
constexpr int SlotTable = 10;

inline int slotTop(int k) { return 8 + SlotPitch * (k - 1); }
}
