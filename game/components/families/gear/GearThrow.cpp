#include "engine/collision/CollisionWorld.h"
#include "engine/collision/rays/RayHit.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/components/families/gear/GearItemState.h"
#include "game/components/families/gear/GearKinds.h"
#include "game/components/families/gear/GearMessages.h"
#include "game/components/neighbours/CarryNeighbour.h"
#include "game/components/neighbours/WeaponFireNeighbour.h"
#include "game/components/projectiles/ProjectileComponentArray.h"
#include "game/components/projectiles/ProjectileLife.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/components/weapons/WeaponShotParams.h"
#include "game/physics/families/projectiles/ProjectileComponent.h"
#include "game/physics/families/thrown/CarriedItemParts.h"

namespace zyn {

namespace {

// The kind whose items are thrown objects.
constexpr uint32_t kThrownGearKind = kGearStickyBomb;
// A placed object comes to rest on what lies this far below its mount (the throw path's
// collision filter).
constexpr float kPlaceProbe = 200.0f;
constexpr uint32_t kPlaceGroundMask = 0x2418C7;

// Thrown under water an item leaves the hand at this speed: it sinks rather than flies.
constexpr float kUnderWaterLaunchSpeed = 0.1f;

// A target out of the throw's reach (the limits by whether the holder aims) is let go: the
// point thrown at is the target's aim point for a throw from the shooter.
void LimitTarget(const Instance& item, const GearItemState& state, WeaponShotParams& request) {
  Instance* target = GetInstance(request.target);
  if (request.aimPointSet == 0 || target == nullptr) return;
  CarryNeighbour& carry = GetCarryNeighbour();
  const bool aims = state.holder != nullptr && (carry.PlayerFlags(*state.holder) & CarryNeighbour::kAimingFlag) != 0;
  const float* limits = aims ? state.record.aimThrowDistance : state.record.throwDistance;
  Vector3 offset = carry.ThrowTargetPoint(GetInstance(request.shooter), *target);
  offset.SubAssign(item.position);
  const float squared = offset.LengthSquared();
  if (squared < limits[0] * limits[0] || squared > limits[1] * limits[1]) request.target = {0, 0};
}

}  // namespace

Instance* GearItem::Throw(Instance& instance, WeaponShotParams* request) {
  GearItemState* state = FindGearItemState(&instance);
  if (state == nullptr || state->kind != kThrownGearKind || !state->hasRecord || request == nullptr) return nullptr;
  const bool underWater = IsBelowOwnersWaterLevel(instance);
  if (underWater) request->launchSpeed = kUnderWaterLaunchSpeed;
  request->value1 = state->record.throwValues[0];
  request->value2 = state->record.throwValues[1];
  Instance::SendMessage(&instance, kGearMsgSwitchOff, nullptr);
  Instance::SendMessage(&instance, kGearMsgHide, nullptr);
  LimitTarget(instance, *state, *request);

  Instance* thrown = GetWeaponFireNeighbour().SpawnAtMount(instance, state->record.thrownObject);
  if (thrown == nullptr) return nullptr;
  state->thrown = thrown->handle;
  if (ProjectileComponent* projectile = FindProjectileComponent(thrown)) {
    projectile->flags = underWater ? projectile->flags | ProjectileComponent::kStartedUnderWater
                                   : projectile->flags & ~ProjectileComponent::kStartedUnderWater;
    ProjectileShot shot;
    shot.shooter = request->shooter;
    shot.weapon = instance.handle;
    shot.target = request->target;
    shot.hasAimPoint = request->aimPointSet != 0;
    shot.aimPoint = request->aimPoint;
    LaunchProjectile(*projectile, shot,
                     WeaponComponent::ComputeLaunchVelocity(*request, thrown->position, request->launchSpeed), nullptr);
  }
  return thrown;
}

Instance* GearItem::Place(Instance& instance) {
  GearItemState* state = FindGearItemState(&instance);
  if (state == nullptr || !state->hasRecord) return nullptr;
  Instance* placed = GetWeaponFireNeighbour().SpawnAtMount(instance, state->record.thrownObject);
  if (placed == nullptr) return nullptr;
  Vector3 below = placed->position;
  below.z -= kPlaceProbe;
  RayHit ground;
  if (GetCollisionWorld().RayCast(kPlaceGroundMask, placed->position, below, &ground, placed, nullptr))
    placed->position = ground.point;
  state->thrown = placed->handle;
  Instance::SendMessage(&instance, kGearMsgHide, nullptr);
  return placed;
}

}  // namespace zyn
