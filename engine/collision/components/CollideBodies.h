#pragma once
// What a collide component asks of the physics side of its instance (the multibody client's
// shapes, rigid body, ragdoll, proxy and cloth components): the collision geometries to wake,
// the filter words handed to every holder of the instance's shapes, the geometry of one of
// its primitives and its proxy's flags. The least answers: no geometries, no holders.

#include <cstdint>

#include "engine/collision/rays/CollisionFilter.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class CollideComponent;
class Instance;
struct CollisionGeomEntry;
struct CollisionPrimRef;

class CollideBodies {
 public:
  virtual ~CollideBodies() = default;
  /// The instance's geometries: its own shape set when it has one, else the first shape of
  /// each ragdoll bone's body, else every shape of its rigid body. At most `capacity`
  /// written; returns how many.
  virtual uint32_t CollectGeometries(Instance& instance, const CollideComponent& component,
                                     CollisionGeomEntry** out, uint32_t capacity) = 0;
  /// Gives the words to every shape of the own shape set, then to the proxy, ragdoll and
  /// rigid-body components' group masks, and tells the cloth to refresh its colliders.
  virtual void ApplyFilter(Instance& instance, const CollideComponent& component,
                           const CollisionFilterWords& words) = 0;
  /// The shape whose user record names the primitive: from the own shape set when it is not
  /// empty, else from the rigid body's shapes; null when none.
  virtual CollisionGeomEntry* FindGeometry(Instance& instance, const CollideComponent& component,
                                           const CollisionPrimRef& primitive) = 0;
  /// False without a proxy component; else its flag word.
  virtual bool ProxyFlags(Instance& instance, uint32_t& flags) = 0;
  /// The instance has a rigid-body component.
  virtual bool HasRigidBody(Instance& instance) = 0;
};

class NoCollideBodies final : public CollideBodies {
 public:
  uint32_t CollectGeometries(Instance&, const CollideComponent&, CollisionGeomEntry**, uint32_t) override { return 0; }
  void ApplyFilter(Instance&, const CollideComponent&, const CollisionFilterWords&) override {}
  CollisionGeomEntry* FindGeometry(Instance&, const CollideComponent&, const CollisionPrimRef&) override {
    return nullptr;
  }
  bool ProxyFlags(Instance&, uint32_t&) override { return false; }
  bool HasRigidBody(Instance&) override { return false; }
};

ServiceSlot<CollideBodies>& CollideBodiesSlot();
inline CollideBodies& GetCollideBodies() { return CollideBodiesSlot().Get(); }

}  // namespace zyn
