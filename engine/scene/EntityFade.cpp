#include "engine/scene/EntityFade.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace zyn {

namespace {

/// Moves `value` toward `target` by at most `dt`.
void StepToward(float& value, float target, float dt) { value += std::clamp(target - value, -dt, dt); }

bool WithinVectorTolerance(float difference) {
  return difference > -EntityFade::kVectorTolerance && difference < EntityFade::kVectorTolerance;
}

}  // namespace

bool EntityFade::Step(float dt) {
  float* values = &current.x;
  const float* targets = &target.x;
  // Settled is judged on what is left to move, not on the clamped step: a step of 0 (or a
  // step shorter than the tolerance) would otherwise snap a fade still far from its target.
  bool settled = true;
  for (int i = 0; i < 3; ++i) settled &= WithinVectorTolerance(targets[i] - values[i]);
  for (int i = 0; i < 2; ++i) settled &= std::fabs(targetScalars[i] - currentScalars[i]) < kScalarTolerance;
  if (settled) {
    current = target;
    currentScalars[0] = targetScalars[0];
    currentScalars[1] = targetScalars[1];
    return false;
  }
  for (int i = 0; i < 4; ++i) StepToward(values[i], targets[i], dt);
  for (int i = 0; i < 2; ++i) StepToward(currentScalars[i], targetScalars[i], dt);
  return true;
}

void EntityFade::ResetReference() {
  flags &= static_cast<uint8_t>(~kHasReference);
  reference = {FLT_MAX, FLT_MAX, FLT_MAX, 0.0f};
}

}  // namespace zyn
