/*
 * Builds a line of UTF-16 text in an inline array and moves it to a string block when it no longer
 * fits. Every append reserves room for its characters and the terminator, writes at the end
 * pointer and leaves that pointer on the new terminator. When the room cannot be had, the piece is
 * dropped without a sign and the chain goes on with the text as it was. Mode flags are read at
 * each append, so changing one affects later pieces only.
 */
#include "net/kit/text/StringStream.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <limits>

#include "engine/core/text/Utf16.h"

namespace Corvane {

namespace {
constexpr const char* kNullText = "(null)";
constexpr const char* kHexPrefix = "0x";
}  // namespace

StringStream::~StringStream() {
  if (begin_ != inline_) String::FreeBuffer(begin_);
}

bool StringStream::Reserve(uint32_t more) {
  const uint64_t needed = uint64_t{GetLength()} + more;
  if (needed <= capacity_) return true;
  // Under this ceiling, growing by half still fits 32 bits. Capacity starts at 256, so the loop
  // always advances: a need of 451 goes through 384 to 576.
  if (needed > std::numeric_limits<uint32_t>::max() / 2) return false;
  uint64_t capacity = capacity_;
  while (capacity < needed) capacity += capacity / 2;
  char16_t* text = String::AllocateBuffer(static_cast<uint32_t>(capacity));
  if (text == nullptr) return false;
  // Taken before begin_ moves, because the length is the distance between the two pointers.
  const uint32_t length = GetLength();
  std::memcpy(text, begin_, (length + 1) * sizeof(char16_t));
  if (begin_ != inline_) String::FreeBuffer(begin_);
  begin_ = text;
  end_ = text + length;
  capacity_ = static_cast<uint32_t>(capacity);
  return true;
}

void StringStream::AppendAscii(const char* text, uint32_t length) {
  for (uint32_t i = 0; i < length; ++i) *end_++ = static_cast<unsigned char>(text[i]);
  *end_ = u'\0';
}

StringStream& StringStream::Append(const char16_t* text) {
  if (text == nullptr) return Append(kNullText);
  const uint32_t length = TextLength(text);
  if (!Reserve(length + 1)) return *this;
  std::memcpy(end_, text, length * sizeof(char16_t));
  end_ += length;
  *end_ = u'\0';
  return *this;
}

StringStream& StringStream::Append(const char* text) {
  if (text == nullptr) text = kNullText;
  const int units = zyn::Utf8ToUtf16(text, -1, nullptr, 0);  // terminator included
  if (units <= 0 || !Reserve(static_cast<uint32_t>(units))) return *this;
  zyn::Utf8ToUtf16(text, -1, end_, units);
  // The count includes the terminator, so end_ stops on it and the next append overwrites it.
  end_ += units - 1;
  return *this;
}

StringStream& StringStream::AppendNumber(const char* format, uint64_t value, bool hexPrefix) {
  if (!Reserve(kNumberWidth + 1)) return *this;
  char digits[kNumberWidth + 1];
  int length = hexPrefix ? std::snprintf(digits, sizeof(digits), "%s", kHexPrefix) : 0;
  length += std::snprintf(digits + length, sizeof(digits) - length, format, value);
  AppendAscii(digits, std::min<uint32_t>(static_cast<uint32_t>(length), kNumberWidth));
  return *this;
}

StringStream& StringStream::Append(uint32_t value) {
  return hex_ ? AppendNumber("%" PRIx64, value, hexPrefix_) : AppendNumber("%" PRIu64, value, false);
}

StringStream& StringStream::Append(int32_t value) {
  // The cast keeps negative numbers at 32 bits: -1 gives "0xffffffff", not sixteen digits.
  if (hex_) return AppendNumber("%" PRIx64, static_cast<uint32_t>(value), hexPrefix_);
  if (!Reserve(kNumberWidth + 1)) return *this;
  char digits[kNumberWidth + 1];
  const int length = std::snprintf(digits, sizeof(digits), "%d", value);
  AppendAscii(digits, static_cast<uint32_t>(length));
  return *this;
}

StringStream& StringStream::Append(uint64_t value) {
  return hex_ ? AppendNumber("%" PRIx64, value, hexPrefix_) : AppendNumber("%" PRIu64, value, false);
}

StringStream& StringStream::Append(bool value) {
  if (boolAsWords_) return Append(value ? "true" : "false");
  // The number form follows the hex mode, so true becomes "0x1" there while the prefix is on.
  return Append(static_cast<uint32_t>(value));
}

StringStream& StringStream::Append(double value) {
  if (!Reserve(kNumberWidth + 1)) return *this;
  char digits[kNumberWidth + 1];
  const int length = std::snprintf(digits, sizeof(digits), "%f", value);
  // snprintf answers the full length even when it cuts: 1e40 needs 48 characters but the array
  // holds 32, so the minimum keeps the copy inside it.
  AppendAscii(digits, std::min<uint32_t>(static_cast<uint32_t>(length), kNumberWidth));
  return *this;
}

StringStream& StringStream::AppendPointer(const void* pointer) {
  return AppendNumber("%" PRIx64, reinterpret_cast<uintptr_t>(pointer), hexPrefix_);
}

}  // namespace Corvane
