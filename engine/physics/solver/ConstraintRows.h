#pragma once
// Where the row builders of joints and contact manifolds write their rows: the island's
// structure-of-arrays row block, addressed by row index.

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

/// The four jacobian vectors of one row: body A linear and angular, body B linear and angular.
struct RowJacobian {
  Vector3 linearA;
  Vector3 angularA;
  Vector3 linearB;
  Vector3 angularB;
};

struct ConstraintRows {
  RowJacobian* jacobian;
  float* positionError;
  float* targetVelocity;
  float* lowerBound;
  float* upperBound;

  /// Writes the bounds, error and target of row i (the jacobian is written by the caller).
  void Set(uint32_t i, float error, float target, float lower, float upper) {
    positionError[i] = error;
    targetVelocity[i] = target;
    lowerBound[i] = lower;
    upperBound[i] = upper;
  }
};

}  // namespace zyn
