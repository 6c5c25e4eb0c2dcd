#pragma once
// Argument and result words of native calls as tests write and read them.

#include <cstdint>
#include <cstring>

namespace test {

inline uint32_t FloatWord(float value) {
  uint32_t word = 0;
  memcpy(&word, &value, sizeof word);
  return word;
}

inline float WordFloat(uint32_t word) {
  float value = 0;
  memcpy(&value, &word, sizeof value);
  return value;
}

}  // namespace test
