#pragma once
// Appends little-endian words to a byte stream, as every stored format of the engine keeps them.

#include <cstdint>
#include <cstring>
#include <vector>

namespace packer {

inline void Put16(std::vector<uint8_t>& out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

inline void Put32(std::vector<uint8_t>& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

inline void PutFloat(std::vector<uint8_t>& out, float value) {
  uint32_t word;
  memcpy(&word, &value, sizeof word);
  Put32(out, word);
}

inline void Put64(std::vector<uint8_t>& out, uint64_t value) {
  Put32(out, static_cast<uint32_t>(value));
  Put32(out, static_cast<uint32_t>(value >> 32));
}

}  // namespace packer
