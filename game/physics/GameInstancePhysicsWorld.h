#pragma once
// How an instance enters and leaves the game's physics world: its object's physical
// definition decides; a dynamic entry gets a rigid-body component and a body made from its
// current collision set, any other entry fixed shapes from that set; leaving removes them.
//
//   zyn::InstancePhysicsWorldSlot().Install(world);   // InstallGamePhysicsServices does this

#include "engine/instance/InstancePhysicsWorld.h"

namespace zyn {

class GameInstancePhysicsWorld final : public InstancePhysicsWorld {
 public:
  bool FindPhysicalDefinition(Instance& instance, uint32_t& flags) override;
  /// The client keeps no hold on bodies between frames.
  bool ClientHoldsBodies() override { return false; }
  void ReleaseInstanceBodies(Instance& instance) override;
  ISavableComponent* FindRigidBody(Instance& instance) override;
  bool RigidBodyHasBody(Instance& instance) override;
  bool CreateRigidBody(Instance& instance) override;
  void AddInstanceBodies(Instance& instance) override;
  void AddInstanceCollision(Instance& instance, bool withDescription) override;
  void ReleaseNavigationObjects(Instance& instance) override;
  /// 1 when the instance's collide component was refreshed, else 0.
  int32_t RefreshCollide(Instance& instance) override;
  /// Frees the joints the instance's joint component made.
  void ReleaseJoints(Instance& instance) override;
  int32_t RemoveRigidBody(Instance& instance) override;
};

}  // namespace zyn
