#pragma once
// The one-at-a-time hash the library's strings, containers and UUIDs share (32-bit,
// wrapping).
//
//   uint32_t h = Feldra::HashText("abc");                         // whole text, finished
//   uint32_t v = Feldra::HashFinish(Feldra::HashBytes(0, &id, 4)); // a 4-byte value

#include <cstddef>
#include <cstdint>

namespace Feldra {

inline constexpr uint32_t HashSeed() { return 0; }

/// One step: t = (h + v) * 1025, then t ^ (t >> 6).
inline constexpr uint32_t HashAdd(uint32_t h, uint32_t v) {
  const uint32_t t = (h + v) * 1025u;
  return t ^ (t >> 6);
}

/// The last mix: t = h * 9, u = t ^ (t >> 11), then u * 32769.
inline constexpr uint32_t HashFinish(uint32_t h) {
  const uint32_t t = h * 9u;
  const uint32_t u = t ^ (t >> 11);
  return u * 32769u;
}

/// The NUL-terminated text's bytes, each taken as a signed 8-bit value, then finished.
/// A null text hashes as the empty one.
uint32_t HashText(const char* text);

/// Each of the `count` bytes taken as unsigned, from `seed`; not finished.
uint32_t HashBytes(uint32_t seed, const void* data, size_t count);

}  // namespace Feldra
