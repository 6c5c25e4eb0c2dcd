// The damage an applied contact deals to its hit instance: the projectile's own damage
// component prices the hit by the victim's armour class and the impact speed, the weapon
// scales it, and the victim's health takes it (or, without health, its damage notification).
#include <cmath>
#include <cstring>

#include "engine/collision/CollisionPrimRef.h"
#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "engine/instance/damage/DamageComponent.h"
#include "engine/instance/damage/DamageComponentArray.h"
#include "engine/physics/PhysicsBody.h"
#include "game/components/projectiles/ProjectileContacts.h"
#include "game/components/projectiles/ProjectileImpactParts.h"

namespace zyn {

namespace {

// The armour class of a victim without health.
constexpr uint32_t kNoHealthArmourClass = 4;
// 2 to the power -14, about 0.00006.
constexpr float kDamageNearZero = 1.0f / 16384.0f;

// Tests each component against the bound, not the length, and ignores w. A NaN component fails its
// comparison, so such a vector does not count as near zero.
bool DamageNearZero(const Vector3& v) {
  return std::fabs(v.x) < kDamageNearZero && std::fabs(v.y) < kDamageNearZero &&
         std::fabs(v.z) < kDamageNearZero;
}

Vector3 DamageMinus(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, 0.0f}; }

// The first word of the victim's health data.
uint32_t ArmourClassOf(const Instance& victim) {
  // A missing component and a component without data both fall back to class 4, so a victim
  // without health can still be priced.
  const HealthComponent* health = FindHealthComponent(&victim);
  if (health == nullptr || health->data == nullptr) return kNoHealthArmourClass;
  uint32_t word = 0;
  std::memcpy(&word, health->data, sizeof(word));
  return word;
}

// How fast the projectile struck: its body's velocity at the point, else its step since the
// last frame.
Vector3 ImpactVelocity(const ProjectileComponent& projectile, const Vector3& point) {
  // The branch without a body dereferences owner untested; ApplyProjectileHitDamage has already
  // returned on a null owner before it calls this.
  Vector3 u = {};
  if (const PhysicsBody* body = projectile.Body())
    body->GetPointVelocity(&u, point);
  else
    u = DamageMinus(projectile.owner->position, projectile.owner->previousPosition);
  return u;
}

// The kind and subgroup are filled only along with hasPrimitive; without a primitive they keep the
// defaults of DamageHitPart.
DamageHitPart HitPartOf(const CollisionPrimRef* primitive) {
  DamageHitPart part;
  part.hasContact = true;
  if (primitive != nullptr) {
    part.hasPrimitive = true;
    part.primitiveKind = primitive->Kind();
    part.subGroup = CollisionPrimRef::GetSubGroup(*primitive);
  }
  return part;
}

// Tries the sources in order: the contact's first point minus its second, the impact velocity, the
// flattened line from the shooter, then the contact normal. The result is not normalized.
Vector3 DamageDirection(const ProjectileComponent& projectile, const QueuedContact& contact, const Vector3& u) {
  Vector3 direction = DamageMinus(contact.hitParty.first, contact.hitParty.second);
  // A near-zero second point would turn the difference into a bare position: first (5, 2, 1) minus
  // (0, 0, 0) gives (5, 2, 1), which says nothing about travel. The velocity replaces it unless
  // that is near zero too.
  if (DamageNearZero(contact.hitParty.second) && !DamageNearZero(u)) direction = u;
  if (direction.IsNormalizable()) return direction;
  const Instance* shooter = projectile.shooter.IsSet() ? GetInstance(projectile.shooter) : nullptr;
  if (shooter != nullptr) {
    Vector3 fromShooter = DamageMinus(contact.hitParty.first, shooter->position);
    // Dropping z keeps this fallback horizontal, whatever the height between shooter and contact.
    fromShooter.z = 0.0f;
    return fromShooter;
  }
  return contact.normal;
}

}  // namespace

// Prices the hit first, then builds one DamageInfo and delivers it. Each early return before
// RecordDamage leaves the hit both unrecorded and undelivered.
void ApplyProjectileHitDamage(ProjectileComponent& projectile, Instance& victim, const QueuedContact& contact) {
  Instance* owner = projectile.owner;
  if (owner == nullptr) return;
  const CollideComponent* collide = FindCollideComponent(owner);
  // Only the flag blocks damage; a projectile without a collide component carries on.
  if (collide != nullptr && (collide->flags & CollideComponent::kNoImpactDamage) != 0) return;
  const DamageComponent* damage = FindDamageComponent(owner);
  if (damage == nullptr) return;
  const uint32_t armourClass = ArmourClassOf(victim);
  const Vector3 u = ImpactVelocity(projectile, contact.point);
  // Pricing looks at the projectile's own primitive, while the record further down prefers the
  // primitive that was hit.
  const DamageHitPart part = HitPartOf(contact.ownPrimitive);
  int32_t damageType = DamageInfo::kNoDamageType;
  uint8_t category = 0;
  const int32_t raw = damage->GetDamageForPrimitive(armourClass, &part, u.Length(), damageType, category, false);
  const CollisionPrimRef* primitive = contact.hitPrimitive != nullptr ? contact.hitPrimitive : contact.ownPrimitive;
  // Runs before the threshold test and takes the unscaled amount, so hits priced at zero are
  // recorded as well.
  ProjectileHitRulesSlot().Get().RecordDamage(victim, *owner, primitive, raw);
  if (raw < 1) return;

  Instance* weapon = projectile.weapon.IsSet() ? GetInstance(projectile.weapon) : nullptr;
  const float scale = weapon != nullptr ? ProjectileImpactPartsSlot().Get().WeaponDamageScale(*weapon) : 1.0f;
  DamageInfo record;
  // The cast truncates toward zero: raw 5 at scale 0.5 gives 2.5 and is stored as 2. The threshold
  // above looked at raw, so a raw 1 at that scale is still delivered, with amount 0.
  record.amount = static_cast<int32_t>(scale * static_cast<float>(raw));
  record.damageType = damageType;
  record.hitPosition = contact.point;
  record.primitive = primitive;
  if (primitive != nullptr) {
    record.collisionGroup = CollisionPrimRef::GetGroup(*primitive);
    record.partIndices[0] = primitive->Kind();
    record.partIndices[1] = CollisionPrimRef::GetSubGroup(*primitive);
  }
  record.SetSourceInstance(owner);
  // May be null when the handle is unset or no longer resolves; the notification below then names
  // the projectile as the sender.
  Instance* shooter = projectile.shooter.IsSet() ? GetInstance(projectile.shooter) : nullptr;
  record.SetResponsibleInstance(shooter);
  record.SetTargetInstance(&victim);
  record.direction = DamageDirection(projectile, contact, u);
  record.secondPosition = contact.ownParty.first;
  record.orientation = {contact.ownParty.third.x, contact.ownParty.third.y, contact.ownParty.third.z, 0.0f};
  // Exactly one route is taken, so a victim with health gets no separate NotifyReceiveDamage from
  // here.
  if (HealthComponent* health = FindHealthComponent(&victim))
    health->ReceiveDamage(record);
  else
    NotifyReceiveDamage(shooter != nullptr ? shooter : owner, &victim, record);
}

}  // namespace zyn
