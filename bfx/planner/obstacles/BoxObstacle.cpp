/*
 * Describes a box obstacle in its own frame and in space: point tests go through the inverse
 * transform to compare against an axis-aligned box, while bounds and planes come from transforming
 * the box outward. The constructor works out the planes once, and MakeObstacleCutShape packs an
 * obstacle's planes with the tolerances for a cut.
 */
#include "bfx/planner/obstacles/BoxObstacle.h"

#include <algorithm>
#include <cmath>

#include "bfx/runtime/system/SystemContext.h"

namespace bfx {
namespace {

/// The shortest edge a cut makes: a ten-thousandth of the unit length, or as far as single
/// precision resolves at the obstacle's distance from the origin.
constexpr float kEdgeShareOfUnit = 0.0001f;
constexpr float kEdgeShareOfDistance = 2.98e-7f;

// Each bit picks the max side of one axis: bits 5 gives max x, min y, max z.
Vec3 Corner(const Box& box, int32_t bits) {
  return {(bits & 1) != 0 ? box.max.x : box.min.x, (bits & 2) != 0 ? box.max.y : box.min.y,
          (bits & 4) != 0 ? box.max.z : box.min.z};
}

float Clamped(float value, float lo, float hi) { return std::min(std::max(value, lo), hi); }

}  // namespace

// The transform must be rigid: RigidInverse, the plane normals and the local-space lengths count
// on unit, perpendicular axes.
BoxObstacle::BoxObstacle(Planner* planner, int32_t number, int32_t obstacleSerial, const Matrix4& transform,
                         const Box& localBox, const ObstacleDat& obstacleParams)
    : ObstacleImpl(planner, number, obstacleSerial, obstacleParams),
      transform_(transform),
      inverse_(RigidInverse(transform)),
      localBox_(localBox) {
  const Vec3 axes[3] = {{transform.m[0][0], transform.m[0][1], transform.m[0][2]},
                        {transform.m[1][0], transform.m[1][1], transform.m[1][2]},
                        {transform.m[2][0], transform.m[2][1], transform.m[2][2]}};
  const Vec3 lowest = TransformPoint(localBox.min, transform);
  const Vec3 highest = TransformPoint(localBox.max, transform);
  for (int32_t i = 0; i < 3; ++i) {
    // The normals point inward, so inside points have a dot product no smaller than the stored
    // value. Untransformed, x from -1 to 2 gives (1,0,0) with -1 and (-1,0,0) with -2.
    planes_[2 * i] = {axes[i], Dot(axes[i], lowest)};
    planes_[2 * i + 1] = {axes[i] * -1.0f, -Dot(axes[i], highest)};
  }
}

void BoxObstacle::GetBoundingSphere(BoundingSphere* out) const {
  out->centre = TransformPoint((localBox_.min + localBox_.max) * 0.5f, transform_);
  out->radius = Vec3Length(localBox_.max - localBox_.min) * 0.5f;
}

void BoxObstacle::GetBounds(Box* out) const {
  *out = kEmptyBox;
  constexpr int32_t kCorners = 8;
  for (int32_t bits = 0; bits < kCorners; ++bits) {
    const Vec3 corner = TransformPoint(Corner(localBox_, bits), transform_);
    *out = BoxUnion(*out, {corner, corner});
  }
}

bool BoxObstacle::ContainsPoint(const Vec3& point, float margin) const {
  const Vec3 local = TransformPoint(point, inverse_);
  // The margin moves the faces out but keeps square corners: a point 1 beyond two faces passes
  // with margin 1, though DistanceToPoint gives about 1.41.
  return local.x >= localBox_.min.x - margin && local.x <= localBox_.max.x + margin &&
         local.y >= localBox_.min.y - margin && local.y <= localBox_.max.y + margin &&
         local.z >= localBox_.min.z - margin && local.z <= localBox_.max.z + margin;
}

float BoxObstacle::DistanceToPoint(const Vec3& point) const {
  const Vec3 local = TransformPoint(point, inverse_);
  // A point inside clamps to itself, so its distance is 0.
  const Vec3 nearest{Clamped(local.x, localBox_.min.x, localBox_.max.x), Clamped(local.y, localBox_.min.y, localBox_.max.y),
                     Clamped(local.z, localBox_.min.z, localBox_.max.z)};
  return Vec3Length(local - nearest);
}

void BoxObstacle::GetPlanes(Plane* out, int32_t* count) const {
  for (int32_t i = 0; i < kPlaneCount; ++i) out[i] = planes_[i];
  *count = kPlaneCount;
}

ObstacleCutShape MakeObstacleCutShape(const ObstacleImpl& obstacle, float margin) {
  ObstacleCutShape shape{};
  shape.obstacleId = obstacle.id;
  BoundingSphere sphere;
  obstacle.GetBoundingSphere(&sphere);
  // With a world scale of 1 and a centre 10000 from the origin, the second term wins: 0.00298
  // against 0.0001.
  shape.minEdgeLength = std::max(GetWorldScale() * kEdgeShareOfUnit, Vec3Length(sphere.centre) * kEdgeShareOfDistance);
  shape.margin = margin;
  obstacle.GetPlanes(shape.planes, &shape.planeCount);
  return shape;
}

}  // namespace bfx
