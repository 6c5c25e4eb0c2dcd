// An instance's entry into and exit from the physics world.

#include "engine/instance/InstancePhysicsWorld.h"

#include "engine/instance/Instance.h"

namespace zyn {

namespace {

// With these parts AddToPhysicsWorld stops at the missing definition, while
// AddToPhysicsWorldAtBirth still runs through Enter; both return 0.
class LeastInstancePhysicsWorld final : public InstancePhysicsWorld {
 public:
  bool FindPhysicalDefinition(Instance&, uint32_t&) override { return false; }
  bool ClientHoldsBodies() override { return false; }
  void ReleaseInstanceBodies(Instance&) override {}
  ISavableComponent* FindRigidBody(Instance&) override { return nullptr; }
  bool RigidBodyHasBody(Instance&) override { return false; }
  bool CreateRigidBody(Instance&) override { return false; }
  void AddInstanceBodies(Instance&) override {}
  void AddInstanceCollision(Instance&, bool) override {}
  void ReleaseNavigationObjects(Instance&) override {}
  int32_t RefreshCollide(Instance&) override { return 0; }
  void ReleaseJoints(Instance&) override {}
  int32_t RemoveRigidBody(Instance&) override { return 0; }
};

// The common tail of both entries: dynamic bodies, or fixed collision.
int32_t Enter(Instance& instance, InstancePhysicsWorld& world, bool dynamicBody, bool withDescription) {
  // When no rigid body exists and creating one fails, no bodies are added and there is no fallback
  // to fixed collision, yet the navigation release and collide refresh below still run.
  if (dynamicBody) {
    // An instance that already has its rigid-body component enters again from it, rather
    // than being left out of the world after the release above.
    if (world.FindRigidBody(instance) != nullptr || world.CreateRigidBody(instance)) world.AddInstanceBodies(instance);
  } else {
    world.AddInstanceCollision(instance, withDescription);
  }
  world.ReleaseNavigationObjects(instance);
  return world.RefreshCollide(instance);
}

}  // namespace

ServiceSlot<InstancePhysicsWorld>& InstancePhysicsWorldSlot() {
  static LeastInstancePhysicsWorld least;
  static ServiceSlot<InstancePhysicsWorld> slot(least);
  return slot;
}

// Returns the collide refresh's result, or 0 without touching the world when the instance has no
// physical definition.
int32_t Instance::AddToPhysicsWorld(bool dynamic) {
  InstancePhysicsWorld& world = InstancePhysicsWorldSlot().Get();
  uint32_t definition = 0;
  if (!world.FindPhysicalDefinition(*this, definition)) return 0;
  const bool held = world.ClientHoldsBodies();
  // Bodies held by the client are left in place, and held also rules out the dynamic path: with
  // dynamic true and the definition's dynamic flag set, a held instance still enters as fixed
  // collision.
  if (!held) world.ReleaseInstanceBodies(*this);
  const bool dynamicBody = dynamic && (definition & InstancePhysicsWorld::kDefinitionDynamic) != 0 && !held;
  return Enter(*this, world, dynamicBody, true);
}

// Unlike AddToPhysicsWorld, this releases the bodies before looking for a definition, does not ask
// whether the client holds them, and carries on when there is no definition.
int32_t Instance::AddToPhysicsWorldAtBirth(bool dynamic) {
  InstancePhysicsWorld& world = InstancePhysicsWorldSlot().Get();
  world.ReleaseInstanceBodies(*this);
  uint32_t definition = 0;
  const bool defined = world.FindPhysicalDefinition(*this, definition);
  const bool dynamicBody = defined && dynamic && (definition & InstancePhysicsWorld::kDefinitionDynamic) != 0;
  // Without a definition dynamicBody is false, so the instance gets fixed collision with
  // withDescription false.
  return Enter(*this, world, dynamicBody, defined);
}

int32_t Instance::RemoveFromPhysicsWorld() {
  InstancePhysicsWorld& world = InstancePhysicsWorldSlot().Get();
  world.ReleaseNavigationObjects(*this);
  world.ReleaseJoints(*this);
  world.ReleaseInstanceBodies(*this);
  // The rigid-body component goes last, after the joints and bodies have been released; an
  // instance without one returns 0.
  return world.FindRigidBody(*this) != nullptr ? world.RemoveRigidBody(*this) : 0;
}

int32_t Instance::ReenterPhysicsWorld() {
  uint32_t definition = 0;
  if (!InstancePhysicsWorldSlot().Get().FindPhysicalDefinition(*this, definition)) return 0;
  // The starts-dynamic flag only makes the request; AddToPhysicsWorld also needs the dynamic flag
  // and no client-held bodies, so a definition with the first flag alone enters as fixed
  // collision.
  return AddToPhysicsWorld((definition & InstancePhysicsWorld::kDefinitionStartsDynamic) != 0);
}

}  // namespace zyn
