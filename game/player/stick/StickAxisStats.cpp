/*
 * Folds each new stick sample into the running record of one axis, using the previous value and
 * change to tell whether a run goes on and whether a peak or valley was just left.
 */
#include "game/player/stick/StickAxisStats.h"

#include <algorithm>
#include <cmath>

namespace zyn {

void StickAxisStats::Update(float x, float frameStep) {
  float change = x - lastValue;
  // Only the change is zeroed. A drift of 0.01 still moves lastValue and the extremes.
  if (std::fabs(change) < kMinimumChange) change = 0.0f;
  // A turn or a stop starts a new run.
  if (change * lastDelta <= 0.0f && lastDelta != change)
    runTime = 0.0f;
  else
    runTime += frameStep;
  if (x < lastValue) {
    lastFalling = x;
    minimum = std::min(minimum, x);
    // lastRising equals the previous value only if the axis had last moved up to it, which makes
    // that value a peak.
    if (lastRising == lastValue) peakAverage = 0.99f * peakAverage + kTurnShare * lastRising;
  } else if (x > lastValue) {
    lastRising = x;
    maximum = std::max(maximum, x);
    if (lastFalling == lastValue) valleyAverage = 0.99f * valleyAverage + kTurnShare * lastFalling;
  } else {
    if (x == minimum) valleyAverage = kRestShare * minimum + (1.0f - kRestShare) * valleyAverage;
    if (x == maximum) peakAverage = (1.0f - kRestShare) * peakAverage + kRestShare * maximum;
  }
  if (runTime == 0.0f) runTime = frameStep;
  lastValue = x;
  lastDelta = change;
}

}  // namespace zyn
