/*
 * Holds UTF-8 bytes with their terminator in one array, next to a cached character count.
 * MeasureChars turns character positions into byte offsets by walking from the start, so Erase and
 * CharAt take time that grows with the position. Plain appends meet in AppendBytes, which adds a
 * count known beforehand, while formatting and the wide constructor write into the array directly
 * and then call Recount.
 */
#include "engine/core/text/Utf8String.h"

#include <cstring>
#include <utility>

#include "engine/core/text/FormatCut.h"
#include "engine/core/text/Utf16.h"
#include "engine/core/text/Utf8.h"

namespace zyn {

namespace {

const uint8_t* AsBytes(const char* text) { return reinterpret_cast<const uint8_t*>(text); }

// Bytes and characters of the first `limit` characters of a zero-terminated text
// (stopping early at its end or at an invalid lead byte).
struct Span {
  uint32_t bytes;
  int32_t characters;
  bool valid;
};

// Stops at whichever comes first: the limit, the terminator or an invalid lead. The terminator is
// never part of the span, so a caller can remove or copy the measured bytes without touching it.
Span MeasureChars(const char* text, int32_t limit) {
  Utf8Iterator it{text};
  int32_t characters = 0;
  bool valid = true;
  while (characters < limit && *it.position != '\0') {
    if (it.Step() == 0) {
      valid = false;
      break;
    }
    ++characters;
  }
  return {static_cast<uint32_t>(it.position - text), characters, valid};
}

constexpr int32_t kAllCharacters = INT32_MAX;

}  // namespace

Utf8String::Utf8String() {
  mBytes.Reserve(1);
  mBytes.PushBack(0);
}

Utf8String::Utf8String(const char* text) : Utf8String() { AppendText(text); }

Utf8String::Utf8String(const char16_t* text) : Utf8String() {
  if (text == nullptr) return;
  // The first call only measures. Its result includes the terminator, so the array is resized to
  // at least one byte and stays terminated.
  const int length = Utf16ToUtf8(text, -1, nullptr, 0);
  mBytes.Resize(static_cast<uint32_t>(length), 0);
  Utf16ToUtf8(text, -1, reinterpret_cast<char*>(mBytes.Data()), length);
  Recount();
}

// Starting from the empty string gives the swap a terminated text to leave behind in other.
Utf8String::Utf8String(Utf8String&& other) noexcept : Utf8String() { *this = std::move(other); }

Utf8String& Utf8String::operator=(Utf8String&& other) noexcept {
  std::swap(mCount, other.mCount);
  std::swap(mBytes, other.mBytes);
  return *this;
}

Utf8String& Utf8String::operator=(const char* text) {
  Utf8String copy(text);  // built apart, as text may point into this string
  *this = std::move(copy);
  return *this;
}

Utf8String& Utf8String::operator=(const Utf8String& other) {
  if (this != &other) {
    mBytes = other.mBytes;
    mCount = other.mCount;
  }
  return *this;
}

bool Utf8String::Recount() {
  const Span span = MeasureChars(CStr(), kAllCharacters);
  mCount = span.characters;
  return span.valid;
}

int Utf8String::ToWide(char16_t* out, int capacity) const {
  return Utf8ToUtf16(CStr(), Length(), out, capacity);
}

// Past the end the iterator rests on the terminator, which decodes as 0. At an invalid lead it
// stops early and the result is kUtf8Invalid. A negative index doesn't move it, so the first
// character is returned.
uint32_t Utf8String::CharAt(int32_t index) const {
  Utf8Iterator it{CStr()};
  it.Advance(index);
  return it.Current();
}

void Utf8String::Erase(int32_t first, int32_t count) {
  if (first < 0 || count <= 0) return;
  const Span before = MeasureChars(CStr(), first);
  // The text has fewer than first characters, or an invalid lead comes before that position.
  if (before.characters < first) return;
  const Span removed = MeasureChars(CStr() + before.bytes, count);
  // Both spans are in bytes: for "Ren\xC3\xA9", Erase(3, 1) skips 3 bytes, removes 2 and lowers
  // the count by one.
  mBytes.Erase(mBytes.begin() + before.bytes, mBytes.begin() + before.bytes + removed.bytes);
  mCount -= removed.characters;
}

void Utf8String::AppendChar(uint32_t codePoint) {
  const int length = Utf8EncodedLength(codePoint);
  if (length == 0) return;
  char bytes[4];
  Utf8Encode(bytes, codePoint, length);
  AppendBytes(bytes, static_cast<uint32_t>(length), 1);
}

void Utf8String::AppendChars(const Utf8String& other, int32_t n) {
  if (n <= 0) return;
  const Span span = MeasureChars(other.CStr(), n);
  AppendBytes(other.CStr(), span.bytes, span.characters);
}

void Utf8String::AppendText(const char* text) {
  if (text == nullptr) return;
  const Span span = MeasureChars(text, kAllCharacters);
  // Bytes after an invalid lead are kept, though not counted, as Recount would.
  AppendBytes(text, static_cast<uint32_t>(std::strlen(text)), span.characters);
}

int Utf8String::AppendFormat(int32_t size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int written = AppendFormatV(size, format, args);
  va_end(args);
  return written;
}

int Utf8String::AppendFormatV(int32_t size, const char* format, va_list args) {
  if (size < 1) return 0;
  const uint32_t length = mBytes.Count();
  // length already counts the old terminator, which the new text overwrites. With "Ren" (length 4)
  // and size 16, writing starts at offset 3, and 16 bytes plus a terminator end exactly at 20.
  if (mBytes.Capacity() - length < static_cast<uint32_t>(size)) {
    mBytes.Reserve(length + static_cast<uint32_t>(size));
  }
  // The text goes over the old terminator; room remains for size bytes and a new one.
  char* out = reinterpret_cast<char*>(mBytes.Data()) + length - 1;
  const int written = FormatCut(out, static_cast<size_t>(size), format, args);
  if (written >= 0) {
    mBytes.SetCount(length + static_cast<uint32_t>(written));
  } else {
    *out = '\0';  // a cut text appends nothing
  }
  // The characters in the formatted bytes are not known beforehand, so the whole text is counted
  // again.
  Recount();
  return written;
}

Utf8String operator+(const Utf8String& a, const Utf8String& b) {
  Utf8String result(a);
  // The byte count less one leaves out b's terminator, as the result keeps its own at the end.
  result.AppendBytes(b.CStr(), b.mBytes.Count() - 1, b.mCount);
  return result;
}

void Utf8String::AppendBytes(const char* bytes, uint32_t length, int32_t characters) {
  // Insert copies a range that lies in this string before moving anything.
  mBytes.Insert(mBytes.end() - 1, AsBytes(bytes), AsBytes(bytes) + length);
  mCount += characters;
}

}  // namespace zyn
