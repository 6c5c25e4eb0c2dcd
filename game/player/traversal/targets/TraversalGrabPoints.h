#pragma once
// What the markup attach geometry asks of the traversal code and the physics not built yet:
// the water, perch, vertical-beam, wall and region grab points, the markup region test, her
// traversal target's point, the neighbouring segment within reach, the traversal slope value
// of her state control, and the world point of a contact on the rigid body that carries a
// moving markup. Until those land the least answers keep the given point, pass no region
// test, find no neighbour, give a slope value of 0 and know no rigid body; tests put in
// their own.
//
//   zyn::TraversalGrabPoints& points = zyn::GetTraversalGrabPoints();
//   const zyn::Vector3 grab = points.PerchGrabPoint(hero, point, direction);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
struct Markup;

class TraversalGrabPoints {
 public:
  virtual ~TraversalGrabPoints() = default;
  /// The point she grabs a water surface markup at.
  virtual Vector3 WaterGrabPoint(Instance& player, const Vector3& point, const Markup& markup) = 0;
  /// The point she perches at: ahead along the direction and lowered, by her object data.
  virtual Vector3 PerchGrabPoint(Instance& player, const Vector3& point, const Vector3& direction) = 0;
  /// The point she holds a vertical beam at: back along its normal and lowered.
  virtual Vector3 BeamGrabPoint(Instance& player, const Markup& markup, const Vector3& point) = 0;
  /// The point she grabs a wall markup's segment at.
  virtual Vector3 WallGrabPoint(Instance& player, int32_t segment, const Vector3& point, const Markup& markup,
                                const Vector3& velocity) = 0;
  /// The point she grabs a markup's region at.
  virtual Vector3 RegionGrabPoint(Instance& player, int32_t segment, const Vector3& point, const Markup& markup,
                                  const Vector3& velocity) = 0;
  /// She stands in the markup's region (its region point computed first).
  virtual bool InMarkupRegion(Instance& player, const Markup& markup) = 0;
  /// Her current traversal target's point, adjusted for a water markup.
  virtual Vector3 TraversalTargetPoint(Instance& player, const Vector3& point) = 0;
  /// A segment beside the one at the point that lies within reach, or -1.
  virtual int32_t NeighbourSegmentInReach(Instance& player, const Markup& markup, const Vector3& point,
                                          float reach) = 0;
  /// The traversal slope value her state control holds.
  virtual float TraversalSlopeValue(Instance& player) = 0;
  /// The world point of the contact point on the owner's rigid body; false without one.
  virtual bool BodyWorldPoint(Instance& owner, const Vector3& contactPoint, Vector3* out) = 0;
};

class LeastTraversalGrabPoints final : public TraversalGrabPoints {
 public:
  Vector3 WaterGrabPoint(Instance&, const Vector3& point, const Markup&) override { return point; }
  Vector3 PerchGrabPoint(Instance&, const Vector3& point, const Vector3&) override { return point; }
  Vector3 BeamGrabPoint(Instance&, const Markup&, const Vector3& point) override { return point; }
  Vector3 WallGrabPoint(Instance&, int32_t, const Vector3& point, const Markup&, const Vector3&) override {
    return point;
  }
  Vector3 RegionGrabPoint(Instance&, int32_t, const Vector3& point, const Markup&, const Vector3&) override {
    return point;
  }
  bool InMarkupRegion(Instance&, const Markup&) override { return false; }
  Vector3 TraversalTargetPoint(Instance&, const Vector3& point) override { return point; }
  int32_t NeighbourSegmentInReach(Instance&, const Markup&, const Vector3&, float) override { return -1; }
  float TraversalSlopeValue(Instance&) override { return 0.0f; }
  bool BodyWorldPoint(Instance&, const Vector3&, Vector3*) override { return false; }
};

ServiceSlot<TraversalGrabPoints>& TraversalGrabPointsSlot();
inline TraversalGrabPoints& GetTraversalGrabPoints() { return TraversalGrabPointsSlot().Get(); }

}  // namespace zyn
