#pragma once
// A dynamic oriented box in a planner's space: its frame (the box's local axes and
// position in space coordinates) with the inverse, its local extent, and the six planes
// whose common inside it is; and the cut shape the area cutter receives for it.
//
//   auto* box = new (bfx::kCategoryObstacles) bfx::BoxObstacle(planner, id, serial, frame, extent, params);
//   const bfx::ObstacleCutShape shape = bfx::MakeObstacleCutShape(*box, layerClearance);

#include <cstdint>

#include "bfx/planner/obstacles/ObstacleImpl.h"
#include "bfx/runtime/geometry/Box.h"
#include "bfx/runtime/geometry/Segments.h"
#include "bfx/runtime/geometry/Transform.h"

namespace bfx {

class BoxObstacle : public ObstacleImpl {
 public:
  static constexpr int32_t kPlaneCount = 6;

  /// A box over `localBox` of the frame `transform` (box to space coordinates).
  BoxObstacle(Planner* planner, int32_t number, int32_t obstacleSerial, const Matrix4& transform, const Box& localBox,
              const ObstacleDat& obstacleParams);

  void GetBoundingSphere(BoundingSphere* out) const override;
  void GetBounds(Box* out) const override;
  bool ContainsPoint(const Vec3& point, float margin) const override;
  float DistanceToPoint(const Vec3& point) const override;
  void GetPlanes(Plane* out, int32_t* count) const override;

  const Matrix4& GetTransform() const { return transform_; }
  const Box& GetLocalBox() const { return localBox_; }

 private:
  Matrix4 transform_;
  Matrix4 inverse_;
  Box localBox_;
  Plane planes_[kPlaneCount];
};

/// What the area cutter receives for one insertion.
struct ObstacleCutShape {
  static constexpr int32_t kMostPlanes = 12;

  int32_t obstacleId;
  /// Edges shorter than this are not made.
  float minEdgeLength;
  /// How far the planes are pushed out.
  float margin;
  Plane planes[kMostPlanes];
  int32_t planeCount;
};

/// The cut shape of the obstacle grown by `margin` (the layer's clearance).
ObstacleCutShape MakeObstacleCutShape(const ObstacleImpl& obstacle, float margin);

}  // namespace bfx
