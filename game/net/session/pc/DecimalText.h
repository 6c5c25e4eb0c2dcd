#pragma once
// Unsigned decimal numbers read from outside text (lobby data, the command line): digits
// only, within a limit, never wrapped.

#include <cstddef>
#include <cstdint>

namespace zyn {

/// The `count` characters at `text` as a number of at most `largest`; false (value
/// untouched) when one is not a digit, there are none, or the number is larger.
bool ParseDecimalDigits(const char* text, size_t count, uint64_t largest, uint64_t& value);

}  // namespace zyn
