#pragma once
// What every dynamic obstacle of a space's planner keeps: its planner, its number in the
// planner's obstacle registry, its serial, its place in the registry's list, the parameter
// block it was made with and the layers it is cut into, and the geometry every kind of
// obstacle answers. The box obstacle derives from it; the planner counts the live ones.
//
//   registry.RegisterObstacle(obstacle);        // obstacle->id from AllocateObstacleNumber

#include <cstdint>

#include "bfx/runtime/geometry/Box.h"
#include "bfx/runtime/geometry/Segments.h"
#include "bfx/runtime/geometry/Vec3.h"
#include "bfx/runtime/handles/HandleTargetBase.h"

namespace bfx {

class Planner;

/// The parameter block an obstacle is made with, kept whole.
struct ObstacleDat {
  /// Bit i: cut the obstacle into planner layer i.
  uint32_t m_layers = 0;
  /// The cost multiplier of the covered areas.
  float m_penaltyMult = 1.0f;
  /// ORed into the owner mask of the covered areas (bits 0-15 count).
  uint32_t m_mask = 0;
  /// Kept with the obstacle, not read by the planner.
  uint32_t carriedWords[5] = {};
};
static_assert(sizeof(ObstacleDat) == 32, "eight words");

struct BoundingSphere {
  Vec3 centre;
  float radius;
};

class ObstacleImpl : public HandleTargetBase {
 public:
  /// Counted in the planner's live and created obstacles.
  ObstacleImpl(Planner* planner, int32_t number, int32_t obstacleSerial, const ObstacleDat& obstacleParams);
  /// Leaves the planner's live count; its handle block loses it.
  ~ObstacleImpl() override;

  virtual void GetBoundingSphere(BoundingSphere* out) const = 0;
  /// The axis-aligned box round it, space coordinates.
  virtual void GetBounds(Box* out) const = 0;
  /// The point lies inside or on the obstacle grown by `margin` on every side.
  virtual bool ContainsPoint(const Vec3& point, float margin) const = 0;
  /// The distance from the point to the obstacle; 0 inside.
  virtual float DistanceToPoint(const Vec3& point) const = 0;
  /// The planes whose common inside is the obstacle (normals pointing in), and their count.
  virtual void GetPlanes(Plane* out, int32_t* count) const = 0;

  Planner* owner;
  /// 1..4095: the obstacle's number in its planner's registry.
  int32_t id;
  /// The planner instance's obstacle counter when the obstacle was asked for.
  int32_t serial;
  /// The registry's list, newest first.
  ObstacleImpl* next = nullptr;
  ObstacleImpl* previous = nullptr;
  ObstacleDat params;
  /// Bit i set while the obstacle is cut into layer i.
  uint32_t insertedLayers = 0;
};

}  // namespace bfx
