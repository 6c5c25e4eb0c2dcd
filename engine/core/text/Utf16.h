#pragma once
// Conversions between UTF-16 text (char16_t, the form of the platform's wide strings)
// and UTF-8.
//
//   char buffer[256];
//   int written = zyn::Utf16ToUtf8(name, -1, buffer, sizeof(buffer));  // includes the zero
//   if (written == 0) ...  // did not fit
//
// Both directions replace what cannot be converted (an unpaired surrogate, an invalid
// or overlong UTF-8 sequence, a surrogate or a value above 0x10FFFF encoded in UTF-8)
// by U+FFFD, one replacement per rejected byte or unit, as the platform's converters
// do. Lengths are in units of the output (bytes, char16_t).

#include <cstddef>

namespace zyn {

/// Converts `length` units of UTF-16 (-1: up to and including the terminator) into out.
/// Returns the bytes written, or 0 when they would not fit in capacity (out then reads as
/// an empty text). A null out with capacity 0 asks for the length.
int Utf16ToUtf8(const char16_t* text, int length, char* out, int capacity);

/// Converts `length` bytes of UTF-8 (-1: up to and including the terminator) into out.
/// Returns the units written, or 0 when they would not fit in capacity (out then reads as
/// an empty text).
/// A null out with capacity 0 asks for the length.
int Utf8ToUtf16(const char* text, int length, char16_t* out, int capacity);

/// Units of a zero-terminated UTF-16 text before its terminator.
size_t Utf16Length(const char16_t* text);

}  // namespace zyn
