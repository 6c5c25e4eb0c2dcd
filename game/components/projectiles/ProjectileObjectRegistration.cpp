// Families 21 and 48 and the thrown-object parts their objects fly by.
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/objects/ObjectRegistry.h"
#include "game/components/families/FamilyAnimPlayer.h"
#include "game/components/families/FamilyMessages.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/components/projectiles/ProjectileObjectFamily.h"
#include "game/components/projectiles/ProjectileObjectImpact.h"
#include "game/components/projectiles/ThrownObjectContacts.h"
#include "game/physics/ObjectFamilyBaseQuery.h"
#include "game/physics/families/thrown/ThrownObjectParts.h"

namespace zyn {
namespace projectile_registration {

// Channel mode handed to the animation player for channel 0.
constexpr uint32_t kLoop = 2;

/// The thrown-object flight of the physics layer reads and writes the projectile's own state.
/// Shock waves are not flown by these families: the wave's answers stay empty.
class GameThrownObjectParts final : public ThrownObjectParts {
 public:
  // Passes on the lookup that the launch code's GravityOf also uses, and that one allows for a
  // null result.
  const ThrownObjectFamilyData* FamilyData(Instance& object) override { return ProjectileDataOf(object); }
  // An object without projectile state reads as standing still, so a zero answer doesn't prove
  // that the state exists.
  Vector3 Velocity(Instance& object) override {
    const ProjectileObjectState* state = FindProjectileObjectState(&object);
    return state != nullptr ? state->velocity : Vector3{};
  }
  void SetVelocity(Instance& object, const Vector3& velocity) override {
    // This is the same velocity field that the getter reads. Without a state the write is dropped
    // silently.
    if (ProjectileObjectState* state = FindProjectileObjectState(&object)) state->velocity = velocity;
  }
  Vector3 Acceleration(Instance& object) override {
    const ProjectileObjectState* state = FindProjectileObjectState(&object);
    return state != nullptr ? state->acceleration : Vector3{};
  }
  void SetAcceleration(Instance& object, const Vector3& acceleration) override {
    if (ProjectileObjectState* state = FindProjectileObjectState(&object)) state->acceleration = acceleration;
  }
  // The owner is the launcher, resolved from the stored handle at each call. LaunchProjectile
  // writes that handle only after birth; until then it holds its initial {0, 0}. Callers must
  // expect null, at least for an object without state.
  Instance* Owner(Instance& object) override {
    const ProjectileObjectState* state = FindProjectileObjectState(&object);
    return state != nullptr ? GetInstance(state->launcher) : nullptr;
  }
  // Reports no grapple and leaves the output untouched, so the caller must not read it after
  // false.
  bool FindOwnerGrapple(Instance&, OwnerGrapple*) override { return false; }
  uintptr_t CommonHandler(Instance& object, const StateMessage& message) override {
    return ProjectileCommonHandler(object, message);
  }
  void Remove(Instance& object) override { RemoveProjectile(object); }
  // Takes the current frame time at each call, so calling it twice in a frame would count that
  // frame twice.
  void Countdown(Instance& object) override { ThrownObjectLifetime(object, GetShellNeighbour().FrameTime()); }
  void PlayLooped(Instance& object, uint8_t animation) override {
    // Starts the animation on channel 0 first, then sets the mode of that same channel.
    GetFamilyAnimPlayer().PlayAnim(object, 0, animation);
    GetFamilyAnimPlayer().SetChannelMode(object, 0, kLoop);
  }
  void PlayToEnd(Instance& object) override { GetFamilyAnimPlayer().SetChannelMode(object, 0, kLoop); }
  std::span<const Matrix> TransformMatrices(Instance&) override { return {}; }
  uint32_t MeshBoneCount(Instance&) override { return 0; }
  // The output vector isn't written, so only the false result carries meaning.
  bool AimPoint(Instance&, Vector3*) override { return false; }
  bool IsBlastTarget(Instance&) override { return false; }
  void BlastHit(const ShockWaveHit&) override {}
};

}  // namespace projectile_registration

// The one instance is built on the first call and lives until the program ends, so the reference
// installed in the slot stays valid. It has no fields of its own: what it reads and writes per
// object lives in ProjectileObjectState.
ThrownObjectParts& ProjectileThrownObjectParts() {
  static projectile_registration::GameThrownObjectParts parts;
  return parts;
}

// Installs both parts objects before registering the families, so the slots are filled by the time
// a handler can be reached through the registry.
void RegisterProjectileObjectFamilies() {
  ThrownObjectPartsSlot().Install(ProjectileThrownObjectParts());
  ProjectileObjectPartsSlot().Install(ProjectileObjectImpactParts());
  ObjectFamilyHandlers handlers;
  handlers.birth = &ProjectileObjectInit;
  // Birth and removal share one routine, so a change to ProjectileObjectInit affects both ends of
  // an object's life.
  handlers.removal = &ProjectileObjectInit;
  handlers.update = &ProjectileObjectProcess;
  handlers.fourth = &ThrownObjectContact;
  handlers.lateUpdate = &ThrownObjectAfterContacts;
  handlers.query = &ObjectFamilyBaseQuery;
  handlers.message = &ForwardFamilyEvent;
  // Every family in the list gets the same handlers. IsProjectileKind tests against this list too,
  // so a family added to it becomes launchable and is registered here together.
  for (const uint32_t family : kProjectileFamilies) RegisterObjectFamily(family, handlers);
}

}  // namespace zyn
