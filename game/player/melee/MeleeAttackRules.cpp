/*
 * Answers whether one melee attack may be used, reaches, sees its target and lands, working on
 * records from loaded object data. TestAttackRequirements runs a block's filters, conditions and
 * traits, then may let HitWouldKill build a trial hit from the same damage and modifier functions
 * and preview it. CanMeleeReach and HasMeleeLineOfSight cover geometry. The frame functions find
 * the running attack through GetCurrentMeleeAttack and time it with the character's first state
 * control, and CheckMutualMeleeHit builds on them. These tests are not all free of side effects:
 * the reach test can set an NPC's hold-off flag.
 */
#include "game/player/melee/MeleeAttackRules.h"

#include "engine/collision/CollisionWorld.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "engine/instance/damage/DamageServices.h"
#include "game/components/Traits.h"
#include "game/physics/ProxyComponent.h"
#include "game/physics/ProxyComponentArray.h"
#include "game/player/Player.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/melee/MeleeAttack.h"
#include "game/player/melee/MeleeCharacters.h"
#include "game/player/melee/MeleeData.h"
#include "game/player/melee/MeleeDamageRecord.h"
#include "game/player/services/network/MeleeNetwork.h"
#include "game/player/services/objects/MeleeNpcs.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "game/player/statecontrol/StateControl.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace {
/// Degrees to radians as the hit turn uses it (the turn is downward for a positive pitch).
constexpr float kHitTurnPerDegree = -0.017453292f;
/// The cosine below which characters pressing the attacker back oppose its move (145 degrees).
constexpr float kPressedBackAngle = 2.5307273864746094f;

bool WithinReach(const Vector3& from, const Vector3& to, float reach, bool horizontal) {
  return IsWithinDistance(from, horizontal, to, reach);
}

/// The test of step 4: each condition on the attacker's first state control, in list order.
bool ConditionsHold(Instance* attacker, const StateControlCondition* conditions, uint32_t count) {
  StateControl* control = GetCharacterStateControl(attacker, 0);
  // A character without a state control fails, since there is nothing to evaluate the conditions
  // against.
  if (control == nullptr) return false;
  for (uint32_t i = 0; i < count; ++i) {
    if (!control->EvaluateCondition(&conditions[i], 0)) return false;
  }
  return true;
}

bool TraitsHold(Instance& attacker, const MeleeTraitEntry* traits, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    // Each entry becomes a one-element requirement, so all of them must hold, and a nonzero negate
    // of whatever size is reduced to 1.
    const TraitRequirement requirement{traits[i].trait, static_cast<uint8_t>(traits[i].negate != 0 ? 1 : 0)};
    if (!CharacterMeetsTraitRequirements(attacker, &requirement, 1)) return false;
  }
  return true;
}

/// Step 6: whether the attack's hit on the target would kill it.
bool HitWouldKill(Instance& attacker, Instance& target, const MeleeAttack& attack) {
  DamageInfo damage;
  damage.SetSourceInstance(&attacker);
  damage.amount = GetMeleeAttackDamage(attack);
  damage.damageType = attack.damageType;
  damage.hitPosition = target.position;
  // Target minus attacker, built in place: the direction points away from the attacker and keeps
  // the full distance as its length.
  damage.direction = target.position;
  damage.direction.SubAssign(attacker.position);
  SetDamagePartIndex(damage, melee_damage::kNoPart);
  SetDamageFlag(damage, melee_damage::kUnscaled, attack.unscaledHit != 0);
  // Comes after the direction is filled in, because a turning modifier rotates that direction.
  ApplyHitModifier(damage, attack.hitModifierKind, attack.hitModifier);
  return DamagePreviewKills(&target, damage);
}

/// Step 5 of the reach test for an NPC attacker; true when it may go on.
bool NpcMayReach(Instance& attacker, NpcMeleeState& npc, const Vector3& point) {
  // The hold-off flag is sticky: once one of the branches below sets it, every later call stops
  // here until code elsewhere clears it.
  if (npc.lungeBudget <= 0.0f || (npc.meleeFlags & NpcMeleeState::kHoldOff) != 0) return false;
  if (npc.busy != 0) {
    npc.meleeFlags |= NpcMeleeState::kHoldOff;
    return false;
  }
  const ProxyComponent* proxy = FindProxyComponent(&attacker);
  if (proxy == nullptr) return true;
  const Vector3 pressing = proxy->AverageContactNormal(ProxyComponent::ContactSet::kCharactersOnly);
  // No characters touching, or contacts that cancel out, leave no pressing direction to compare
  // with, so the NPC may go on.
  if (pressing.IsNearZero()) return true;
  Vector3 toward = point;
  toward.SubAssign(attacker.position);
  toward.Normalize();
  // The cosine of 145 degrees is about -0.82. With the point along +x, a contact normal of (-1, 0)
  // gives -1 and holds the NPC off, while (-0.7, 0.7) gives -0.7 and lets it through. Height is
  // left out of the product.
  if (DotXY(toward, pressing) < Cos(kPressedBackAngle)) {
    npc.meleeFlags |= NpcMeleeState::kHoldOff;
    return false;
  }
  return true;
}
}  // namespace

bool DamagePreviewKills(Instance* target, const DamageInfo& damage) {
  HealthComponent* health = FindHealthComponent(target);
  // A target without health, or a hit of zero or negative damage, never counts as a kill, and no
  // preview is run.
  if (health == nullptr || damage.amount <= 0) return false;
  DamagePreview preview;
  // Preset so that the comparison below reads a defined value even when the preview leaves the
  // field alone.
  preview.health = melee_damage::kPreviewUntouched;
  health->PreviewDamage(damage, preview);
  return preview.health < 1;
}

const MeleeAttack* GetCurrentMeleeAttack(Instance* character) {
  if (const Player* player = MeleePlayerOf(character)) {
    if (GetPlayerNetwork().IsOffline() || character->IsNetMaster()) {
      return player->combat != nullptr ? player->combat->currentAttack : nullptr;
    }
    return GetMeleeNetwork().ReplicatedAttack(*character);
  }
  return MeleeNpcOf(character) != nullptr ? GetMeleeNpcs().CurrentAttack(*character) : nullptr;
}

void SetCurrentMeleeAttack(Instance* character, const MeleeAttack* attack) {
  if (Player* player = MeleePlayerOf(character)) {
    // Writes the local combat component without asking who decides for the player, whereas
    // GetCurrentMeleeAttack takes a remote player's attack from the network service.
    if (player->combat != nullptr) player->combat->SetCurrentAttack(attack);
  } else if (MeleeNpcOf(character) != nullptr) {
    GetMeleeNpcs().SetCurrentAttack(*character, attack);
  }
}

int32_t GetMeleeAttackDamage(const MeleeAttack& attack) {
  float damage = attack.damage;
  const int32_t difficulty = DamageServicesSlot().Get().Difficulty();
  // Difficulties other than easy and hard keep the base damage. The cut to an integer comes after
  // the scaling: damage 15 with an easy multiplier of 0.5 is 7.5 and yields 7.
  if (difficulty == DamageServices::kEasy && attack.easyMultiplier != 1.0f) damage *= attack.easyMultiplier;
  if (difficulty == DamageServices::kHard && attack.hardMultiplier != 1.0f) damage *= attack.hardMultiplier;
  return StateControlValue::Truncate(damage);
}

int32_t MeleeConductorId(Instance* character) {
  if (MeleePlayerOf(character) != nullptr) return kPlayerConductorId;
  return MeleeNpcOf(character) != nullptr ? GetMeleeNpcs().ConductorId(*character) : 0;
}

bool IsMeleeTargetKind(int32_t kind, Instance* target) {
  // Wrapped in a lambda so the conductor is asked only by the kinds that need it; for kind 0 a
  // player is accepted before the lookup.
  const auto inGroup = [target] { return GetMeleeNpcs().IsInConductorGroup(MeleeConductorId(target), kMeleeTargetGroup); };
  switch (kind) {
    case MeleeAttack::kPlayersOrGroup:
      return MeleePlayerOf(target) != nullptr || inGroup();
    case MeleeAttack::kNeither:
      return MeleePlayerOf(target) == nullptr && !inGroup();
    case MeleeAttack::kAny:
      return true;
    case MeleeAttack::kGroupOnly:
      return inGroup();
    default:
      return false;
  }
}

void ApplyHitModifier(DamageInfo& damage, int32_t kind, const HitModifierParams& params) {
  if (kind == MeleeAttack::kSetSubKind) {
    SetDamageSubKind(damage, params.subKind);
    return;
  }
  // Written as a negated comparison so that a NaN impulse is refused along with zero and negative
  // ones. Without a positive impulse the hit is not turned either, whatever its pitch.
  if (kind != MeleeAttack::kTurnHit || !(params.turn.impulse > 0.0f)) return;
  // Set before the axis test, so a vertical hit that cannot be turned still gets its impulse.
  damage.flags |= melee_damage::kImpulseSet;
  damage.impulse = params.turn.impulse;
  Vector3 unit;
  damage.direction.GetNormalized(&unit);
  // The horizontal part of the direction turned by a quarter: a hit along (1, 0, 0) gives the axis
  // (0, 1, 0).
  const Vector3 axis{-unit.y, unit.x, 0.0f, 0.0f};
  // A vertical (or zero) hit has no horizontal axis to turn about: it stays as it is.
  if (!axis.IsNormalizable()) return;
  const Quaternion turn = Quaternion::FromAxisAngle(axis, params.turn.pitchDegrees * kHitTurnPerDegree);
  // Rotates the original vector rather than the unit copy, so the direction keeps its length.
  damage.direction = QuaternionRotate(turn, damage.direction);
}

bool TestAttackRequirements(Instance* attacker, Instance* target, Instance* item, const AttackRequirements* block,
                            bool skip, const MeleeAttack* attack) {
  // A missing block fails the test; it does not mean "no requirements". An attack without demands
  // needs a block whose counts and kill test are zero.
  if (skip || block == nullptr) return false;
  const MeleeData data = MeleeData::Of(attacker);
  if (data.Record(block) == nullptr) return false;
  // A count of zero means no restriction, here and for the three lists below; the lists that are
  // present must all pass.
  if (block->targetFilterCount > 0) {
    const ObjectKindFilter* filters = data.List(block->targetFilter, block->targetFilterCount);
    if (filters == nullptr || !Instance::MatchesObjectList(target, filters, block->targetFilterCount)) return false;
  }
  if (block->itemFilterCount > 0) {
    const ObjectKindFilter* filters = data.List(block->itemFilter, block->itemFilterCount);
    if (filters == nullptr || !Instance::MatchesObjectList(item, filters, block->itemFilterCount)) return false;
  }
  if (block->conditionCount > 0) {
    const StateControlCondition* conditions = data.List(block->conditions, block->conditionCount);
    if (conditions == nullptr || !ConditionsHold(attacker, conditions, block->conditionCount)) return false;
  }
  if (block->traitCount > 0) {
    const MeleeTraitEntry* traits = data.List(block->traits, block->traitCount);
    // Only players have traits: an attacker that is none passes.
    if (traits == nullptr || (attacker != nullptr && !TraitsHold(*attacker, traits, block->traitCount))) return false;
  }
  if (block->killTest == 0) return true;
  if (attack == nullptr || attacker == nullptr || target == nullptr) return false;
  // The outcome is reduced to 1 or 0 to match the stored value: an expected 0 asks for a hit the
  // target survives, an expected 1 for one that kills.
  return (HitWouldKill(*attacker, *target, *attack) ? 1 : 0) == block->expectedKill;
}

bool CanMeleeReach(Instance* attacker, const MeleeAttack* attack, Instance* target, const Vector3& point) {
  if (attacker == nullptr || attack == nullptr || attack->enabled == 0 || target == nullptr) return false;
  if (!IsMeleeTargetKind(attack->targetKind, target)) return false;
  uint8_t outOfReach = 0;
  // The target is refused only when the property can be read and is nonzero; without a state
  // control or the property it stays reachable.
  if (StateControl* control = GetCharacterStateControl(target, 0);
      control != nullptr && control->GetPropertyBool(kEntryOutOfMeleeReach, &outOfReach) && outOfReach != 0) {
    return false;
  }
  // Zero or a negative limit switches the height test off. Otherwise points above and below the
  // attacker are treated alike.
  if (attack->maximumHeightDifference > 0.0f &&
      AbsFloat(attacker->position.z - point.z) > attack->maximumHeightDifference) {
    return false;
  }
  const bool horizontal = attack->horizontalReach != 0;
  // Refuses points that are too close. With a minimum of 1 and a maximum of 3, a point at 0.5
  // fails here, one at 2 passes both tests and one at 4 fails the last.
  if (attack->minimumReachChecked != 0 && WithinReach(attacker->position, point, attack->minimumReach, horizontal)) {
    return false;
  }
  // Placed after the cheaper refusals because it can set the hold-off flag: a target already ruled
  // out must not hold the NPC off. It does run before the maximum reach is known.
  if (NpcMeleeState* npc = MeleeNpcOf(attacker); npc != nullptr && !NpcMayReach(*attacker, *npc, point)) return false;
  return WithinReach(attacker->position, point, attack->maximumReach, horizontal);
}

bool HasMeleeLineOfSight(Instance* attacker, Instance* target, const Vector3& point, float referenceHeight,
                         const MeleeAttack* attack) {
  if (attack == nullptr || attack->lineOfSight == 0) return true;
  if (attacker == nullptr) return false;
  const Vector3 start{attacker->position.x, attacker->position.y, referenceHeight, 0.0f};
  CollisionWorld& world = GetCollisionWorld();
  // The exclusions act on the shared collision world, so every path from here must get to
  // RestoreExcludedInstances; do not add a return in between.
  world.ExcludeInstanceTree(attacker);
  world.ExcludeInstanceTree(target);
  SimpleRayHit hit;
  bool blocked = world.RayCastSimple(kMeleeSightMask, start, point, &hit, attacker);
  // Cast back from the point only when the first ray is clear, to catch an obstacle that is hit
  // from that side alone.
  if (!blocked) blocked = world.RayCastSimple(kMeleeSightMask, point, start, &hit, attacker);
  world.RestoreExcludedInstances();
  return !blocked;
}

float MeleeFramesUntilHit(Instance* character) {
  const MeleeAttack* attack = GetCurrentMeleeAttack(character);
  const StateControl* control = GetCharacterStateControl(character, 0);
  if (attack == nullptr || control == nullptr) return kMeleeNever;
  // The window's end frame is already outside. With a hit frame of 12 and an end of 15, time 10
  // gives 2, time 13 gives -1 and time 15 gives never.
  if (control->timeInState >= static_cast<float>(attack->windowEndFrame)) return kMeleeNever;
  return static_cast<float>(attack->hitFrame) - control->timeInState;
}

float MeleeFramesPastWindow(Instance* character) {
  const MeleeAttack* attack = GetCurrentMeleeAttack(character);
  const StateControl* control = GetCharacterStateControl(character, 0);
  if (attack == nullptr || control == nullptr) return kMeleeLongAgo;
  // Measured from the recorded attack start, not from timeInState as in MeleeFramesUntilHit. A
  // running time of 50.7 with a start of 30 gives 20 frames; a window ending at 15 then makes the
  // result 5. It is negative until the window ends.
  const int32_t frames = StateControlValue::Truncate(control->runningTime - control->work.melee.attackStart);
  return static_cast<float>(frames - attack->windowEndFrame);
}

void CheckMutualMeleeHit(Instance* attacker, const MeleeAttack* attack, Instance* target) {
  if (attacker == nullptr || attack == nullptr || attack->mutualHitAllowed == 0) return;
  const MeleeAttack* theirs = GetCurrentMeleeAttack(target);
  if (theirs == nullptr || theirs->mutualHitAllowed == 0) return;
  const float lead = attack->mutualHitLead > theirs->mutualHitLead ? attack->mutualHitLead : theirs->mutualHitLead;
  // With leads of 2 and 5, a target whose hit is 4 frames away triggers the event. A hit frame
  // just passed counts too, being negative, while kMeleeNever is too large for ordinary leads.
  if (lead >= MeleeFramesUntilHit(target)) GetEventManager()->SendByName(kMutualHitEvent, attacker, 0, nullptr, 0);
}

}  // namespace zyn
