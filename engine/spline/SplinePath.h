#pragma once
// A path: a position curve, an optional rotation curve and an optional second vector curve
// (what it carries is its user's choice), each with its own cursor, moved together.
//
//   zyn::SplinePath path = {&positions, &rotations, nullptr};
//   each frame:  if (path.Advance(dt)) OnPathEnd();
//   zyn::EvaluateCurve(&at, *path.position, path.positionCursor.segment, path.positionCursor.time);

#include "engine/core/math/Vector.h"
#include "engine/spline/SplineCursor.h"

namespace zyn {

struct SplinePath {
  const VectorCurve* position = nullptr;    ///< may be null
  const RotationCurve* rotation = nullptr;  ///< may be null
  const VectorCurve* second = nullptr;      ///< may be null
  SplineCursor positionCursor = {};
  SplineCursor rotationCursor = {};
  SplineCursor secondCursor = {};

  /// Advances the position cursor, then the rotation and second cursors while no end has
  /// been reached; true when any curve reached an end.
  bool Advance(float dt);
  /// The sampled position nearest `point` (zero without a position curve); the other
  /// cursors are placed at the time found.
  void ClosestPoint(Vector3* out, const Vector3& point);
};

}  // namespace zyn
