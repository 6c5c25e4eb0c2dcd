#pragma once
// What the instance layer asks of the physics side when an instance enters or leaves the
// physics world: its physical definition, the multibody client's bodies and collision, the
// rigid-body component and the collide component's refresh. The physics subsystems install
// theirs; until then the least world knows no definitions, so nothing enters.
//
//   zyn::ScopedService<zyn::InstancePhysicsWorld> use(zyn::InstancePhysicsWorldSlot(), fake);
//   instance->AddToPhysicsWorld(true);                   // see Instance.h

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
class ISavableComponent;

class InstancePhysicsWorld {
 public:
  /// Bits of a physical definition's flags.
  static constexpr uint32_t kDefinitionDynamic = 0x2;
  static constexpr uint32_t kDefinitionStartsDynamic = 0x4;

  virtual ~InstancePhysicsWorld() = default;
  /// The flags of the instance's physical definition; false when it has none.
  virtual bool FindPhysicalDefinition(Instance& instance, uint32_t& flags) = 0;
  /// True while the multibody client holds the instance's bodies (its state flag 0x1).
  virtual bool ClientHoldsBodies() = 0;
  /// Takes the instance's bodies and collision out of the physics world.
  virtual void ReleaseInstanceBodies(Instance& instance) = 0;
  /// The instance's rigid-body component, or null.
  virtual ISavableComponent* FindRigidBody(Instance& instance) = 0;
  /// True when the rigid-body component has a body in the world.
  virtual bool RigidBodyHasBody(Instance& instance) = 0;
  /// Creates the rigid-body component from the definition; false when none could be made.
  virtual bool CreateRigidBody(Instance& instance) = 0;
  /// Adds the instance's bodies as its rigid body describes them.
  virtual void AddInstanceBodies(Instance& instance) = 0;
  /// Adds the instance's collision as fixed collision (with or without its description).
  virtual void AddInstanceCollision(Instance& instance, bool withDescription) = 0;
  /// Releases the navigation objects its collide component holds.
  virtual void ReleaseNavigationObjects(Instance& instance) = 0;
  /// Refreshes the collide component; its result (0 without one).
  virtual int32_t RefreshCollide(Instance& instance) = 0;
  /// Releases the joints of its physics-joint component.
  virtual void ReleaseJoints(Instance& instance) = 0;
  /// Removes its rigid-body component; the removal's result (0 without one).
  virtual int32_t RemoveRigidBody(Instance& instance) = 0;
};

/// The physics side in force.
ServiceSlot<InstancePhysicsWorld>& InstancePhysicsWorldSlot();

}  // namespace zyn
