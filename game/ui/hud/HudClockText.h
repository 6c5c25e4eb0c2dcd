#pragma once
// The score clock's text: "hh:mm" from an hour on, else "mm:ss"; hours and minutes are shown
// as values 0-255.
//
//   char text[kHudClockTextSize];
//   FormatHudClockText(3700, text);   // "01:01"

#include <cstdint>

namespace zyn {

inline constexpr uint32_t kHudClockTextSize = 8;

void FormatHudClockText(uint32_t seconds, char (&out)[kHudClockTextSize]);

}  // namespace zyn
