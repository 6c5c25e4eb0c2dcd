/*
 * Turns a seize's damage description into damage records and either hands them to the target's
 * health or asks whether they would kill. Applying and previewing share BuildSeizeDamage, so both
 * work from the same amount, type and flags; the preview differs in having no source. The move's
 * own damage is filled in separately, with its own amount, kind and history duration. In both
 * builders the hit modifier comes last, once the rest of the record is filled.
 */
#include "game/player/melee/seize/SeizeDamage.h"

#include "engine/instance/Instance.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "engine/core/math/Matrix.h"
#include "game/player/melee/MeleeAttack.h"
#include "game/player/melee/MeleeAttackRules.h"
#include "game/player/melee/MeleeDamageRecord.h"

namespace zyn {

namespace {
/// Source, hit position and direction: from the source to the target, or without a source the
/// second row of the target's world matrix.
void AimAtTarget(DamageInfo& damage, Instance& target, Instance* source) {
  damage.SetSourceInstance(source);
  damage.hitPosition = target.position;
  if (source != nullptr) {
    // The difference is not normalised: a source at x 2 and a target at x 5 give a direction of 3
    // along x, so its length is the distance between them.
    damage.direction = target.position;
    damage.direction.SubAssign(source->position);
  } else {
    Matrix world;
    target.GetWorldMatrix(world);
    damage.direction = {world.m[1][0], world.m[1][1], world.m[1][2], 0.0f};
  }
}
}  // namespace

void BuildSeizeDamage(Instance* target, const SeizeDamageSpec& description, Instance* source, uint32_t alternative,
                      DamageInfo& damage) {
  // The caller's record is reset first, so nothing from an earlier use survives in fields not set
  // below.
  damage = DamageInfo{};
  // Only 1 selects the second alternative; 0 and any other number fall back to the first.
  const bool second = alternative == 1;
  damage.amount = second ? description.amount1 : description.amount0;
  SetDamageSubKind(damage, static_cast<int32_t>(melee_damage::kSeizeSubKind));
  damage.damageType = description.damageType;
  SetDamagePartIndex(damage, description.partIndex);
  SetDamageFlag(damage, melee_damage::kUnscaled, description.unscaled[second ? 1 : 0] != 0);
  damage.mode = static_cast<uint32_t>(description.mode);
  // Only the first alternative can be non-lethal. For the second the flag is false whatever the
  // description holds, so that damage may kill.
  SetDamageFlag(damage, melee_damage::kNonLethal, !second && description.nonLethal0 != 0);
  // Without a target the record keeps its default source, hit position and direction.
  if (target != nullptr) AimAtTarget(damage, *target, source);
  ApplyHitModifier(damage, description.hitModifierKind, description.hitModifier);
}

void ApplySeizeDamage(Instance* target, const SeizeDamageSpec* description, Instance* source, uint32_t alternative) {
  HealthComponent* health = FindHealthComponent(target);
  if (health == nullptr || description == nullptr) return;
  DamageInfo damage;
  BuildSeizeDamage(target, *description, source, alternative, damage);
  // The amount is checked on the finished record, after the hit modifier has been applied.
  if (damage.amount > 0) health->ReceiveDamage(damage);
}

bool WouldSeizeDamageKill(Instance* target, const SeizeDamageSpec* description, uint32_t alternative) {
  if (target == nullptr || description == nullptr) return false;
  DamageInfo damage;
  // A null source makes AimAtTarget take the direction from the target's own matrix, so no
  // attacker is needed to ask.
  BuildSeizeDamage(target, *description, nullptr, alternative, damage);
  return DamagePreviewKills(target, damage);
}

void ApplySeizeMoveDamage(Instance* target, const SeizeDamageSpec* description, Instance* source) {
  if (description == nullptr || description->moveAmount <= 0) return;
  HealthComponent* health = FindHealthComponent(target);
  if (health == nullptr) return;
  // BuildSeizeDamage is not used here: the amount is neither alternative, and the unscaled and
  // non-lethal flags stay as a new record has them.
  DamageInfo damage;
  damage.amount = description->moveAmount;
  damage.kind = melee_damage::kSeizeKind;
  SetDamageSubKind(damage, static_cast<int32_t>(melee_damage::kSeizeSubKind));
  damage.historyDurationMs = melee_damage::kSeizeMoveHistory;
  damage.damageType = description->damageType;
  SetDamagePartIndex(damage, description->partIndex);
  damage.mode = static_cast<uint32_t>(description->mode);
  AimAtTarget(damage, *target, source);
  ApplyHitModifier(damage, description->hitModifierKind, description->hitModifier);
  health->ReceiveDamage(damage);
}

}  // namespace zyn
