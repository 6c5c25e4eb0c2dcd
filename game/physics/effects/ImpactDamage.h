#pragma once
// Impact damage of the global contact callback: when two instances' shapes meet, each is
// the victim once and the other the striker. The striker's damage type, the victim's speed
// at the first contact and the victim's damage component give an amount; a hit of 1 or more
// becomes a damage record delivered after the step, then the victim's fragment commands run.
//
//   zyn::PostImpactDamage(world, contacts, count);   // the callback, accepted or not
//
// The weapon/projectile array, the striker health component's damage type and delivery and
// the fragment event of an impact are asked through ImpactDamageParts.

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
class PhysicsWorld;
struct ContactPoint;
struct DamageInfo;

/// The damage type of a striker whose health component names none.
inline constexpr int32_t kDefaultImpactDamageType = 4;

class ImpactDamageParts {
 public:
  virtual ~ImpactDamageParts() = default;
  /// The instance has a component of the weapon and projectile array.
  virtual bool IsWeaponOrProjectile(Instance& instance) = 0;
  /// The damage type of the striker's health component; false when it has none.
  virtual bool StrikerDamageType(Instance& striker, int32_t* type) = 0;
  /// The owner of the victim's projectile component; null for none.
  virtual Instance* ProjectileOwner(Instance& victim) = 0;
  /// Hands the record to the striker's health component; false when it has none.
  virtual bool DeliverThroughStriker(Instance& striker, const DamageInfo& damage) = 0;
  /// Runs the victim's fragment commands of an impact of the sub-type at the point.
  virtual void RunImpactFragments(Instance& victim, uint32_t subType, const DamageInfo& damage) = 0;
};

/// The least parts: no weapons or projectiles, no health damage types, no projectile owners,
/// no delivery through the striker, no impact fragments.
class NoImpactDamageParts final : public ImpactDamageParts {
 public:
  bool IsWeaponOrProjectile(Instance&) override { return false; }
  bool StrikerDamageType(Instance&, int32_t*) override { return false; }
  Instance* ProjectileOwner(Instance&) override { return nullptr; }
  bool DeliverThroughStriker(Instance&, const DamageInfo&) override { return false; }
  void RunImpactFragments(Instance&, uint32_t, const DamageInfo&) override {}
};

ServiceSlot<ImpactDamageParts>& ImpactDamagePartsSlot();

/// Reads both sides' motion inside the step and posts the two hits (P struck by Q, Q by P)
/// to run after it; nothing for a missing owner or one instance.
void PostImpactDamage(PhysicsWorld& world, const ContactPoint* contacts, uint32_t count);

}  // namespace zyn
