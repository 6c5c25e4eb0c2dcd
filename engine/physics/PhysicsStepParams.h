#pragma once
// The values of one step that every island reads: refilled by each solve, handed by
// pointer to the islands and copied into each island job.

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

struct PhysicsStepParams {
  Vector3 gravity;
  float timeStep;
  float contactSlop;
  float bounceThreshold;
  float errorReductionInverse;  ///< 1 / errorReduction, 0 when errorReduction is not above 0
  uint16_t reportWarnings;
  float dt;                     ///< the step's dt, read by the solver and integration
  float relaxation;
  float errorReduction;
};

}  // namespace zyn
