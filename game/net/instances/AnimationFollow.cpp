#include "game/net/instances/AnimationFollow.h"

#include <cmath>
#include <cstdint>

namespace zyn {

namespace {

bool IsPlaying(uint8_t mode) { return mode == kAnimationOnce || mode == kAnimationLooped; }
bool IsLooping(uint8_t mode) { return mode == kAnimationLooped || mode == kAnimationPausedLooped; }
bool IsCapped(uint8_t mode) { return mode == kAnimationOnce || mode == kAnimationPausedOnce; }

// Wrapped by the loop or capped at the end, as the mode asks; a length of nothing leaves it.
float Bound(float time, uint8_t mode, float length) {
  if (!(length > 0.0f)) return time;
  if (IsLooping(mode)) {
    const float wrapped = std::fmod(time, length);
    return wrapped < 0.0f ? wrapped + length : wrapped;
  }
  if (IsCapped(mode) && time > length) return length;
  return time;
}

}  // namespace

float AdvanceAnimationTime(float time, uint8_t mode, float step, float length) {
  if (IsPlaying(mode)) time += step;
  return Bound(time, mode, length);
}

float FollowAnimationTime(float layerTime, float target, uint8_t mode, float length, float divisor) {
  float difference = target - layerTime;
  if (IsLooping(mode) && length > 0.0f) {
    const float half = 0.5f * length;
    if (difference > half) difference -= length;
    if (difference < -half) difference += length;
  }
  if (difference == 0.0f) return layerTime;
  const float by = divisor >= 1.0f ? divisor : 1.0f;  // also for a divisor that is not a number
  return Bound(layerTime + difference / by, mode, length);
}

}  // namespace zyn
