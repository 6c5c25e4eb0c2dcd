#pragma once
// Little-endian words at any byte offset of loaded data, without alignment assumptions (the
// build targets little-endian x86-64 only).
//
//   const uint32_t count = zyn::LoadU32(file, 8);

#include <cstdint>
#include <cstring>

namespace zyn {

inline uint32_t LoadU32(const void* base, uint64_t offset = 0) {
  uint32_t value;
  std::memcpy(&value, static_cast<const uint8_t*>(base) + offset, sizeof(value));
  return value;
}

inline float LoadF32(const void* base, uint64_t offset = 0) {
  float value;
  std::memcpy(&value, static_cast<const uint8_t*>(base) + offset, sizeof(value));
  return value;
}

}  // namespace zyn
