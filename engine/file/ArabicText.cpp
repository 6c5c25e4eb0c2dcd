#include "engine/file/ArabicText.h"

#include <cstring>

#include "engine/core/text/Utf8.h"

namespace zyn {
namespace {

// Length of the character at a position: invalid bytes count as one-byte characters.
int CharLength(const char* at) {
  const Utf8Char c = Utf8DecodeLead(at);
  return c.length > 0 ? c.length : 1;
}

bool IsArabicAt(const char* at) {
  const Utf8Char c = Utf8DecodeLead(at);
  return c.length > 0 && IsArabicCodePoint(c.codePoint);
}

}  // namespace

bool IsArabicCodePoint(uint32_t c) {
  return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0x08A0 && c <= 0x08FF) ||
         (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF) || (c >= 0x10E60 && c <= 0x10E7F) ||
         (c >= 0x1EE00 && c <= 0x1EEFF);
}

void ReverseArabicRuns(Utf8String& text) {
  const char* source = text.CStr();
  const size_t length = strlen(source);
  char* output = new char[length + 1];
  size_t written = 0;
  const char* at = source;
  while (*at != '\0') {
    if (!IsArabicAt(at)) {
      const int n = CharLength(at);
      memcpy(output + written, at, static_cast<size_t>(n));
      written += static_cast<size_t>(n);
      at += n;
      continue;
    }
    // The run ends behind its last Arabic character; trailing spaces stay outside it.
    const char* runEnd = at + CharLength(at);
    for (const char* scan = runEnd;;) {
      if (*scan == ' ') {
        ++scan;
      } else if (IsArabicAt(scan)) {
        scan += CharLength(scan);
        runEnd = scan;
      } else {
        break;
      }
    }
    // Characters of the run written last to first, each keeping its own bytes.
    size_t runBytes = static_cast<size_t>(runEnd - at);
    for (const char* c = at; c < runEnd;) {
      const int n = CharLength(c);
      runBytes -= static_cast<size_t>(n);
      memcpy(output + written + runBytes, c, static_cast<size_t>(n));
      c += n;
    }
    written += static_cast<size_t>(runEnd - at);
    at = runEnd;
  }
  output[written] = '\0';
  text = output;
  delete[] output;
}

}  // namespace zyn
