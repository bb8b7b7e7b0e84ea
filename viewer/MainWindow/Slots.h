// The preview slots' geometry, shared by the layout and the strip.
#pragma once

namespace MainWindowSlots {
constexpr int SlotLeft = 8;
constexpr int SlotSize = 145;
constexpr int SlotPitch = 153;
// The main window has room for at most this many slots.
constexpr int SlotTable = 10;
// The smallest main window (400 high, 270 of it for the strip) has room for this many; a
// window made smaller from outside keeps them, so slot 1 always exists.
constexpr int MinSlotCount = (400 - 130) / 130;

inline int slotTop(int k) { return 8 + SlotPitch * (k - 1); }
}
