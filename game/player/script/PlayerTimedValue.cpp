/*
 * Overwrites only the fields the chosen mode uses, so the rest keep values from earlier calls;
 * kStartNow turns an x of 1.5 into 1500.
 */
#include "game/player/script/PlayerTimedValue.h"

namespace zyn {

void PlayerTimedValue::Set(int32_t newMode, float x, uint32_t nowMs) {
  mode = newMode;
  pending = 1;
  switch (newMode) {
    case kFromAnimation:
      start = 0.0f;
      end = 0.0f;
      duration = x;
      break;
    case kKeepStart:
      duration = x;
      break;
    case kStartNow:
      startTime = nowMs;
      duration = x * kMillisecondsPerSecond;
      break;
    default:
      break;
  }
}

}  // namespace zyn
