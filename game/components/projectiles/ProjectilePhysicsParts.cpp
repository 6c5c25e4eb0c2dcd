// The projectile's answers to its physics-facing steps: which component an instance has, who
// shot it and the release; a homing target's NPC motion comes from the NPC layer. The network,
// other NPC, grab and attach answers belong to work not built yet and answer as an offline game.
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/components/projectiles/ProjectileComponentArray.h"
#include "game/components/projectiles/ProjectileNpcMotion.h"
#include "game/components/projectiles/ProjectileResponses.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/physics/families/projectiles/ProjectileParts.h"

namespace zyn {

namespace {

class GameProjectileParts final : public ProjectileParts {
 public:
  // The steering's release (the flag tells which check asked; both release alike).
  void Release(ProjectileComponent& projectile, uint32_t) override { ReleaseProjectileWithDataMode(projectile); }
  void Attach(ProjectileComponent&) override {}
  void AttachToSegment(Instance&, Instance&, uint8_t) override {}
  bool PassesThrough(ProjectileComponent&) override { return false; }
  int32_t CollisionMode(ProjectileComponent&) override { return 1; }
  bool HeldElsewhere(Instance&) override { return false; }
  bool HeldHere(Instance&) override { return true; }
  void NotifyNetworkHit(uint32_t, Instance&, uint8_t, const Vector3&, const Quaternion&) override {}
  void RefreshNetwork(uint32_t) override {}
  bool HasNpc(Instance&) override { return false; }
  bool NpcMoverVelocity(Instance& instance, Vector3* out) override {
    return GetProjectileNpcMotion().MoverVelocity(instance, out);
  }
  int32_t GrabPermission(Instance&) override { return 0; }
  bool NpcAllowsGrab(Instance&) override { return false; }
  int32_t GameFlagGrabAnswer(Instance&, Instance&, const CollisionPrimRef*) override { return -1; }
  bool TakeGrab(Instance&, Instance&, uint32_t, const CollisionPrimRef*, uint8_t) override { return false; }
  void Place(Instance& projectile, const Vector3& position) override { projectile.position = position; }
  void ClearIntroParent(Instance&) override {}
  void RemoveMarker(Instance&, uint32_t) override {}
  int32_t SegmentAt(Instance&, const Vector3&) override { return 0; }
  ProjectileComponent* ProjectileOf(Instance& instance) override { return FindProjectileComponent(&instance); }
  // The projectile's shooter, or the holder of the weapon that shot it.
  Instance* Shooter(Instance& projectile) override {
    const ProjectileComponent* component = FindProjectileComponent(&projectile);
    Instance* shooter = component != nullptr && component->shooter.IsSet() ? GetInstance(component->shooter) : nullptr;
    const WeaponComponent* weapon = FindWeaponComponent(shooter);
    if (weapon == nullptr) return shooter;
    return weapon->holder.IsSet() ? GetInstance(weapon->holder) : nullptr;
  }
  bool HoldsLiveInstance(Instance&) override { return false; }
  uint32_t HitResponse(ProjectileComponent& projectile, Instance* target, const CollisionPrimRef* primitive,
                       uint32_t form) override {
    if (form == kFirstHitResponse) return GetFirstHitResponse(projectile);
    if (form == kSecondHitResponse) return GetSecondHitResponse(projectile, target, primitive);
    return GetHitResponse(projectile, target, primitive, false);
  }
  // The player's own hit test is the player character's; until it lands every flight may hit.
  bool PlayerHitTest(Instance&, ProjectileComponent&, const Vector3&) override { return true; }
  void DestroyParts(ProjectileComponent& projectile) override { DestroyProjectileParts(projectile); }
};

}  // namespace

void InstallProjectilePhysicsParts() {
  static GameProjectileParts parts;
  ProjectilePartsSlot().Install(parts);
}

}  // namespace zyn
