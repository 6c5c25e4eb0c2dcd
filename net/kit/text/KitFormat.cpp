/*
 * Formats printf-style text into a caller's area and ends a cut text on a whole character. A
 * format holding "I64" is first rewritten into a temporary block, which is released once vsnprintf
 * has run. The answer stays the full length even after a cut, so a caller detects one by comparing
 * the answer with the capacity.
 */
#include "net/kit/text/KitFormat.h"

#include <cstdio>
#include <cstring>

#include "net/kit/memory/MemoryManager.h"

namespace Corvane {

namespace {

// The format with "I64" length modifiers spelled as the C library knows them; null when
// the format needs no change or no block could be had.
char* TranslateWideModifiers(const char* format) {
  if (std::strstr(format, "I64") == nullptr) return nullptr;
  const size_t length = std::strlen(format);
  // "I64" shrinks to "ll", so the result never outgrows the format: "%I64u" becomes "%llu".
  auto* out = static_cast<char*>(MemoryManager::Allocate(MemoryManager::GetDefault(), length + 1));
  if (out == nullptr) return nullptr;
  size_t o = 0;
  for (size_t i = 0; i < length;) {
    out[o++] = format[i];
    if (format[i++] != '%') continue;
    if (i < length && format[i] == '%') {  // "%%" is no conversion
      out[o++] = format[i++];
      continue;
    }
    while (i < length && std::strchr("-+ #0123456789.*", format[i]) != nullptr) out[o++] = format[i++];
    if (std::strncmp(format + i, "I64", 3) == 0) {
      out[o++] = 'l';
      out[o++] = 'l';
      i += 3;
    }
  }
  out[o] = '\0';
  return out;
}

}  // namespace

int FormatUtf8V(char* area, size_t capacity, const char* format, va_list args) {
  // Without room for even the terminator, the area is left untouched.
  if (capacity == 0) return -1;
  char* translated = TranslateWideModifiers(format);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  const int written = std::vsnprintf(area, capacity, translated != nullptr ? translated : format, args);
#pragma GCC diagnostic pop
  MemoryManager::Free(MemoryManager::GetDefault(), translated);
  if (written < 0) {
    area[0] = '\0';
    return -1;
  }
  if (static_cast<size_t>(written) >= capacity) area[WithoutCutSequence(area, capacity - 1)] = '\0';
  return written;
}

int FormatUtf8(char* area, size_t capacity, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int written = FormatUtf8V(area, capacity, format, args);
  va_end(args);
  return written;
}

size_t WithoutCutSequence(const char* text, size_t length) {
  // Steps back over at most three continuation bytes to find the lead byte. For "abc" followed by
  // a lone C3, the lead needs 2 bytes but only 1 is present, so 3 is answered and the C3 is
  // dropped.
  size_t start = length;
  while (start > 0 && (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80 && length - start < 3) --start;
  if (start == 0) return length;
  const auto lead = static_cast<unsigned char>(text[start - 1]);
  const size_t needed = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  const size_t present = length - (start - 1);
  return (lead >= 0xC0 && present < needed) ? start - 1 : length;
}

}  // namespace Corvane
