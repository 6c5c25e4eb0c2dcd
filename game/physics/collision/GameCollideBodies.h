#pragma once
// The physics side of an instance as its collide component sees it: the shapes the client
// made for it (its own fixed shapes, else its rigid body's), their filter words, the shape of
// one primitive, and whether it has a proxy or a rigid body.
//
//   zyn::CollideBodiesSlot().Install(bodies);   // InstallGamePhysicsServices does this

#include "engine/collision/components/CollideBodies.h"

namespace zyn {

class GameCollideBodies final : public CollideBodies {
 public:
  uint32_t CollectGeometries(Instance& instance, const CollideComponent& component, CollisionGeomEntry** out,
                             uint32_t capacity) override;
  void ApplyFilter(Instance& instance, const CollideComponent& component, const CollisionFilterWords& words) override;
  CollisionGeomEntry* FindGeometry(Instance& instance, const CollideComponent& component,
                                   const CollisionPrimRef& primitive) override;
  bool ProxyFlags(Instance& instance, uint32_t& flags) override;
  bool HasRigidBody(Instance& instance) override;
};

}  // namespace zyn
