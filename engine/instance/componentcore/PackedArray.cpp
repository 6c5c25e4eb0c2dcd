#include "engine/instance/componentcore/PackedArray.h"

#include <cstring>

namespace zyn {

namespace {
// The top four bits of a serial key's high word: XOR 0xF0000000, then OR 0xD0000000.
constexpr uint32_t kSerialFlipBits = 0xF0000000;
constexpr uint32_t kSerialSetBits = 0xD0000000;
}  // namespace

void CopyArrayName(char (&field)[kComponentNameBytes], const char* name) {
  // Zero-filled past the name, so no stale bytes follow it.
  std::memset(field, 0, kComponentNameBytes);
  std::memcpy(field, name, strnlen(name, kComponentNameBytes - 1));
}

void ZeroFillSlot(void* storage, size_t bytes) { std::memset(storage, 0, bytes); }

uint32_t DrawSerialKeyHigh(Random& stream) { return (stream.Next() ^ kSerialFlipBits) | kSerialSetBits; }

}  // namespace zyn
