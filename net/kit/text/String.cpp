/*
 * Implements a wide string that owns a single block and converts narrow input from UTF-8.
 * Allocation returns a pointer just past a 16-byte header, and release and capacity lookup step
 * back by the same 16 bytes, so they accept only null or a pointer that allocation returned. Copy
 * assignments, Reserve and Format obtain the new block first and hand it to Adopt, which frees the
 * old one. A failed allocation therefore leaves the string null instead of keeping its former
 * text.
 */
#include "net/kit/text/String.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/core/text/Utf16.h"
#include "net/kit/memory/MemoryManager.h"
#include "net/kit/text/KitFormat.h"

namespace Corvane {

namespace {

constexpr size_t kStringHeader = 16;
// Format's UTF-8 work area: a cut at its end can only shorten the converted text.
constexpr size_t kFormatArea = String::kFormatLimit + 1;

char16_t* CopyOf(const char16_t* text, uint32_t length) {
  char16_t* copy = String::AllocateBuffer(length + 1);
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, text, length * sizeof(char16_t));
  copy[length] = u'\0';
  return copy;
}

char16_t* FromUtf8(const char* text) {
  if (text == nullptr) return nullptr;
  // The first call only measures and the second fills the block; a count of zero or less leaves
  // the string null.
  const int units = zyn::Utf8ToUtf16(text, -1, nullptr, 0);  // terminator included
  if (units <= 0) return nullptr;
  char16_t* copy = String::AllocateBuffer(static_cast<uint32_t>(units));
  if (copy == nullptr) return nullptr;
  zyn::Utf8ToUtf16(text, -1, copy, units);
  return copy;
}

}  // namespace

uint32_t TextLength(const char16_t* text) {
  if (text == nullptr) return 0;
  uint32_t length = 0;
  while (text[length] != u'\0') ++length;
  return length;
}

char16_t* String::AllocateBuffer(uint32_t n) {
  if (n == 0) return nullptr;
  // The count is widened before it is doubled, so the product does not wrap at 32 bits. For 5
  // characters the block takes 16 + 10 = 26 bytes.
  const size_t bytes = kStringHeader + size_t{n} * sizeof(char16_t);
  auto* block = static_cast<unsigned char*>(MemoryManager::Allocate(MemoryManager::GetDefault(), bytes));
  if (block == nullptr) return nullptr;
  std::memset(block, 0, kStringHeader);
  std::memcpy(block, &n, sizeof(n));
  auto* text = reinterpret_cast<char16_t*>(block + kStringHeader);
  text[0] = u'\0';
  return text;
}

void String::FreeBuffer(char16_t* text) {
  if (text == nullptr) return;
  MemoryManager::Free(MemoryManager::GetDefault(), reinterpret_cast<unsigned char*>(text) - kStringHeader);
}

uint32_t String::GetBufferCapacity(const char16_t* text) {
  if (text == nullptr) return 0;
  uint32_t capacity = 0;
  std::memcpy(&capacity, reinterpret_cast<const unsigned char*>(text) - kStringHeader, sizeof(capacity));
  return capacity;
}

String::String(const char* text) : text_(FromUtf8(text)) {}

String::String(const char16_t* text) : text_(text != nullptr ? CopyOf(text, TextLength(text)) : nullptr) {}

String::String(const String& other) : String(other.text_) {}

String::~String() { FreeBuffer(text_); }

// Takes ownership of the block, which must come from AllocateBuffer or be null. It must not be the
// block already held, because that one is freed first.
void String::Adopt(char16_t* text) {
  FreeBuffer(text_);
  text_ = text;
}

String& String::operator=(const char* text) {
  Adopt(FromUtf8(text));
  return *this;
}

String& String::operator=(const char16_t* text) {
  if (text == text_) return *this;
  // Copied before the old text goes: the argument may point into it.
  Adopt(text != nullptr ? CopyOf(text, TextLength(text)) : nullptr);
  return *this;
}

String& String::operator=(const String& other) {
  if (&other == this) return *this;
  return *this = other.text_;
}

String& String::operator=(String&& other) noexcept {
  if (&other == this) return *this;
  Adopt(other.text_);
  // The other string must give up its pointer, or both destructors would free the same block.
  other.text_ = nullptr;
  return *this;
}

uint32_t String::Length() const { return TextLength(text_); }

void String::Reserve(uint32_t n) { Adopt(AllocateBuffer(n)); }

void String::Format(const char* format, ...) {
  char area[kFormatArea];
  va_list args;
  va_start(args, format);
  const int written = FormatUtf8V(area, sizeof(area), format, args);
  va_end(args);
  // The answer can exceed the area when the text was cut, so the length is measured in the area
  // itself. The limit counts UTF-8 bytes: 4095 bytes of three-byte characters keep 1365 of them.
  const size_t length = written < 0 ? 0 : std::strlen(area);
  const int units = zyn::Utf8ToUtf16(area, static_cast<int>(length) + 1, nullptr, 0);
  // A failed conversion still yields an empty string, not a null one, as long as the block can be
  // had.
  char16_t* text = AllocateBuffer(units > 0 ? static_cast<uint32_t>(units) : 1);
  if (text != nullptr && units > 0) zyn::Utf8ToUtf16(area, static_cast<int>(length) + 1, text, units);
  Adopt(text);
}

String String::operator+(const char16_t* other) const {
  const uint32_t left = Length();
  const uint32_t right = TextLength(other);
  // A null argument has length 0 and ends here, and a null left side ends on the next test, so the
  // copies below never read from null.
  if (right == 0) return *this;
  if (left == 0) return String(other);
  String sum;
  sum.text_ = AllocateBuffer(left + right + 1);
  if (sum.text_ == nullptr) return sum;
  std::memcpy(sum.text_, text_, left * sizeof(char16_t));
  std::memcpy(sum.text_ + left, other, right * sizeof(char16_t));
  sum.text_[left + right] = u'\0';
  return sum;
}

String String::operator+(const String& other) const { return *this + other.text_; }

bool String::operator==(const String& other) const {
  const char16_t* a = text_ != nullptr ? text_ : u"";
  const char16_t* b = other.text_ != nullptr ? other.text_ : u"";
  for (;; ++a, ++b) {
    if (*a != *b) return false;
    if (*a == u'\0') return true;
  }
}

bool String::operator<(const String& other) const {
  const char16_t* a = text_ != nullptr ? text_ : u"";
  const char16_t* b = other.text_ != nullptr ? other.text_ : u"";
  // Stops at the first difference or at the end of the left text, so a prefix sorts first: for
  // "ab" and "abc" the terminator 0 is compared with 'c'.
  for (; *a != u'\0' && *a == *b; ++a, ++b) {
  }
  return static_cast<uint16_t>(*a) < static_cast<uint16_t>(*b);
}

}  // namespace Corvane
