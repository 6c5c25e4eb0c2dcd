#pragma once
// The text builder every kit trace and log line is composed with: 256 characters inline,
// growing by half of its capacity into a kit string block when a line is longer.
//
//   Corvane::StringStream line;
//   line.Append("Length:").Append(length);
//   line.SetHex();
//   line.Append(255u);   // "0xff" while the prefix is on
//
// Each numeric append writes at most 32 characters.

#include <cstdint>

#include "net/kit/text/String.h"

namespace Corvane {

class StringStream {
 public:
  /// Characters held without a kit block (terminator included).
  static constexpr uint32_t kInlineCapacity = 256;
  /// Characters a numeric append reserves and writes at most.
  static constexpr uint32_t kNumberWidth = 32;

  StringStream() { inline_[0] = u'\0'; }
  ~StringStream();
  StringStream(const StringStream&) = delete;
  StringStream& operator=(const StringStream&) = delete;

  /// Appends text; "(null)" for null.
  StringStream& Append(const char16_t* text);
  /// Appends UTF-8 text; "(null)" for null.
  StringStream& Append(const char* text);
  StringStream& Append(const String& text) { return Append(text.IsNull() ? u"" : text.GetText()); }
  StringStream& Append(const StringStream& other) { return Append(other.GetText()); }
  /// "%u", "%x" in hex mode.
  StringStream& Append(uint32_t value);
  /// "%d", "%x" in hex mode.
  StringStream& Append(int32_t value);
  /// 64-bit unsigned, hexadecimal in hex mode.
  StringStream& Append(uint64_t value);
  /// "true"/"false" while booleans are words, else as a number.
  StringStream& Append(bool value);
  /// "%f".
  StringStream& Append(double value);
  /// The address in hexadecimal whatever the mode (after "0x" while the prefix is on).
  StringStream& AppendPointer(const void* pointer);

  void SetHex() { hex_ = true; }
  void ClearHex() { hex_ = false; }
  /// Whether hexadecimal numbers start with "0x" (on at construction).
  void SetHexPrefix(bool on) { hexPrefix_ = on; }
  /// Whether booleans are written as words (on at construction).
  void SetBoolAsWords(bool on) { boolAsWords_ = on; }

  /// Keeps the first `length` characters (all of them when the text is shorter).
  void Truncate(uint32_t length) {
    if (length < GetLength()) {
      end_ = begin_ + length;
      *end_ = u'\0';
    }
  }

  /// The text so far, always terminated.
  const char16_t* GetText() const { return begin_; }
  /// Characters before the terminator.
  uint32_t GetLength() const { return static_cast<uint32_t>(end_ - begin_); }
  /// Characters the builder holds without growing (terminator included).
  uint32_t GetCapacity() const { return capacity_; }

 private:
  /// Room for `more` characters after the text; false when it cannot be had.
  bool Reserve(uint32_t more);
  /// Appends ASCII text of the given length (already within the reserved room).
  void AppendAscii(const char* text, uint32_t length);
  StringStream& AppendNumber(const char* format, uint64_t value, bool hexPrefix);

  char16_t inline_[kInlineCapacity];
  char16_t* begin_ = inline_;
  uint32_t capacity_ = kInlineCapacity;
  char16_t* end_ = inline_;
  bool hex_ = false;
  bool hexPrefix_ = true;
  bool boolAsWords_ = true;
};

}  // namespace Corvane
