#pragma once
// Frames since a play-clock stamp, as the player's conditions count them: whole 30 Hz frames
// of (now - stamp), the span taken modulo 2^32 like the clock; and the age of her last gravity contact on
// the real clock.

#include <cstdint>

#include "engine/core/events/EventId.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn::conditions {

inline constexpr uint32_t kFramesPerSecond = 30;
inline constexpr uint32_t kMsPerSecond = 1000;

/// Whole frames from a stamp to now (ms of the same clock). The span wraps like the clock; it is
/// scaled wide, as 32 bits would wrap a second time once the span passes 2^32 / 30 ms.
inline uint32_t FramesBetween(uint32_t stamp, uint32_t now) {
  return static_cast<uint32_t>(uint64_t{now - stamp} * kFramesPerSecond / kMsPerSecond);
}
/// Whole frames since a play-clock stamp.
inline uint32_t FramesSince(uint32_t stamp) { return FramesBetween(stamp, activity::NowMs()); }
/// Whole frames since the controller's timing stamp; time that ran slowed since does not count.
inline uint32_t TimingStampFrames(const StateControl& control) {
  return FramesBetween(control.work.slowMotionStart, activity::NowMs() - control.work.slowMotionAccumulator);
}

/// The real clock's milliseconds as frames.
inline constexpr float kRealMsToFrames = 0.03f;
/// A gravity contact older than this many frames has settled.
inline constexpr float kGravityContactAgeFrames = 2.0f;
inline constexpr EventId kGravityContactEvent = MakeEventId("evPhysicsCollideGravity");
/// The controller's last transition on "evPhysicsCollideGravity" lies more than two frames of
/// the real clock before now.
inline bool GravityContactAged(const StateControl& control) {
  const auto t = static_cast<float>(control.GetTransitionTime(kGravityContactEvent));
  return static_cast<float>(GetShellNeighbour().RealClockMs()) * kRealMsToFrames - t > kGravityContactAgeFrames;
}

}  // namespace zyn::conditions
