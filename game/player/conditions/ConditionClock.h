#pragma once
// Frames since a play-clock stamp, as the player's conditions count them: whole 30 Hz frames
// of (now - stamp) in unsigned 32-bit arithmetic.

#include <cstdint>

#include "game/player/activities/ActivityAccess.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn::conditions {

inline constexpr uint32_t kFramesPerSecond = 30;
inline constexpr uint32_t kMsPerSecond = 1000;

/// Whole frames from a stamp to now (ms of the same clock).
inline uint32_t FramesBetween(uint32_t stamp, uint32_t now) { return (now - stamp) * kFramesPerSecond / kMsPerSecond; }
/// Whole frames since a play-clock stamp.
inline uint32_t FramesSince(uint32_t stamp) { return FramesBetween(stamp, activity::NowMs()); }
/// Whole frames since the controller's timing stamp; time that ran slowed since does not count.
inline uint32_t TimingStampFrames(const StateControl& control) {
  return FramesBetween(control.work.slowMotionStart, activity::NowMs() - control.work.slowMotionAccumulator);
}

}  // namespace zyn::conditions
