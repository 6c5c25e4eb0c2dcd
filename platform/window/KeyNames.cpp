#include "platform/window/KeyNames.h"

#include <SDL2/SDL_keyboard.h>

#include <cstring>

#include "platform/window/ScanCodes.h"

namespace platform {

bool GetKeyNameText(uint32_t request, char* out, size_t capacity) {
  if (capacity == 0) return false;
  const uint8_t scan = uint8_t((request >> 16) & 0x7F);
  const bool extended = (request >> 24) & 1;
  // Num Lock is named with the extended flag although its key index has no E0 bit,
  // and Pause (E0 0x45 here) without it.
  uint8_t keyIndex = uint8_t(scan | (extended ? 0x80 : 0));
  if (scan == 0x45) keyIndex = extended ? 0x45 : 0xC5;
  const int scancode = SdlScancodeFromKeyIndex(keyIndex);
  if (scancode == 0) return false;
  const char* name = SDL_GetScancodeName(SDL_Scancode(scancode));
  if (name == nullptr || name[0] == 0) return false;
  const size_t length = std::strlen(name);
  if (length >= capacity) return false;
  std::memcpy(out, name, length + 1);
  return true;
}

}  // namespace platform
