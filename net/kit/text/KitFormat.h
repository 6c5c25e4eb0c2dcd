#pragma once
// printf-style formatting of the kit's texts in UTF-8, where "%I64u" and "%I64x" are
// 64-bit conversions.
//
//   char area[64];
//   Corvane::FormatUtf8(area, sizeof(area), "%I64u", uint64_t{1} << 40);  // "1099511627776"

#include <cstdarg>
#include <cstddef>

namespace Corvane {

/// Formats into the area, always terminated; answers the bytes the whole text needs
/// without the terminator (more than the area held when it was cut), or -1.
int FormatUtf8V(char* area, size_t capacity, const char* format, va_list args);
int FormatUtf8(char* area, size_t capacity, const char* format, ...) __attribute__((format(printf, 3, 4)));

/// The length of text[0, length) without a UTF-8 sequence that a cut left incomplete at
/// its end.
size_t WithoutCutSequence(const char* text, size_t length);

}  // namespace Corvane
