/*
 * Carries out the steps by which an instance gains or loses its physics. The object's physical
 * definition is the starting point: CreateRigidBody makes a component from it, and
 * AddInstanceBodies then uses that component's parameters to make a body. Fixed shapes need no
 * such component and go through AddInstanceCollision. Bodies and shapes are made by the multibody
 * client, while joints, obstacles and the rigid-body component are released through their own
 * components.
 */
#include "game/physics/GameInstancePhysicsWorld.h"

#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "engine/collision/components/CollideInstanceParts.h"
#include "engine/instance/componentcore/ComponentCreation.h"
#include "engine/instance/componentcore/ComponentRegistry.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "game/physics/multibody/MultibodySystem.h"
#include "game/physics/components/PhysicsJointComponent.h"
#include "game/physics/components/PhysicsJointComponentArray.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"

namespace zyn {
namespace {

// The definition is handled as raw bytes; null means the instance has no object component or its
// block holds no physical definition.
const uint8_t* PhysicalDefinition(const Instance& instance) {
  const ObjectComponent* object = GetObjectComponent(&instance);
  return object != nullptr ? static_cast<const uint8_t*>(object->block.Definition(ComponentWord::kPhysical)) : nullptr;
}

/// The collision set of the mesh's current model.
uint32_t CurrentSet(const Instance& instance) { return GetCollideInstanceParts().CurrentCollisionModel(instance); }

}  // namespace

bool GameInstancePhysicsWorld::FindPhysicalDefinition(Instance& instance, uint32_t& flags) {
  const uint8_t* definition = PhysicalDefinition(instance);
  if (definition == nullptr) return false;
  // Only one byte is read and widened, so flags ends up between 0 and 255. It keeps its old value
  // when false is returned.
  flags = definition[kPhysicalFlagsByte];
  return true;
}

void GameInstancePhysicsWorld::ReleaseInstanceBodies(Instance& instance) {
  GetMultibodyClient().RemoveInstance(instance);
}

ISavableComponent* GameInstancePhysicsWorld::FindRigidBody(Instance& instance) {
  return FindRigidbodyComponent(&instance);
}

bool GameInstancePhysicsWorld::RigidBodyHasBody(Instance& instance) {
  const RigidbodyComponent* rigid = FindRigidbodyComponent(&instance);
  return rigid != nullptr && rigid->body != nullptr;
}

// This makes the component only; the body follows in AddInstanceBodies.
bool GameInstancePhysicsWorld::CreateRigidBody(Instance& instance) {
  const uint8_t* definition = PhysicalDefinition(instance);
  return definition != nullptr && CreateRigidbodyComponent(instance, definition) != nullptr;
}

void GameInstancePhysicsWorld::AddInstanceBodies(Instance& instance) {
  const RigidbodyComponent* rigid = FindRigidbodyComponent(&instance);
  // CreateRigidBody has to come first, as nothing happens without the component. A component that
  // already has a body is left alone, so repeating the call does not add a second one.
  if (rigid == nullptr || rigid->body != nullptr) return;
  GetMultibodyClient().CreateBody(instance, CurrentSet(instance), rigid->GetBodyParams(), nullptr, 0.0f);
}

void GameInstancePhysicsWorld::AddInstanceCollision(Instance& instance, bool) {
  // The surface values of the description are not modelled: the shapes take the defaults.
  GetMultibodyClient().CreateStaticShapes(instance, CurrentSet(instance), nullptr, false);
}

// Only the obstacle goes; the collide component stays on the instance.
void GameInstancePhysicsWorld::ReleaseNavigationObjects(Instance& instance) {
  if (CollideComponent* collide = FindCollideComponent(&instance)) collide->DestroyObstacle();
}

int32_t GameInstancePhysicsWorld::RefreshCollide(Instance& instance) {
  if (FindCollideComponent(&instance) == nullptr) return 0;
  // The instance is named by slot index and unique id, not by pointer.
  RefreshCollideObstacle(instance.handle.slotIndex, instance.handle.uniqueId);
  return 1;
}

void GameInstancePhysicsWorld::ReleaseJoints(Instance& instance) {
  if (PhysicsJointComponent* joints = FindPhysicsJointComponent(&instance)) joints->ReleaseAll();
}

int32_t GameInstancePhysicsWorld::RemoveRigidBody(Instance& instance) {
  // The result is 1 whether or not the instance had a rigid body, so it does not tell that one was
  // removed.
  RemoveRigidbodyComponent(instance);
  return 1;
}

}  // namespace zyn
