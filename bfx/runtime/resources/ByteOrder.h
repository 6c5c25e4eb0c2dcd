#pragma once
// Reading and converting 32-bit words of navigation data whose byte order may be the
// opposite of the machine's. Words are reached through byte addresses, so a word need not
// lie on a 4-byte boundary.
//
//   uint32_t size = bfx::LoadWord(&chunk->size, swapped);   // reads, changes nothing
//   bfx::SwapWords(record, 6);                              // converts in place

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace bfx {

/// The word with its four bytes reversed.
constexpr uint32_t ByteSwapped(uint32_t word) {
  return (word >> 24) | ((word >> 8) & 0x0000FF00u) | ((word << 8) & 0x00FF0000u) | (word << 24);
}

/// The word at `at`, byte-swapped when `swapped`.
inline uint32_t LoadWord(const void* at, bool swapped) {
  uint32_t word;
  std::memcpy(&word, at, sizeof(word));
  return swapped ? ByteSwapped(word) : word;
}

/// Writes `word` at `at`.
inline void StoreWord(void* at, uint32_t word) { std::memcpy(at, &word, sizeof(word)); }

/// Reverses the four bytes of the word at `at` in place.
inline void SwapWord(void* at) { StoreWord(at, ByteSwapped(LoadWord(at, false))); }

/// Reverses each of `count` consecutive words from `at` in place.
inline void SwapWords(void* at, size_t count) {
  auto* bytes = static_cast<uint8_t*>(at);
  for (size_t i = 0; i < count; ++i) SwapWord(bytes + i * sizeof(uint32_t));
}

}  // namespace bfx
