// The weapon's answers to the physics side's effect hooks and bullet strikes: a shooter's weapon
// (its holder, damage factor and shot counter), its range record (the shot pattern's damage
// curve) and its world marker. The other answers are the least parts' until the code that owns
// them installs its own.
#include "game/components/weapons/WeaponEffectParts.h"

#include "engine/instance/Instance.h"
#include "game/components/weapons/ShotData.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/physics/effects/EffectGameParts.h"
#include "game/physics/families/projectiles/BulletStrikeParts.h"

namespace zyn {

namespace weapon_effect_parts {

// Answers FindWeapon and RangeRecord from the shooter's WeaponComponent and forwards the other
// calls to rest_. Here the shooter is the instance that carries the weapon component; the one
// holding it is reported as the owner.
class WeaponEffectGameParts final : public EffectGameParts {
 public:
  // On false `out` is left untouched, so its fields may be read only after a true result. The
  // owner can be null, since a weapon may have no holder.
  bool FindWeapon(Instance& shooter, ShotWeapon* out) override {
    const WeaponComponent* weapon = FindWeaponComponent(&shooter);
    if (weapon == nullptr) return false;
    out->owner = weapon->GetHolder();
    out->multiplier = GetWeaponDamageFactor(&shooter);
    out->shotCounter = static_cast<int32_t>(weapon->shotCounter);
    out->followUp = false;
    return true;
  }
  std::span<const std::byte> DamageRecord(Instance& shooter, int32_t objectId) override {
    return rest_.DamageRecord(shooter, objectId);
  }
  // Null means no range scaling applies: no weapon, no data, no pattern, or a curve of fewer than
  // 2 points, the same minimum that Fire asks for in hitscan shots. The returned record is the one
  // shared member, so a second call for another shooter overwrites what the first caller got; use
  // it before asking again.
  const WeaponRangeRecord* RangeRecord(Instance& shooter) override {
    const WeaponComponent* weapon = FindWeaponComponent(&shooter);
    const WeaponShotPattern* pattern = weapon != nullptr && weapon->data != nullptr ? weapon->data->shotPattern.Get() : nullptr;
    if (pattern == nullptr || pattern->damageCurvePoints < 2) return nullptr;
    range_.enabled = true;
    range_.low = pattern->damageLow;
    range_.high = pattern->damageHigh;
    // The points stay in the weapon's loaded data and aren't copied, so the record is usable only
    // as long as that data is.
    range_.points = pattern->damageCurve.Get();
    range_.pointCount = static_cast<int32_t>(pattern->damageCurvePoints);
    range_.count = range_.pointCount;
    return &range_;
  }
  bool IsOnline() override { return rest_.IsOnline(); }
  int32_t Difficulty() override { return rest_.Difficulty(); }
  void StopEffect(Instance& shooter, int32_t effect) override { rest_.StopEffect(shooter, effect); }
  void TellWeaponOfHit(Instance& shooter, const Vector3& at, Instance* victim) override {
    rest_.TellWeaponOfHit(shooter, at, victim);
  }
  bool MayHitPrimitive(Instance& victim, Instance& shooter, const CollisionPrimRef* primitive) override {
    return rest_.MayHitPrimitive(victim, shooter, primitive);
  }
  HitZone EvaluateHitZone(HealthComponent& health, const DamageInfo& damage) override {
    return rest_.EvaluateHitZone(health, damage);
  }
  PrimitiveGroups GroupsOf(const CollisionPrimRef* primitive) override { return rest_.GroupsOf(primitive); }
  size_t RayPrimitives(Instance& victim, const Vector3& start, const Vector3& dir, const CollisionPrimRef* skip,
                       std::span<PrimitiveRayHit> out) override {
    return rest_.RayPrimitives(victim, start, dir, skip, out);
  }
  bool IsFriendlyTeam(Instance& shooter, Instance& owner) override { return rest_.IsFriendlyTeam(shooter, owner); }
  Instance* LocalPlayer() override { return rest_.LocalPlayer(); }

 private:
  LeastEffectGameParts rest_;
  WeaponRangeRecord range_;  ///< rebuilt by each call (main thread only)
};

// Stores where a bullet strike moves the weapon's marker; object data lookups go to rest_.
class WeaponBulletStrikeParts final : public BulletStrikeParts {
 public:
  const ObjectData* LoadedObjectData(uint16_t objectId) override { return rest_.LoadedObjectData(objectId); }
  // False tells the caller that the instance has no weapon component, and nothing was changed.
  bool MoveWeaponMarker(Instance& instance, const Vector3& point) override {
    WeaponComponent* weapon = FindWeaponComponent(&instance);
    if (weapon == nullptr) return false;
    weapon->markerPoint = point;
    // The assignment above may bring along the fourth component of the point, so it is cleared to
    // leave a plain position.
    weapon->markerPoint.w = 0.0f;
    return true;
  }

 private:
  LeastBulletStrikeParts rest_;
};

}  // namespace weapon_effect_parts

using namespace weapon_effect_parts;

// The two objects are function statics, so they outlive this call and the slots can go on using
// them. They are built on the first call, and calling again installs the same objects. Both slots
// are replaced together, which keeps effect hooks and bullet strikes answering from the same
// weapon components.
void InstallWeaponEffectParts() {
  static WeaponEffectGameParts effects;
  static WeaponBulletStrikeParts strikes;
  EffectGamePartsSlot().Install(effects);
  BulletStrikePartsSlot().Install(strikes);
}

}  // namespace zyn
