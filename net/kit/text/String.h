#pragma once
// The kit's wide string: one pointer to UTF-16 text held in a kit block behind a 16-byte
// string header whose first word is the capacity in characters (terminator included).
//
//   Corvane::String name("Transport");            // narrow text is UTF-8
//   Corvane::String line;
//   line.Format("%s:%d", "port", 9103);           // at most 4095 characters kept
//   if (name < line) ...                          // ordinal order of 16-bit units
//
// A null string (no text) reads as the empty string in comparisons and lengths. When a
// kit block cannot be had the string stays null.

#include <cstdint>

namespace Corvane {

class String {
 public:
  /// Characters a Format keeps at most.
  static constexpr uint32_t kFormatLimit = 4095;

  String() = default;
  String(const char* text);      // NOLINT: converts like the wide form
  String(const char16_t* text);  // NOLINT
  String(const String& other);
  String(String&& other) noexcept : text_(other.text_) { other.text_ = nullptr; }
  ~String();

  String& operator=(const char* text);
  String& operator=(const char16_t* text);
  String& operator=(const String& other);
  String& operator=(String&& other) noexcept;

  /// The text, or null for a null string.
  const char16_t* GetText() const { return text_; }
  /// True when the string holds no text at all.
  bool IsNull() const { return text_ == nullptr; }
  /// Characters before the terminator; 0 for null.
  uint32_t Length() const;
  /// Drops the text and holds an empty one with room for n characters (terminator
  /// included); n of 0 leaves the string null.
  void Reserve(uint32_t n);
  /// printf-style formatting of UTF-8 text ("%I64u" and "%I64x" take 64-bit values);
  /// keeps at most kFormatLimit characters, always terminated.
  void Format(const char* format, ...);

  /// A copy of the other side when one side is null or empty, else both texts.
  String operator+(const String& other) const;
  String operator+(const char16_t* other) const;
  /// A null string equals the empty string.
  bool operator==(const String& other) const;
  bool operator!=(const String& other) const { return !(*this == other); }
  /// Ordinal order of unsigned 16-bit code units; null orders as empty.
  bool operator<(const String& other) const;

  /// A text block of n characters (capacity n) holding the empty string; null when it
  /// cannot be had.
  static char16_t* AllocateBuffer(uint32_t n);
  /// Frees a block of AllocateBuffer; null is ignored.
  static void FreeBuffer(char16_t* text);
  /// The capacity word of a block of AllocateBuffer.
  static uint32_t GetBufferCapacity(const char16_t* text);

 private:
  void Adopt(char16_t* text);

  char16_t* text_ = nullptr;
};

/// Units of a zero-terminated UTF-16 text (0 for null).
uint32_t TextLength(const char16_t* text);

}  // namespace Corvane
