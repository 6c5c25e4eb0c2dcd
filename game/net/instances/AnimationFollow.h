#pragma once
// How a duplica's animation follows its master's: the received time runs on with the frame
// in the playing modes, is wrapped by the loop or capped at the end, and the layer's own time
// closes a part of the gap each frame (the short way round a loop).
//
//   record.time = zyn::AdvanceAnimationTime(record.time, mode, 100.0f * scale, length);
//   layerTime = zyn::FollowAnimationTime(layerTime, record.time, mode, length, divisor);

#include <cstdint>

namespace zyn {

/// Play modes of the animation state.
enum AnimationPlayMode : uint8_t {
  kAnimationNone = 0,
  kAnimationOnce = 1,
  kAnimationLooped = 2,
  kAnimationPausedOnce = 3,
  kAnimationPausedLooped = 4,
  kAnimationStopped = 5,
};

/// The animation layer's time units per 30 Hz frame (3000 a second).
inline constexpr float kAnimationUnitsPerFrame = 100.0f;

/// The time after a frame's `step` (units): advanced in modes 1 and 2, then wrapped by the
/// length in modes 2 and 4 and capped at it in modes 1 and 3; a length of 0 or less neither
/// wraps nor caps; mode 5 keeps the time.
float AdvanceAnimationTime(float time, uint8_t mode, float step, float length);

/// The layer time moved toward `target` by the difference over `divisor` (below 1 counts as
/// 1), the short way round in the looping modes, then wrapped or capped as above.
float FollowAnimationTime(float layerTime, float target, uint8_t mode, float length, float divisor);

}  // namespace zyn
