#pragma once
// A point that follows one segment of a markup by a parameter t in [0, 1], and the nearest
// point of a markup to a point (optionally only on segments running within 45 degrees of a
// direction).
//
//   zyn::SegmentFollower follower;
//   follower.Init(&markup, npcPosition, 2, nullptr);
//   follower.Advance(speed);
//   const zyn::Vector3 at = follower.CurrentPoint();

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"

namespace zyn {

struct Markup;

struct SegmentFollower {
  const Markup* markup = nullptr;
  int32_t segment = 0;
  float t = 0.0f;
  Vector3 start = {};
  const void* data = nullptr;
  int32_t active = 0;

  /// Follows `segment` of the markup from the projection of `start` onto it.
  void Init(const Markup* followed, const Vector3& from, int32_t index, const void* userData);
  /// The point at parameter `at` (clamped to [0, 1]) along the segment; zero without a markup.
  Vector3 Point(float at) const;
  Vector3 CurrentPoint() const { return Point(t); }
  /// A frame at the current point facing (negative Y) along the segment's horizontal run, +Z
  /// up; a vertical or empty segment keeps the identity's axes.
  Matrix Frame() const;
  /// t grows by speed x 0.033 x the frame step over the segment's length, clamped to [0, 1];
  /// a segment of no length leaves t as it is.
  void Advance(float speed);
  /// The projection parameter of the point on the segment, clamped; 0 for a degenerate segment.
  float ParameterOf(const Vector3& point) const;
};

/// The squared distance from the point to the markup's nearest point (into `outPoint`, its
/// segment into `outIndex`), over the segments whose direction is within 45 degrees of
/// `direction` when given; the largest float when none qualifies.
float NearestMarkupPoint(const Markup& markup, const Vector3& point, const Vector3* direction, Vector3* outPoint,
                         int32_t* outIndex);

/// Of two markups (either may be null), the one whose nearest point to `point` is nearer (A on a
/// tie), with that point and segment; null when neither has one.
const Markup* NearerMarkupPoint(Vector3* outPoint, int32_t* outSegment, const Markup* a, const Markup* b,
                                const Vector3& point, const Vector3* facing);

}  // namespace zyn
