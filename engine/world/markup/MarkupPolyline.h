#pragma once
// Nearest-point helpers over markup geometry, used to attach to a markup and by the ledge
// search: the nearest point on a point block's polyline, and the nearest parameter on a line.
//
//   zyn::PolylineNearest near = zyn::NearestPointOnPolyline(*data.points, &frame, position);
//   float t = zyn::NearestParameterOnLine(p, q, r, nullptr, &onLine);

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"

namespace zyn {

struct MarkupPointBlock;

/// Where a polyline comes nearest a point.
struct PolylineNearest {
  Vector3 point;
  /// The segment the point lies on; -1 when the polyline has no segment.
  int32_t segment = -1;
  /// The segment's heading less a quarter turn, in [0, 2 pi).
  float heading = 0.0f;
  /// segment + the parameter on it, within [0, count - 1.001].
  float parameter = 0.0f;
};

/// The nearest point to `target` over every segment of the block's points (through
/// `transform` when given); on equal distances the earlier segment wins.
PolylineNearest NearestPointOnPolyline(const MarkupPointBlock& block, const Matrix* transform, const Vector3& target);

/// The parameter t of the point of line p-q nearest to r, measured in the xy plane (p and q
/// through `transform` when given); writes p + t (q - p) to `point` (optional). 0 for a line
/// with no horizontal length.
float NearestParameterOnLine(const Vector3& p, const Vector3& q, const Vector3& r, const Matrix* transform,
                             Vector3* point);

}  // namespace zyn
