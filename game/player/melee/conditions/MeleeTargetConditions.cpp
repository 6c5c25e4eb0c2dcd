// The shared-set conditions on the current attack, the melee target and the counterpart:
// attack windows and timing, distances and angles to the target, what the counterpart knows
// of the owner and its health.

#include "engine/core/math/AnglesToPoint.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "engine/instance/InstanceArray.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/combat/CombatSenses.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/melee/MeleeAttack.h"
#include "game/player/melee/MeleeAttackRules.h"
#include "game/player/melee/MeleeAttackTree.h"
#include "game/player/melee/MeleeCharacters.h"
#include "game/player/melee/conditions/MeleeConditions.h"
#include "game/player/melee/MeleeData.h"
#include "game/player/melee/MeleeOpponents.h"
#include "game/player/melee/seize/SeizeSession.h"
#include "game/player/melee/conditions/SharedConditions.h"
#include "game/player/services/objects/MeleeNpcs.h"
#include "game/player/services/objects/SharedSetNpcs.h"
#include "game/player/statecontrol/BaseEntries.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace melee_conditions {

/// The target's bool entries that entries 403-405 and 412 read.
struct TargetEntry {
  // The entry id the condition record was bound under, as HandlerEntry reports it.
  int16_t asked;
  // The bool entry read from the target's state. It must not be negative, because
  // Condition_TargetEntryBool uses -1 for "no match".
  int16_t property;
};
// This table lets one handler serve four entries. An id bound to Condition_TargetEntryBool without
// a row here makes the condition false.
constexpr TargetEntry kTargetEntries[] = {{403, 267}, {404, 268}, {405, 269}, {412, 548}};
constexpr int16_t kEntryCounterpartFlag = 482;
constexpr float kMsPerSecond = 1000.0f;
constexpr float kDegreesPerRadian = 57.2957763671875f;

/// The attack an operand word names inside the owner's object data; null for anything else.
const MeleeAttack* OperandAttack(const StateControl* ctx, const StateControlCondition* cond) {
  const auto word = static_cast<uint32_t>(StateControlCondition::OperandInt(cond, ctx));
  // The lookup goes through the owner's own data, even when the attack is then judged against
  // another character. Callers must handle a null result.
  return MeleeData::Of(ctx->owner).Record(Ptr32<const MeleeAttack>::FromWord(word).Get());
}

/// The character's attack uses its window and its first state control's time lies in it.
bool AttackWindowOpen(Instance* character, bool* open) {
  const MeleeAttack* attack = GetCurrentMeleeAttack(character);
  // The time comes from the character's own state control 0, not from the control evaluating the
  // condition, so the window follows the attacker's state even when another character asks.
  const StateControl* first = GetCharacterStateControl(character, 0);
  if (attack == nullptr || first == nullptr) return false;
  *open = attack->attackWindowUsed != 0 && first->timeInState >= attack->attackWindowStart &&
          first->timeInState <= attack->attackWindowEnd;
  return true;
}

/// The distance from `from` to the instance its participant is linked to.
bool LinkedDistance(Instance* from, float* distance) {
  const SeizeParticipant* participant = GetSeizeParticipant(from);
  // The link is resolved on each call. A missing participant and a link that no longer resolves
  // end the same way: false, with `distance` untouched.
  const Instance* linked = participant != nullptr ? GetInstance(participant->linked) : nullptr;
  if (linked == nullptr) return false;
  *distance = activity::Sub(linked->position, from->position).Length();
  return true;
}

/// A health test of the base set run on another character's first state control.
bool HealthOn(Instance* character, StateControlConditionCache* cache, const StateControlCondition* cond,
              bool percent) {
  // The base test runs with the other character's control as its context, while the cache and the
  // record still belong to the asking condition. A character without a state control 0 fails
  // before any test.
  StateControl* other = GetCharacterStateControl(character, 0);
  if (other == nullptr) return false;
  return percent ? base_entries::HealthPercentAbove(other, cache, cond) : base_entries::HealthAbove(other, cache, cond);
}

/// The active byte of the cell the character's health data names for the melee test; false
/// when the data names none or the cell is out of its table.
bool MeleeTestCellActive(HealthComponent& health) {
  const HealthCell* cell = health.CurrentCell();
  // Having no cell gives false here, but the caller still applies the record's test to it, so it
  // is not the same as having no health component.
  return cell != nullptr && cell->active != 0;
}

}  // namespace melee_conditions

namespace mcd = melee_conditions;

bool Condition_FramesSinceAttackStart(StateControl* ctx, StateControlConditionCache* cache,
                                      const StateControlCondition* cond) {
  // The frame difference itself is cached, so a change of attackStart while the cache is valid is
  // not seen until the next refill. No current attack is required: the count runs from whatever
  // start time is stored.
  if (!StateControl::CacheValid(ctx, cache)) {
    // The cast drops any fraction: 12.9 frames count as 12, so an operand of 13 is not yet met.
    const auto frames = static_cast<int32_t>(ctx->runningTime - ctx->work.melee.attackStart);
    StateControl::FillCache(ctx, cache, static_cast<uint32_t>(frames));
  }
  // The count is stored as an unsigned word and cast back here, so a negative difference keeps its
  // sign in the comparison.
  return StateControl::CompareInt(ctx, cache, cond, static_cast<int32_t>(cache->value), StateControl::kCompareAtLeast);
}

bool Condition_LinkedDistanceAtMost(StateControl* ctx, StateControlConditionCache* cache,
                                    const StateControlCondition* cond) {
  float distance = 0.0f;
  // Without a link there is no distance to compare, so the condition is false rather than
  // comparing the initial 0, which would pass most "at most" tests.
  if (ctx->owner == nullptr || !mcd::LinkedDistance(ctx->owner, &distance)) return false;
  return StateControl::CompareFloat(ctx, cache, cond, distance, StateControl::kCompareAtMost);
}

bool Condition_TargetLinkedDistanceAtMost(StateControl* ctx, StateControlConditionCache* cache,
                                          const StateControlCondition* cond) {
  Instance* target = GetMeleeTarget(ctx->owner);
  float distance = 0.0f;
  // The distance runs from the target to the target's own linked instance; the owner's position
  // plays no part.
  if (target == nullptr || !mcd::LinkedDistance(target, &distance)) return false;
  return StateControl::CompareFloat(ctx, cache, cond, distance, StateControl::kCompareAtMost);
}

bool Condition_TargetHasLinked(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const SeizeParticipant* participant = GetSeizeParticipant(GetMeleeTarget(ctx->owner));
  // A target without a participant fails whatever the test asks. A participant whose link does not
  // resolve is tested as false on the next line, so only that case can satisfy a record asking for
  // "no link".
  if (participant == nullptr) return false;
  return StateControl::TestBool(cond, GetInstance(participant->linked) != nullptr);
}

bool Condition_AttackWindowOpen(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  bool open = false;
  // `open` means something only when the helper returns true, so the helper must stay on the left
  // of the &&.
  return mcd::AttackWindowOpen(ctx->owner, &open) && StateControl::TestBool(cond, open);
}

bool Condition_TargetAttackWindowOpen(StateControl* ctx, StateControlConditionCache*,
                                      const StateControlCondition* cond) {
  bool open = false;
  return mcd::AttackWindowOpen(GetMeleeTarget(ctx->owner), &open) && StateControl::TestBool(cond, open);
}

bool Condition_FramesUntilHitAtMost(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  // The comparison is fixed: the record's test number and negate bit are not consulted, and
  // equality passes, so 5 frames left meets an operand of 5. The attack check comes first so that
  // the frame count is asked for only during an attack.
  return GetCurrentMeleeAttack(ctx->owner) != nullptr &&
         MeleeFramesUntilHit(ctx->owner) <= StateControlCondition::OperandFloat(cond, ctx);
}

bool Condition_TargetFramesUntilHitAtMost(StateControl* ctx, StateControlConditionCache*,
                                          const StateControlCondition* cond) {
  Instance* target = GetMeleeTarget(ctx->owner);
  // Both the attack and the frame count are the target's, but the operand is still resolved in the
  // owner's context.
  return GetCurrentMeleeAttack(target) != nullptr &&
         MeleeFramesUntilHit(target) <= StateControlCondition::OperandFloat(cond, ctx);
}

bool Condition_FramesPastWindowAtLeast(StateControl* ctx, StateControlConditionCache*,
                                       const StateControlCondition* cond) {
  // Having no current attack fails here and is not treated as being far past the window. Equality
  // passes, as in the frames-until-hit conditions.
  return GetCurrentMeleeAttack(ctx->owner) != nullptr &&
         MeleeFramesPastWindow(ctx->owner) >= StateControlCondition::OperandFloat(cond, ctx);
}

bool Condition_CounterpartEntry482(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  Instance* counterpart = GetMeleeCounterpart(ctx->owner);
  uint8_t value = 0;
  // The return value reports whether the entry could be read, separately from its value. An
  // unreadable entry fails without the test, whereas a readable 0 is tested as false.
  if (!ReadCharacterStateBool(counterpart, mcd::kEntryCounterpartFlag, &value, false)) return false;
  return StateControl::TestBool(cond, value != 0);
}

bool Condition_CounterpartTestCellActive(StateControl* ctx, StateControlConditionCache*,
                                         const StateControlCondition* cond) {
  HealthComponent* health = FindHealthComponent(GetMeleeCounterpart(ctx->owner));
  if (health == nullptr) return false;
  return StateControl::TestBool(cond, mcd::MeleeTestCellActive(*health));
}

bool Condition_AttackTreeUsable(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  Instance* owner = ctx->owner;
  Instance* counterpart = GetMeleeCounterpart(owner);
  const MeleeAttack* node = mcd::OperandAttack(ctx, cond);
  // Both checks end in plain false, and since the result below is returned without negation, a
  // record cannot ask for "no usable attack".
  if (!IsMeleeCharacter(counterpart) || node == nullptr) return false;
  // The item passed is the owner's, as the owner is the one who would make the attack.
  return AnyAttackUsable(owner, counterpart, GetMeleeItem(owner), node);
}

bool Condition_CurrentAttackIs(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const MeleeAttack* current = GetCurrentMeleeAttack(ctx->owner);
  // The null check keeps a missing current attack from matching an operand that also resolves to
  // null. The negate bit covers the whole expression, so a negated record holds when there is no
  // attack at all.
  return cond->Negate(current != nullptr && current == mcd::OperandAttack(ctx, cond));
}

bool Condition_TargetEntryBool(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const int16_t asked = cond->HandlerEntry();
  // Stays -1 when no table row matches. For example, asked 405 selects property 269, while an id
  // not in the table leaves -1 and the condition fails below.
  int16_t property = -1;
  for (const mcd::TargetEntry& e : mcd::kTargetEntries) {
    if (e.asked == asked) property = e.property;
  }
  uint8_t value = 0;
  // The sign check must come first, so that -1 is not used as an entry id in the read.
  if (property < 0 || !ReadCharacterStateBool(GetMeleeTarget(ctx->owner), property, &value, false)) return false;
  return StateControl::TestBool(cond, value != 0);
}

bool Condition_CounterpartKnowsOwner(StateControl* ctx, StateControlConditionCache*,
                                     const StateControlCondition* cond) {
  Instance* owner = ctx->owner;
  Instance* counterpart = GetMeleeCounterpart(owner);
  // Stays false when the counterpart is not an NPC, and that false still goes through the record's
  // test.
  bool knows = false;
  if (owner != nullptr && MeleeNpcOf(counterpart) != nullptr) {
    uint32_t seenMs = 0;
    // Any one of three sources is enough: the NPC's attack target, its target, or a sense entry
    // for the owner. The time written to `seenMs` is not used here; only the presence of the entry
    // counts.
    knows = GetMeleeNpcs().AttackTarget(*counterpart) == owner || GetMeleeNpcs().Target(*counterpart) == owner ||
            GetSharedSetNpcs().SenseEntryTime(*counterpart, *owner, &seenMs);
  }
  return StateControl::TestBool(cond, knows);
}

bool Condition_CounterpartMemoryOlder(StateControl* ctx, StateControlConditionCache*,
                                      const StateControlCondition* cond) {
  Instance* owner = ctx->owner;
  Instance* counterpart = GetMeleeCounterpart(owner);
  // Having no memory of the owner is not the same as an old memory: it leaves this false, so a
  // negated record holds for an NPC that has no entry.
  bool older = false;
  uint32_t seenMs = 0;
  if (owner != nullptr && MeleeNpcOf(counterpart) != nullptr &&
      GetSharedSetNpcs().SenseEntryTime(*counterpart, *owner, &seenMs)) {
    // The operand is in seconds and the clock in milliseconds. An entry seen at 10000 ms with
    // operand 2.5 expires at 12500.
    const float expiry = static_cast<float>(seenMs) + StateControlCondition::OperandFloat(cond, ctx) * mcd::kMsPerSecond;
    // The comparison is strict: with an expiry of 12500, a clock at 12500 is not yet older, but
    // 12501 is.
    older = expiry < static_cast<float>(GetShellNeighbour().GameClockMs());
  }
  return cond->Negate(older);
}

bool Condition_OutsideAttackReach(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  Instance* owner = ctx->owner;
  const MeleeAttack* attack = GetCurrentMeleeAttack(owner);
  Instance* counterpart = GetMeleeCounterpart(owner);
  // A counterpart is required even for a player, whose distance is then measured to another point.
  // A disabled attack fails outright instead of counting as out of reach.
  if (attack == nullptr || attack->enabled == 0 || counterpart == nullptr) return false;
  Vector3 reference = counterpart->position;
  if (Player* player = MeleePlayerOf(owner)) {
    // For a player, the combat object's target position replaces the counterpart's position.
    // Without a combat object the point becomes a default vector, so the counterpart's position is
    // not kept as a fallback.
    reference = player->combat != nullptr ? player->combat->GetTargetPosition(nullptr) : Vector3{};
  }
  // The attack decides through horizontalReach how the distance is measured. The helper answers
  // "within", so its result is inverted before the record's test.
  const bool outside = !IsWithinDistance(owner->position, attack->horizontalReach != 0, reference, attack->maximumReach);
  return StateControl::TestBool(cond, outside);
}

bool Condition_TargetIsNewVictim(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const Instance* target = GetMeleeTarget(ctx->owner);
  Player* player = MeleePlayerOf(ctx->owner);
  // A player without a target asks what her melee sense would take.
  if (target == nullptr && player != nullptr) target = GetCombatSenses().Candidate(*player, PlayerCombat::kMeleeSense);
  const Instance* victim = GetLastMeleeVictim(ctx->owner);
  // A missing target or victim counts as new. Without the null checks, two nulls would compare
  // equal and read as the same victim again.
  return StateControl::TestBool(cond, target == nullptr || victim == nullptr || target != victim);
}

bool Condition_NpcExtraInstance(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  // The NPC check comes first because the service is handed a dereferenced owner. An owner that is
  // not an NPC is tested as having no extra instance.
  const bool live = MeleeNpcOf(ctx->owner) != nullptr && GetSharedSetNpcs().ExtraInstance(*ctx->owner) != nullptr;
  return StateControl::TestBool(cond, live);
}

bool Condition_CounterpartHealthAbove(StateControl* ctx, StateControlConditionCache* cache,
                                      const StateControlCondition* cond) {
  // The operand is resolved on the counterpart's control, because HealthOn passes that control as
  // the context of the whole test.
  return mcd::HealthOn(GetMeleeCounterpart(ctx->owner), cache, cond, false);
}

bool Condition_CounterpartHealthPercentAbove(StateControl* ctx, StateControlConditionCache* cache,
                                             const StateControlCondition* cond) {
  return mcd::HealthOn(GetMeleeCounterpart(ctx->owner), cache, cond, true);
}

bool Condition_VictimHealthAbove(StateControl* ctx, StateControlConditionCache* cache,
                                 const StateControlCondition* cond) {
  // The victim is the last one recorded, which need not be the current target or counterpart.
  return mcd::HealthOn(GetLastMeleeVictim(ctx->owner), cache, cond, false);
}

bool Condition_VictimHealthPercentAbove(StateControl* ctx, StateControlConditionCache* cache,
                                        const StateControlCondition* cond) {
  return mcd::HealthOn(GetLastMeleeVictim(ctx->owner), cache, cond, true);
}

bool Condition_TargetDistanceAtLeast(StateControl* ctx, StateControlConditionCache* cache,
                                     const StateControlCondition* cond) {
  Vector3 point;
  if (ctx->owner == nullptr || GetMeleeTargetPoint(ctx->owner, &point) == nullptr) return false;
  // Measured to the point that GetMeleeTargetPoint fills in, not to the returned instance's
  // position. The fraction is dropped: 3.9 becomes 3 and does not meet an operand of 4.
  const auto distance = static_cast<int32_t>(activity::Sub(point, ctx->owner->position).Length());
  return StateControl::CompareInt(ctx, cache, cond, distance, StateControl::kCompareAtLeast);
}

bool Condition_TargetRiseAtLeast(StateControl* ctx, StateControlConditionCache* cache,
                                 const StateControlCondition* cond) {
  Vector3 point;
  if (ctx->owner == nullptr || GetMeleeTargetPoint(ctx->owner, &point) == nullptr) return false;
  // The value is signed, so a target below the owner gives a negative rise. The cast rounds toward
  // zero: -0.8 becomes 0 and meets an operand of 0, while -1.2 becomes -1 and does not.
  const auto rise = static_cast<int32_t>(point.z - ctx->owner->position.z);
  return StateControl::CompareInt(ctx, cache, cond, rise, StateControl::kCompareAtLeast);
}

bool Condition_TargetAngleAtLeast(StateControl* ctx, StateControlConditionCache* cache,
                                  const StateControlCondition* cond) {
  Instance* owner = ctx->owner;
  Vector3 point;
  if (owner == nullptr || GetMeleeTargetPoint(owner, &point) == nullptr) return false;
  // Stays 0 for an owner that is neither an NPC nor a player, so the comparison still runs, as if
  // the target were straight ahead.
  float radians = 0.0f;
  // An NPC's angle comes from the NPC service, while a player's is worked out from the forward
  // vector as a yaw difference. Both must be in radians for the shared conversion below.
  if (MeleeNpcOf(owner) != nullptr) {
    radians = GetSharedSetNpcs().FacingAngleTo(*owner, point);
  } else if (MeleePlayerOf(owner) != nullptr) {
    radians = YawDifferenceToPoint(owner->position, activity::ForwardOf(*owner), point);
  }
  // The fraction is dropped after the conversion: 0.79 radians is about 45.26 degrees and compares
  // as 45.
  const auto degrees = static_cast<int32_t>(radians * mcd::kDegreesPerRadian);
  return StateControl::CompareInt(ctx, cache, cond, degrees, StateControl::kCompareAtLeast);
}

bool Condition_DamagerTargetsOwner(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  Instance* damager = shared_state::LastDamageOrigin(ctx->owner);
  // With no known origin of the last damage the condition is false whatever the test, so a record
  // asking for "damager targets someone else" needs an actual damager.
  if (damager == nullptr) return false;
  return StateControl::TestBool(cond, GetMeleeTarget(damager) == ctx->owner);
}

bool Condition_TargetTargetsOwner(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  Instance* target = GetMeleeTarget(ctx->owner);
  // Without a target there is nobody whose aim could be tested, so a record asking for "not
  // targeting the owner" fails too.
  if (target == nullptr) return false;
  return StateControl::TestBool(cond, GetMeleeTarget(target) == ctx->owner);
}

}  // namespace zyn
