#pragma once
// What the game's effect hooks need of the gameplay components not built yet: the shooter's
// weapon (its owner, damage factor, shot counter, damage records and range record), the game's
// mode and difficulty, the shooter's effects, hit zones and the victim's own primitives, teams,
// and the local player. The least parts find no weapon, no player and no primitives.
//
//   zyn::ShotWeapon weapon;
//   if (zyn::EffectGamePartsSlot().Get().FindWeapon(shooter, &weapon)) ...

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/core/math/Curves.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class HealthComponent;
class Instance;
struct CollisionPrimRef;
struct DamageInfo;

/// The shooter's weapon as a hit sees it.
struct ShotWeapon {
  Instance* owner = nullptr;
  float multiplier = 1.0f;  ///< its damage factor times its mode factor
  int32_t shotCounter = 0;
  bool followUp = false;  ///< the owner's current inventory entry asks to be told of hits
};

/// The weapon's range record (the shooter's query 53): damage scaled by distance.
struct WeaponRangeRecord {
  bool enabled = false;
  float low = 0.0f;
  float high = 0.0f;
  const CurvePoint* points = nullptr;
  int32_t pointCount = 0;
  int32_t count = 0;
};

/// A hit zone and its priority (lower wins).
struct HitZone {
  int32_t zone = 0;
  int32_t priority = 0;
};

/// A primitive's groups as a damage record carries them.
struct PrimitiveGroups {
  int32_t group = 0;
  int32_t collisionGroup = 0;
  int32_t subGroup = -1;
};

/// One of the victim's own primitives the hit's ray meets.
struct PrimitiveRayHit {
  const CollisionPrimRef* primitive = nullptr;
  PrimitiveGroups groups;
  float t = 0.0f;  ///< along the ray's unit direction
};

class EffectGameParts {
 public:
  virtual ~EffectGameParts() = default;
  /// The shooter's weapon component; false without one.
  virtual bool FindWeapon(Instance& shooter, ShotWeapon* out) = 0;
  /// The weapon's damage record for a projectile object; empty when it has none.
  virtual std::span<const std::byte> DamageRecord(Instance& shooter, int32_t projectileObjectId) = 0;
  /// The weapon's range record, or null.
  virtual const WeaponRangeRecord* RangeRecord(Instance& shooter) = 0;
  virtual bool IsOnline() = 0;
  virtual int32_t Difficulty() = 0;
  /// Stops one of the shooter's effects.
  virtual void StopEffect(Instance& shooter, int32_t effect) = 0;
  /// Tells the shooter's weapon about a hit.
  virtual void TellWeaponOfHit(Instance& shooter, const Vector3& at, Instance* victim) = 0;
  /// The victim's game-flag answer whether the shooter may hit the primitive (0: refine).
  virtual bool MayHitPrimitive(Instance& victim, Instance& shooter, const CollisionPrimRef* primitive) = 0;
  /// The hit zone a damage record falls in.
  virtual HitZone EvaluateHitZone(HealthComponent& health, const DamageInfo& damage) = 0;
  /// The primitive's groups (none: group 0, sub-group -1).
  virtual PrimitiveGroups GroupsOf(const CollisionPrimRef* primitive) = 0;
  /// The victim's own primitives of kind box, capsule or sphere, other than `skip` and those of
  /// group 1, that the ray from `start` along unit `dir` meets; at most `out.size()` written.
  virtual size_t RayPrimitives(Instance& victim, const Vector3& start, const Vector3& dir,
                               const CollisionPrimRef* skip, std::span<PrimitiveRayHit> out) = 0;
  /// True when the shooter's alliance is friendly to the owner's team.
  virtual bool IsFriendlyTeam(Instance& shooter, Instance& owner) = 0;
  /// The last existing local player of control kind 1, or null.
  virtual Instance* LocalPlayer() = 0;
};

class LeastEffectGameParts final : public EffectGameParts {
 public:
  bool FindWeapon(Instance&, ShotWeapon*) override { return false; }
  std::span<const std::byte> DamageRecord(Instance&, int32_t) override { return {}; }
  const WeaponRangeRecord* RangeRecord(Instance&) override { return nullptr; }
  bool IsOnline() override { return false; }
  int32_t Difficulty() override { return 1; }
  void StopEffect(Instance&, int32_t) override {}
  void TellWeaponOfHit(Instance&, const Vector3&, Instance*) override {}
  bool MayHitPrimitive(Instance&, Instance&, const CollisionPrimRef*) override { return true; }
  HitZone EvaluateHitZone(HealthComponent&, const DamageInfo&) override { return {}; }
  PrimitiveGroups GroupsOf(const CollisionPrimRef*) override { return {}; }
  size_t RayPrimitives(Instance&, const Vector3&, const Vector3&, const CollisionPrimRef*,
                       std::span<PrimitiveRayHit>) override {
    return 0;
  }
  bool IsFriendlyTeam(Instance&, Instance&) override { return false; }
  Instance* LocalPlayer() override { return nullptr; }
};

ServiceSlot<EffectGameParts>& EffectGamePartsSlot();

}  // namespace zyn
