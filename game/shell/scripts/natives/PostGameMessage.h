#pragma once
// Formats a localised text that carries one integer: the first integer conversion
// ("%d", "%i" or "%u", with flags and a width) takes the number, every other '%' stands as
// written, so a translated text can never make the formatter read arguments it was not
// given.
//
//   char text[512];
//   zyn::FormatWithOneInteger("Completed: %d%%", 87, text, sizeof text);  // "Completed: 87%%"

#include <cstddef>
#include <cstdint>

namespace zyn {

/// Writes the formatted text, cut to fit `size` (at least 1) with its terminator.
void FormatWithOneInteger(const char* format, int32_t value, char* text, size_t size);

}  // namespace zyn
