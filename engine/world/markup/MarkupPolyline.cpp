/*
 * Projects a point onto markup geometry, either onto a whole polyline in three dimensions or onto
 * one endless line measured in the xy plane. Both put the points through the optional transform
 * first, so the target must be in the transform's output space.
 */
#include "engine/world/markup/MarkupPolyline.h"

#include <algorithm>

#include "engine/core/math/Angles.h"
#include "engine/world/markup/MarkupRecords.h"

namespace zyn {
namespace {

/// The search starts from this squared distance.
constexpr float kFarSquared = 9.9998e9f;
/// The running parameter stays this far below the last point.
constexpr float kParameterEndMargin = 1.001f;
constexpr float kQuarterTurn = 1.5707963705062866f;

Vector3 Through(const Vector3& p, const Matrix* transform) {
  Vector3 out = transform != nullptr ? TransformPoint(p, *transform) : p;
  out.w = 0.0f;
  return out;
}

Vector3 Along(const Vector3& a, const Vector3& d, float t) { return Vector3{a.x + d.x * t, a.y + d.y * t, a.z + d.z * t, 0.0f}; }

}  // namespace

PolylineNearest NearestPointOnPolyline(const MarkupPointBlock& block, const Matrix* transform, const Vector3& target) {
  PolylineNearest nearest;
  const int32_t count = block.count;
  if (count < 2) return nearest;
  const Vector3* points = block.Points();
  // A polyline farther than about 99,999 units from the target leaves the result at its defaults,
  // with segment -1.
  float best = kFarSquared;
  Vector3 a = Through(points[0], transform);
  for (int32_t i = 0; i + 1 < count; ++i) {
    const Vector3 b = Through(points[i + 1], transform);
    const Vector3 d{b.x - a.x, b.y - a.y, b.z - a.z, 0.0f};
    const float lengthSquared = d.x * d.x + d.y * d.y + d.z * d.z;
    float t = 0.0f;
    // Two equal points make a segment of no length; t stays 0, which avoids dividing by zero and
    // tests the point itself.
    if (lengthSquared > 0.0f) {
      t = ((target.x - a.x) * d.x + (target.y - a.y) * d.y + (target.z - a.z) * d.z) / lengthSquared;
      t = std::clamp(t, 0.0f, 1.0f);
    }
    const Vector3 on = Along(a, d, t);
    const float dx = target.x - on.x, dy = target.y - on.y, dz = target.z - on.z;
    const float distanceSquared = dx * dx + dy * dy + dz * dz;
    if (distanceSquared < best) {
      best = distanceSquared;
      nearest.point = on;
      nearest.segment = i;
      nearest.heading = WrapAngleTwoPi(HeadingOf(d) - kQuarterTurn);
      // With 4 points, the end of segment 2 gives 3.0, cut to 2.999, so the whole part still names
      // a real segment.
      nearest.parameter = std::clamp(static_cast<float>(i) + t, 0.0f, static_cast<float>(count) - kParameterEndMargin);
    }
    a = b;
  }
  return nearest;
}

float NearestParameterOnLine(const Vector3& p, const Vector3& q, const Vector3& r, const Matrix* transform,
                             Vector3* point) {
  const Vector3 a = Through(p, transform), b = Through(q, transform);
  const Vector3 d{b.x - a.x, b.y - a.y, b.z - a.z, 0.0f};
  const float lengthSquared = d.x * d.x + d.y * d.y;
  // The parameter is not clamped: for p (0,0,0), q (10,0,5) and r (15,3,9), t is 150 / 100 = 1.5
  // and the point is (15, 0, 7.5).
  const float t = lengthSquared > 0.0f ? ((r.x - a.x) * d.x + (r.y - a.y) * d.y) / lengthSquared : 0.0f;
  if (point != nullptr) *point = Along(a, d, t);
  return t;
}

}  // namespace zyn
