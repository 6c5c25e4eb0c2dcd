/*
 * Splits a number of seconds into its two leading units by whole division, dropping what is left
 * over.
 */
#include "game/ui/hud/HudClockText.h"

#include <cstdio>

namespace zyn {

namespace {
constexpr uint32_t kSecondsPerHour = 3600;
constexpr uint32_t kSecondsPerMinute = 60;
constexpr uint32_t kShownValues = 256;
}  // namespace

void FormatHudClockText(uint32_t seconds, char (&out)[kHudClockTextSize]) {
  const uint32_t hours = seconds / kSecondsPerHour;
  const uint32_t minutes = seconds / kSecondsPerMinute;
  const uint32_t first = hours > 0 ? hours : minutes;
  const uint32_t second = hours > 0 ? minutes % kSecondsPerMinute : seconds % kSecondsPerMinute;
  // The wrap limits the first value to three digits, so "255:59" and its terminator fit the
  // buffer; 256 hours shows "00:00".
  std::snprintf(out, sizeof out, "%02u:%02u", first % kShownValues, second % kShownValues);
}

}  // namespace zyn
