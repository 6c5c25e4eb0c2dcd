#pragma once
// Between the window system's key numbering and set-1 scan codes.

#include <cstdint>

#include "platform/window/RawInput.h"

namespace platform {

/// Key index of an SDL scancode: set-1 make code in bits 0..6, E0 prefix as bit 7; 0 unknown.
uint8_t KeyIndexFromSdlScancode(int scancode);
/// SDL scancode of a key index; 0 (unknown) when it has none.
int SdlScancodeFromKeyIndex(uint8_t keyIndex);
/// A layout-independent virtual-key code for a key index (kVirtualNone when it has none).
uint16_t VirtualKeyFromKeyIndex(uint8_t keyIndex);
/// Key index of a key by its layout-independent name ("W", "Space", "Left Shift"; any
/// case); 0 when no key has that name.
uint8_t KeyIndexFromKeyName(const char* name);
/// The raw keyboard record of a key index going down, or up with `released`.
RawInputRecord MakeKeyboardRecord(uint8_t keyIndex, bool released);

}  // namespace platform
