#pragma once
// printf-style formatting of UTF-16 text, with the conversions of wide-character
// formats: in a UTF-16 format "%s" and "%c" take UTF-16 text (char16_t* and char16_t),
// "%hs", "%S", "%hc" and "%C" take 8-bit (UTF-8) text; "%ls"/"%lc"/"%ws"/"%wc" are
// UTF-16 too. Numbers take the C types of this platform; the Windows length forms
// "I64", "I32" and "I" are read as long long, int and size_t. "%n" writes nothing.
//
//   char16_t text[64];
//   zyn::FormatWide(text, 64, u"%s has %d items", u"Crate", 3);

#include <cstdarg>
#include <cstddef>

namespace zyn {

/// Formats into text (capacity units, terminator included) and returns the number of
/// units written, never more than capacity - 1: a longer result is cut and still
/// terminated. Nothing and 0 for a capacity of 0.
size_t FormatWideV(char16_t* text, size_t capacity, const char16_t* format, va_list args);
/// FormatWideV with the arguments inline.
size_t FormatWide(char16_t* text, size_t capacity, const char16_t* format, ...);

}  // namespace zyn
