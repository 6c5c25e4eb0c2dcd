#pragma once
// The navigation objects an object family's state holds: a counted reference to a planner
// obstacle, or a repulsor it owns, made and released through one service. The real service
// builds middleware objects; tests put a recording one in its place.
//
//   zyn::NavResourceReference navReference;            // null at construction
//   navReference = slot.Get().CreateBoxObstacle(position, rotation, halfExtents, 15);
//   zyn::ReleaseNavResourceReference(navReference);    // teardown: dropped when held

#include <cstdint>

#include "bfx/runtime/handles/ResourceHandle.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace bfx {
class RepulsorImpl;
}

namespace zyn {

/// A planner obstacle's handle or an owned repulsor; null when it holds neither.
struct NavResourceReference {
  bfx::ResourceHandle obstacle;
  bfx::RepulsorImpl* repulsor = nullptr;
  bool IsValid() const { return obstacle.GetBlock() != nullptr || repulsor != nullptr; }
};

/// A repulsor's three shape values: its radius and two further extents.
struct NavRepulsorParams {
  float radius;
  float second;
  float third;
};

class NavResourceReferences {
 public:
  virtual ~NavResourceReferences() = default;
  /// Removes the obstacle or destroys the repulsor; the reference is null afterwards.
  virtual void Release(NavResourceReference& reference) = 0;
  /// An obstacle of the box from -halfExtents to +halfExtents at the position, turned by the
  /// rotation, with `penalty` over every layer and class; null when none is made.
  virtual NavResourceReference CreateBoxObstacle(const Vector3& position, const Quaternion& rotation,
                                                 const Vector3& halfExtents, uint32_t penalty) = 0;
  /// A repulsor of the shape at the position, with `mask` as both of its masks.
  virtual NavResourceReference CreateRepulsor(const Vector3& position, const NavRepulsorParams& params,
                                              uint32_t mask) = 0;
};

/// The middleware's obstacles and repulsors.
class PlannerNavResourceReferences final : public NavResourceReferences {
 public:
  void Release(NavResourceReference& reference) override;
  NavResourceReference CreateBoxObstacle(const Vector3& position, const Quaternion& rotation,
                                         const Vector3& halfExtents, uint32_t penalty) override;
  NavResourceReference CreateRepulsor(const Vector3& position, const NavRepulsorParams& params,
                                      uint32_t mask) override;
};

ServiceSlot<NavResourceReferences>& NavResourceReferencesSlot();

/// Releases the reference through the service when it holds something.
void ReleaseNavResourceReference(NavResourceReference& reference);

}  // namespace zyn
