#pragma once
// printf-style formatting that reports a cut text as -1, the way the engine's
// formatting callers expect, instead of the length the C library would have needed.

#include <cstdarg>
#include <cstddef>

namespace zyn {

/// Formats at most size bytes into out, which must have room for size + 1 bytes, and
/// terminates the text. Returns the text's length when it fits in size bytes; -1 when
/// it was cut to size bytes (or could not be formatted).
int FormatCut(char* out, size_t size, const char* format, va_list args)
    __attribute__((format(printf, 3, 0)));

}  // namespace zyn
