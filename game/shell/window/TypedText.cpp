/*
 * Queues typed characters in a fixed ring and applies them one at a time to a UTF-8 buffer. The
 * ring is a start index and a count, shared by push, pop and clear without a lock. The edit uses
 * none of that state and checks that the result fits before it writes.
 */
#include "game/shell/window/TypedText.h"

#include <cstring>

namespace zyn {
namespace {
// Main thread only: filled by the window message handling, read by the menus.
char16_t g_ring[kTypedRingSize];
uint32_t g_head = 0;
uint32_t g_count = 0;

constexpr char16_t kBackspace = 8;
constexpr char16_t kLineFeed = 10;
constexpr char16_t kReturn = 13;

size_t CountCharacters(const char* text, size_t bytes) {
  size_t count = 0;
  // Continuation bytes have the form 10xxxxxx, so counting the other bytes counts characters.
  for (size_t i = 0; i < bytes; ++i) count += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
  return count;
}

// UTF-8 of one UTF-16 unit (a lone surrogate becomes U+FFFD).
size_t EncodeUtf8(char16_t unit, char* out) {
  uint32_t code = unit;
  if (code >= 0xD800 && code <= 0xDFFF) code = 0xFFFD;
  if (code < 0x80) {
    out[0] = static_cast<char>(code);
    return 1;
  }
  if (code < 0x800) {
    out[0] = static_cast<char>(0xC0 | (code >> 6));
    out[1] = static_cast<char>(0x80 | (code & 0x3F));
    return 2;
  }
  out[0] = static_cast<char>(0xE0 | (code >> 12));
  out[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
  out[2] = static_cast<char>(0x80 | (code & 0x3F));
  return 3;
}
}  // namespace

void PushTypedCharacter(char16_t character, uint32_t repeat) {
  // Only the low four bits count, so a repeat of 16 stores nothing; a full ring drops the new
  // characters and keeps the old.
  for (uint32_t i = 0; i < (repeat & 0xF) && g_count < kTypedRingSize; ++i) {
    // With head 126 and three waiting, the next slot is 129 % 128 = 1.
    g_ring[(g_head + g_count) % kTypedRingSize] = character;
    ++g_count;
  }
}

char16_t PopTypedCharacter() {
  if (g_count == 0) return 0;
  const char16_t character = g_ring[g_head];
  g_head = (g_head + 1) % kTypedRingSize;
  --g_count;
  return character;
}

void ClearTypedCharacters() {
  g_head = 0;
  g_count = 0;
}

bool ApplyTypedCharacter(char16_t character, char* text, size_t capacity, size_t limit) {
  if (text == nullptr || capacity == 0) return false;
  if (character == kLineFeed || character == kReturn) return true;
  if (character < 32 && character != kBackspace) return false;
  // Stopping at capacity - 1 bounds the scan when no terminator is found and leaves room to write
  // one.
  const size_t length = strnlen(text, capacity - 1);
  if (character == kBackspace) {
    // Steps back over continuation bytes, then the lead byte: for C3 A9 both go. Empty text stays
    // empty and still returns true.
    size_t end = length;
    while (end > 0 && (static_cast<unsigned char>(text[end - 1]) & 0xC0) == 0x80) --end;
    if (end > 0) --end;
    text[end] = '\0';
    return true;
  }
  char encoded[4];
  const size_t added = EncodeUtf8(character, encoded);
  if (length + added + 1 > capacity) return false;
  if (limit != 0 && CountCharacters(text, length) + 1 > limit) return false;
  memcpy(text + length, encoded, added);
  text[length + added] = '\0';
  return true;
}

}  // namespace zyn
