#pragma once
// Little-endian words at byte offsets of save entries and buffers, without alignment
// assumptions (the build targets little-endian x86-64 only).

#include <cstdint>
#include <cstring>

namespace zyn {

inline uint32_t LoadSaveU32(const uint8_t* bytes, uint32_t offset) {
  uint32_t value;
  memcpy(&value, bytes + offset, sizeof(value));
  return value;
}

inline void StoreSaveU32(uint8_t* bytes, uint32_t offset, uint32_t value) {
  memcpy(bytes + offset, &value, sizeof(value));
}

inline uint16_t LoadSaveU16(const uint8_t* bytes, uint32_t offset) {
  uint16_t value;
  memcpy(&value, bytes + offset, sizeof(value));
  return value;
}

inline void StoreSaveU16(uint8_t* bytes, uint32_t offset, uint16_t value) {
  memcpy(bytes + offset, &value, sizeof(value));
}

}  // namespace zyn
