#pragma once
// A counted reference to a navigation planner resource, held by an object family's state, the
// navigation layer's box obstacles that hand such references out, and its release of them. The
// navigation layer sits above the families: it installs the real obstacles and release; the
// least makes no obstacle (the least planner holds no resources) and its release leaves the
// reference null.
//
//   zyn::NavResourceReference navReference;            // null at construction
//   navReference = slot.Get().CreateBoxObstacle(position, rotation, halfExtents, 15);
//   zyn::ReleaseNavResourceReference(navReference);    // teardown: dropped when held

#include <cstdint>

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

/// One word naming a planner resource; null when it holds none.
struct NavResourceReference {
  void* resource = nullptr;
  bool IsValid() const { return resource != nullptr; }
};

class NavResourceReferences {
 public:
  virtual ~NavResourceReferences() = default;
  /// Drops one reference to the resource; the reference is null afterwards.
  virtual void Release(NavResourceReference& reference) = 0;
  /// An obstacle of the box from -halfExtents to +halfExtents at the position, turned by the
  /// rotation, with the planner's parameter; null when none is made.
  virtual NavResourceReference CreateBoxObstacle(const Vector3& position, const Quaternion& rotation,
                                                 const Vector3& halfExtents, uint32_t parameter) = 0;
};

class LeastNavResourceReferences : public NavResourceReferences {
 public:
  void Release(NavResourceReference& reference) override { reference.resource = nullptr; }
  NavResourceReference CreateBoxObstacle(const Vector3&, const Quaternion&, const Vector3&, uint32_t) override {
    return {};
  }
};

ServiceSlot<NavResourceReferences>& NavResourceReferencesSlot();

/// Releases the reference through the navigation layer when it holds a resource.
void ReleaseNavResourceReference(NavResourceReference& reference);

}  // namespace zyn
