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

/// A planner area record's header words, then the word that gives its body's length in bytes.
inline constexpr size_t kAreaRecordHeaderWords = 6;
inline constexpr size_t kAreaRecordLengthWord = kAreaRecordHeaderWords;
/// A body item whose first word has this bit is that one word; others are three words.
inline constexpr uint32_t kAreaRecordShortItem = 1u << 31;
inline constexpr size_t kAreaRecordLongItemWords = 3;

/// Converts a planner area record in place: its header words and its length word at
/// `record`, then the items of the body it refers to, `body`, for the converted length. An
/// item that would reach past that length ends the walk unconverted.
inline void SwapAreaRecord(void* record, void* body) {
  SwapWords(record, kAreaRecordHeaderWords + 1);
  const uint32_t length = LoadWord(static_cast<uint8_t*>(record) + kAreaRecordLengthWord * sizeof(uint32_t), false);
  auto* bytes = static_cast<uint8_t*>(body);
  size_t at = 0;
  while (length - at >= sizeof(uint32_t)) {
    const uint32_t first = LoadWord(bytes + at, true);
    const size_t words = (first & kAreaRecordShortItem) != 0 ? 1 : kAreaRecordLongItemWords;
    if (length - at < words * sizeof(uint32_t)) break;
    SwapWords(bytes + at, words);
    at += words * sizeof(uint32_t);
  }
}

}  // namespace bfx
