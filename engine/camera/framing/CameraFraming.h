#pragma once
// The horizontal framing geometry of the simple camera: how far to turn about the pivot, or
// how far to stand back, so that a point comes to lie at a given angle in the view.
//
//   float turn = zyn::ComputeFramingYaw(fieldOfView, camera, point, pivot);
//   zyn::FramingDistance back = zyn::ComputeFramingDistance(fieldOfView, camera, b, a);

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

/// The lengths d of the third side of a triangle with side a, the side b opposite the angle
/// between a and d: 0, 1 or 2 of them (d1 the larger).
struct TriangleSides {
  int32_t count;
  float d1;
  float d2;
};
TriangleSides SolveTriangleSide(float angle, float a, float b);

/// The intersections of two circles in the horizontal plane: 0, 1 or 2 points.
struct CirclePoints {
  int32_t count;
  Vector3 p1;
  Vector3 p2;
};
CirclePoints IntersectCirclesXY(const Vector3& centre1, float r1, const Vector3& centre2, float r2);

/// The signed yaw about the pivot that brings the point to a third of `angle` from the view
/// axis, keeping the camera's distance from the pivot; 0 when no camera place does.
float ComputeFramingYaw(float angle, const Vector3& camera, const Vector3& point, const Vector3& pivot);

/// The distance from which the half-way point of a and b lies at a third of `angle` off the
/// camera's line to b, with that sideways offset.
struct FramingDistance {
  float distance;
  Vector3 offset;  ///< (x, y, 0, 0)
};
FramingDistance ComputeFramingDistance(float angle, const Vector3& camera, const Vector3& b, const Vector3& a);

}  // namespace zyn
