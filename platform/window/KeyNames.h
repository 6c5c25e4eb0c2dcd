#pragma once
// Display names of keyboard keys, as the layout in use labels them.

#include <cstddef>
#include <cstdint>

namespace platform {

/// Writes the UTF-8 name of a key into `out` (zero-terminated); false when the key has
/// none. `request` carries the set-1 scan code in bits 16..22 and the extended-key flag
/// in bit 24 (scan 0x45 with the flag is Num Lock, without it Pause).
bool GetKeyNameText(uint32_t request, char* out, size_t capacity);

}  // namespace platform
