/*
 * Turns one landed melee attack into a damage record and passes it to the victim's health
 * component. Type, mode and flags come from the attack, the hit position from the victim's
 * collision primitives and the direction from where the two characters stand. The record must be
 * complete before delivery; the shared counter, the control's mark and the NPC's note follow it.
 */
#include "game/player/melee/MeleeSweepHit.h"

#include "engine/collision/CollisionPrimRef.h"
#include "engine/collision/components/CollideInstanceParts.h"
#include "engine/collision/components/InstanceMarkers.h"
#include "engine/core/math/Matrix.h"
#include "engine/instance/Instance.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "game/physics/collision/CollisionSet.h"
#include "game/player/melee/MeleeAttack.h"
#include "game/player/melee/MeleeAttackRules.h"
#include "game/player/melee/MeleeCharacters.h"
#include "game/player/melee/MeleeDamageRecord.h"
#include "game/player/services/objects/MeleeNpcs.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace {
/// The health at which an attack lethal at one health kills a non-lethal hit's victim.
constexpr int32_t kLastHealth = 1;

/// The world position of the victim's first primitive of the group; its position without one.
Vector3 HitPosition(Instance& victim, int32_t group) {
  if (group == MeleeAttack::kNoHitGroup) return victim.position;
  const CollisionPrimRef* primitive = FindPrimByGroup(&victim, group);
  if (primitive == nullptr) return victim.position;
  const SegmentMatrices segments = GetCollideInstanceParts().GetSegmentMatrices(victim, false);
  if (segments.matrices == nullptr || primitive->segment >= segments.segmentCount) return victim.position;
  // The primitive's centre is relative to its segment, so that segment's matrix carries it into
  // the world.
  Vector3 point = TransformPoint(PrimitiveCentre(*primitive), segments.Segment(primitive->segment));
  point.w = 0.0f;
  return point;
}
}  // namespace

// Returned by reference so that callers can add to the one shared count.
uint64_t& MeleeHitsDelivered() {
  static uint64_t hits = 0;
  return hits;
}

// With lethalAtOneHealth set, a victim at health 1 gives false and can be killed, while one at 2
// gives true. The test is for equality, not "at most". A victim without a health component counts
// as non-lethal.
bool IsMeleeHitNonLethal(Instance* victim, const MeleeAttack* attack) {
  if (attack == nullptr || attack->nonLethalHit == 0) return false;
  if (attack->lethalAtOneHealth == 0) return true;
  const HealthComponent* health = FindHealthComponent(victim);
  return health == nullptr || health->currentHealth != kLastHealth;
}

void ApplyMeleeAttackHit(StateControl* control, Instance* attacker, Instance* victim, const MeleeAttack* attack) {
  if (attack == nullptr || attacker == nullptr || victim == nullptr) return;
  DamageInfo damage;
  damage.SetSourceInstance(attacker);
  SetDamageSecondInstance(damage, attacker);
  damage.amount = GetMeleeAttackDamage(*attack);
  damage.damageType = attack->damageType;
  damage.hitPosition = HitPosition(*victim, attack->hitCollisionGroup);
  // The group's low 16 bits name the part (-1 stays -1).
  SetDamagePartIndex(damage, static_cast<int16_t>(attack->hitCollisionGroup));
  SetDamageFlag(damage, melee_damage::kUnscaled, attack->unscaledHit != 0);
  // Points from attacker to victim and keeps its length: attacker at x 1 and victim at x 4 give x
  // 3.
  damage.direction = victim->position;
  damage.direction.SubAssign(attacker->position);
  // Must be settled before ReceiveDamage, because it depends on the health the victim has ahead of
  // this hit.
  SetDamageFlag(damage, melee_damage::kNonLethal, IsMeleeHitNonLethal(victim, attack));
  SetDamageFlag(damage, melee_damage::kFromAttack, attack->damageFlag6 != 0);
  SetDamageFlag(damage, melee_damage::kMelee, true);
  damage.mode = static_cast<uint32_t>(attack->damageMode);
  ApplyHitModifier(damage, attack->hitModifierKind, attack->hitModifier);
  if (HealthComponent* health = FindHealthComponent(victim)) {
    health->ReceiveDamage(damage);
    ++MeleeHitsDelivered();
  }
  // Set even when the victim has no health component, unlike the counter above.
  if (control != nullptr) control->work.melee.hitDelivered = 1;
  if (MeleeNpcOf(attacker) != nullptr) GetMeleeNpcs().NoteMeleeVictim(*attacker, *victim, damage.amount);
}

}  // namespace zyn
