/*
 * Fills in handler sets for the portable and damage families and registers them, then calls the
 * registration routines of the rigid bodies, ropes, vehicles and water volumes. The portable
 * handlers are thin adapters that drop null instances before passing on to the reaction and
 * portable routines. Portable messages run through a chain in which an earlier receiver can end
 * the handling.
 */
#include "game/physics/families/PhysicsFamilyRegistration.h"

#include "engine/instance/events/DefaultDispatchers.h"
#include "engine/instance/Instance.h"
#include "engine/instance/components/PortableComponent.h"
#include "engine/instance/objects/ObjectRegistry.h"
#include "game/physics/ObjectFamilyBaseQuery.h"
#include "game/physics/families/reactions/DamageFamilyQuery.h"
#include "game/physics/families/ropes/HangingRopeFamily.h"
#include "game/physics/families/thrown/PortableFamily.h"
#include "game/physics/families/reactions/ReactionMessages.h"
#include "game/physics/families/reactions/ReactionStateHost.h"
#include "game/physics/families/rigidbodies/RigidBodyObjectFamily.h"
#include "game/physics/families/vehicles/VehicleFamily.h"
#include "game/physics/families/water/WaterVolumeFamily.h"

namespace zyn {

namespace {

// Birth and removal alike: EnsureReactionState frees the state at teardown.
void PortableInitOrRemove(Instance* instance, void*) {
  if (instance != nullptr) EnsureReactionState(*instance);
}

void PortableProcess(Instance* instance, void*) {
  if (instance != nullptr) PortableFamilyProcess(*instance);
}

}  // namespace

void PortableFamilyMessage(Instance* instance, uint32_t messageId, const void* data) {
  if (instance == nullptr) return;
  // A portable with a portable component takes its carrying messages there first.
  if (FindPortableComponent(instance) != nullptr &&
      PortableComponent::HandleMessage(instance, {messageId, reinterpret_cast<uintptr_t>(data)}) == 0)
    return;
  // Reached when there is no portable component or its handler answered nonzero; zero means the
  // message is taken. The reaction handler works the other way round and answers true for a taken
  // message, so take care when changing the order. Hiding and showing come last, also for an
  // instance without reaction state.
  if (ReactionState* state = ReactionStateHostSlot().Get().Find(*instance)) {
    if (HandleReactionMessage(*state, *instance, messageId, data)) return;
  }
  HandleHideMessage(*instance, messageId, data);
}

void RegisterPhysicsObjectFamilies() {
  ObjectFamilyHandlers portable;
  portable.birth = &PortableInitOrRemove;
  portable.removal = &PortableInitOrRemove;
  portable.update = &PortableProcess;
  portable.query = &ObjectFamilyBaseQuery;
  portable.message = &PortableFamilyMessage;
  RegisterObjectFamily(kPortableFamily, portable);

  ObjectFamilyHandlers damage;
  // Both damage families share this one set, in which the query is the only handler filled in
  // here.
  damage.query = &DamageFamilyQuery;
  RegisterObjectFamily(kDamageFamily36, damage);
  RegisterObjectFamily(kDamageFamily42, damage);

  RegisterRigidBodyObjectFamily();
  RegisterHangingRopeFamily();
  RegisterVehicleFamily();
  RegisterWaterVolumeFamily();
}

}  // namespace zyn
