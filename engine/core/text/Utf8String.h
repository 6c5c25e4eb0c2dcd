#pragma once
// The engine's growable UTF-8 string that knows its character count.
//
//   zyn::Utf8String name("Ren\xC3\xA9");          // 5 bytes + terminator, 4 characters
//   name.AppendChar(0x20AC);                      // E2 82 AC, one more character
//   name.AppendFormat(16, " #%d", index);         // -1 and nothing appended when cut
//   char16_t wide[64];
//   name.ToWide(wide, 64);
//
// The bytes live in a byte array on the game heap whose last byte is always the
// terminating zero (so an empty string has length 1). Character positions count
// code points by their lead bytes. Not thread-safe: one thread uses a string at a time.

#include <cstdarg>
#include <cstdint>

#include "engine/core/containers/Array.h"

namespace zyn {

class Utf8String {
 public:
  /// An empty string: count 0, a one-byte block holding the terminator.
  Utf8String();
  /// A copy of zero-terminated UTF-8 text (null counts as empty).
  Utf8String(const char* text);  // NOLINT: converts like a string literal
  /// UTF-16 text converted to UTF-8 (what cannot be converted becomes U+FFFD).
  explicit Utf8String(const char16_t* text);
  Utf8String(const Utf8String& other) = default;
  /// Takes the other's text; the other is left empty (still terminated).
  Utf8String(Utf8String&& other) noexcept;
  ~Utf8String() = default;

  /// Replaces the text by a copy of zero-terminated UTF-8 text (it may point into this string).
  Utf8String& operator=(const char* text);
  /// Copies the bytes and the count.
  Utf8String& operator=(const Utf8String& other);
  /// Exchanges the texts.
  Utf8String& operator=(Utf8String&& other) noexcept;

  /// The zero-terminated bytes.
  const char* CStr() const { return reinterpret_cast<const char*>(mBytes.Data()); }
  /// Bytes including the terminating zero.
  int32_t Length() const { return static_cast<int32_t>(mBytes.Count()); }
  /// Characters before the terminator.
  int32_t CharCount() const { return mCount; }

  /// Counts the characters by their lead bytes; false (with the characters before it
  /// counted) at an invalid lead byte.
  bool Recount();

  /// Converts the whole text, terminator included, to UTF-16 into out; returns the
  /// units written, 0 when they do not fit in capacity.
  int ToWide(char16_t* out, int capacity) const;

  /// Code point of the character at a character index (0 past the end).
  uint32_t CharAt(int32_t index) const;

  /// Removes count characters from character first on (clamped to the text).
  void Erase(int32_t first, int32_t count);

  /// Appends a code point up to 0x10FFFF; larger values are ignored.
  void AppendChar(uint32_t codePoint);
  /// Appends the first n characters of other (all of it when it has fewer).
  void AppendChars(const Utf8String& other, int32_t n);
  /// Appends zero-terminated UTF-8 text (it may point into this string).
  void AppendText(const char* text);
  /// Appends printf-style text of at most size bytes; returns its length, or -1 (appending
  /// nothing) when it did not fit. Nothing happens for a size below 1.
  int AppendFormat(int32_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));
  /// AppendFormat with a va_list.
  int AppendFormatV(int32_t size, const char* format, va_list args) __attribute__((format(printf, 3, 0)));

  /// A new string holding a followed by b.
  friend Utf8String operator+(const Utf8String& a, const Utf8String& b);

 private:
  // Inserts bytes of `characters` characters before the terminator.
  void AppendBytes(const char* bytes, uint32_t length, int32_t characters);

  int32_t mCount = 0;
  ByteArray mBytes;
};

}  // namespace zyn
