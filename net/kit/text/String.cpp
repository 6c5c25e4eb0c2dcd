#include "net/kit/text/String.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/core/text/Utf16.h"
#include "net/kit/memory/MemoryManager.h"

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
  const int units = zyn::Utf8ToUtf16(text, -1, nullptr, 0);  // terminator included
  if (units <= 0) return nullptr;
  char16_t* copy = String::AllocateBuffer(static_cast<uint32_t>(units));
  if (copy == nullptr) return nullptr;
  zyn::Utf8ToUtf16(text, -1, copy, units);
  return copy;
}

// Drops a UTF-8 sequence that a cut left incomplete at the end of text[0, length).
size_t WithoutCutSequence(const char* text, size_t length) {
  size_t start = length;
  while (start > 0 && (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80 && length - start < 3) --start;
  if (start == 0) return length;
  const auto lead = static_cast<unsigned char>(text[start - 1]);
  const size_t needed = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  const size_t present = length - (start - 1);
  return (lead >= 0xC0 && present < needed) ? start - 1 : length;
}

// The format with "I64" length modifiers spelled as the C library knows them; null when
// the format needs no change or no block could be had.
char* TranslateWideModifiers(const char* format) {
  if (std::strstr(format, "I64") == nullptr) return nullptr;
  const size_t length = std::strlen(format);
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

uint32_t TextLength(const char16_t* text) {
  if (text == nullptr) return 0;
  uint32_t length = 0;
  while (text[length] != u'\0') ++length;
  return length;
}

char16_t* String::AllocateBuffer(uint32_t n) {
  if (n == 0) return nullptr;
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
  other.text_ = nullptr;
  return *this;
}

uint32_t String::Length() const { return TextLength(text_); }

void String::Reserve(uint32_t n) { Adopt(AllocateBuffer(n)); }

void String::Format(const char* format, ...) {
  char area[kFormatArea];
  char* translated = TranslateWideModifiers(format);
  va_list args;
  va_start(args, format);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  const int written = std::vsnprintf(area, sizeof(area), translated != nullptr ? translated : format, args);
#pragma GCC diagnostic pop
  va_end(args);
  MemoryManager::Free(MemoryManager::GetDefault(), translated);
  size_t length = written < 0 ? 0 : static_cast<size_t>(written);
  if (length >= sizeof(area)) length = WithoutCutSequence(area, sizeof(area) - 1);
  area[length] = '\0';
  const int units = zyn::Utf8ToUtf16(area, static_cast<int>(length) + 1, nullptr, 0);
  char16_t* text = AllocateBuffer(units > 0 ? static_cast<uint32_t>(units) : 1);
  if (text != nullptr && units > 0) zyn::Utf8ToUtf16(area, static_cast<int>(length) + 1, text, units);
  Adopt(text);
}

String String::operator+(const char16_t* other) const {
  const uint32_t left = Length();
  const uint32_t right = TextLength(other);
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
  for (; *a != u'\0' && *a == *b; ++a, ++b) {
  }
  return static_cast<uint16_t>(*a) < static_cast<uint16_t>(*b);
}

}  // namespace Corvane
