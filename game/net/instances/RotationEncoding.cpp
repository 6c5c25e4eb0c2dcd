/*
 * Stored angles run on past the half turn instead of jumping: each update wraps the stored value
 * for comparison only, then adds the short step to the unwrapped number. Only near the 16-bit
 * limit is the stored value itself wrapped.
 */
#include "game/net/instances/RotationEncoding.h"

#include <cstdint>
#include <cstdlib>

namespace zyn {

namespace {

constexpr uint32_t kRotationAxes = 3;
constexpr uint32_t kHeadingAxis = 2;
constexpr float kMilliradiansPerRadian = 1000.0f;
constexpr int64_t kHalfTurnSquared = int64_t{kHalfTurnMilliradians} * kHalfTurnMilliradians;

// A delta across the half turn, brought back the short way: the heading by a whole turn,
// the tilts by a further half turn against the delta.
int32_t ShortWayDelta(uint32_t axis, int32_t delta) {
  if (axis == kHeadingAxis) return delta > 0 ? delta - kTurnMilliradians : delta + kTurnMilliradians;
  return delta < 0 ? delta + kHalfTurnMilliradians : delta - kHalfTurnMilliradians;
}

}  // namespace

int32_t WrapMilliradians(int32_t stored) {
  // The absolute value keeps the remainder non-negative: 4000 gives 7141 % 6282 - 3141 = -2282,
  // and -4000 mirrors it to 2282.
  const int32_t wrapped = (std::abs(stored) + kHalfTurnMilliradians) % kTurnMilliradians - kHalfTurnMilliradians;
  return stored < 0 ? -wrapped : wrapped;
}

float DecodeMilliradians(int16_t stored) {
  return static_cast<float>(WrapMilliradians(stored)) / kMilliradiansPerRadian;
}

RotationChange EncodeRotation(int16_t stored[3], const float radians[3], bool& rotating) {
  int32_t delta[kRotationAxes];
  int64_t squared[kRotationAxes];
  bool still = true;
  bool outOfRange = false;
  bool aboveDeadBand = false;
  bool aboveReset = false;
  for (uint32_t axis = 0; axis < kRotationAxes; ++axis) {
    const int32_t target = static_cast<int32_t>(radians[axis] * kMilliradiansPerRadian);
    delta[axis] = target - WrapMilliradians(stored[axis]);
    squared[axis] = int64_t{delta[axis]} * delta[axis];
    still = still && delta[axis] == 0;
    outOfRange = outOfRange || std::abs(int32_t{stored[axis]}) > kStoredMilliradianLimit;
    aboveDeadBand = aboveDeadBand || squared[axis] >= kRotationDeadBandSquared;
    aboveReset = aboveReset || squared[axis] > kRotationResetSquared;
  }
  RotationChange change;
  if (still) {
    rotating = false;
    return change;
  }
  // This call only rewrites the same angle; the turn itself waits for the next one. The limit
  // leaves room for a half-turn step, as 29626 + 3141 = 32767.
  if (outOfRange) {
    for (uint32_t axis = 0; axis < kRotationAxes; ++axis) stored[axis] = static_cast<int16_t>(WrapMilliradians(stored[axis]));
    change.changed = true;
    change.kind = kRotationReset;
    return change;
  }
  // At rest a delta of 50 is ignored, but while rotating it is followed until all deltas are 0.
  if (!aboveDeadBand && !rotating) return change;
  if (!rotating) {
    change.kind = kRotationStart;
    rotating = true;
  }
  for (uint32_t axis = 0; axis < kRotationAxes; ++axis) {
    const int32_t step = squared[axis] > kHalfTurnSquared ? ShortWayDelta(axis, delta[axis]) : delta[axis];
    // Heading 3100 turning to -3100 has delta -6200 and step 82, so 3182 is stored, which wraps
    // back to -3100.
    stored[axis] = static_cast<int16_t>(static_cast<uint16_t>(stored[axis]) + static_cast<uint16_t>(step));
  }
  change.changed = true;
  // Overrides a start chosen above; `rotating` stays set.
  if (aboveReset) change.kind = kRotationReset;
  return change;
}

}  // namespace zyn
