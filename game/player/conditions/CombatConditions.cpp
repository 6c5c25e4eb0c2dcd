/*
 * Tests the player's combat state for her state controls: live sense targets, bits and values of
 * her combat object, status values kept on the player, and boolean entries of her controllers. The
 * helpers in combat_cond walk from the state control to the player and on to her combat object,
 * and turn a missing link into null, false or 0, so most conditions need no null checks of their
 * own. The conditions differ in how the result leaves: some hand it with the condition to a
 * StateControl test, some apply the negate flag directly, and a few return it as it is. Keep that
 * difference in mind when copying one.
 */
#include "game/player/conditions/CombatConditions.h"

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/senses/PlayerSenses.h"
#include "game/player/services/input/PlayerControlState.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace combat_cond {

// These three are bits of the combat object's flags; kCombatWordBit0 belongs to its separate
// combatWord.
constexpr uint32_t kCombatFlagBit5 = 1u << 5;
constexpr uint32_t kCombatFlagBit10 = 1u << 10;
constexpr uint32_t kCombatFlagBit23 = 1u << 23;
constexpr uint32_t kCombatWordBit0 = 1u << 0;
constexpr int32_t kTargetSense = 0;
constexpr int32_t kMeleeSense = 1;
constexpr int32_t kControlSecondTrigger = 160;
constexpr float kPressedPast = 0.9f;
constexpr uint32_t kController0 = 0, kController1 = 1;
// Entry 456 is read from controller 1, and 450 and 466 from controller 0; 418 and 423 are put to
// AllControllersAllow instead, without a controller index.
constexpr int16_t kEntryController1Flag = 456;
constexpr int16_t kEntryController0A = 450, kEntryController0B = 466;
constexpr int16_t kEntryAllowA = 418, kEntryAllowB = 423;

PlayerCombat* CombatOf(const StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  return player != nullptr ? player->combat.get() : nullptr;
}

/// A target counts only while it is not being removed.
Instance* Live(Instance* target) {
  // An instance queued for removal can still be reached through a pointer or handle, so it is
  // treated like no target at all. Null is accepted, which lets callers pass a lookup's result
  // straight in.
  return target != nullptr && (target->flags & Instance::kQueuedForRemoval) == 0 ? target : nullptr;
}

Instance* SenseTarget(const StateControl* ctx, int32_t sense) {
  PlayerCombat* combat = CombatOf(ctx);
  // Null therefore has several causes here: no player, no combat object, no target, or a target on
  // its way out.
  return combat != nullptr ? Live(combat->GetSenseTarget(sense)) : nullptr;
}

bool CombatFlag(const StateControl* ctx, uint32_t bit) {
  const PlayerCombat* combat = CombatOf(ctx);
  return combat != nullptr && (combat->flags & bit) != 0;
}

/// A controller's entry as a truth value; false when the controller or the value is absent.
bool ControllerBool(const StateControl* ctx, int16_t entry, uint32_t controller) {
  const Player* player = activity::PlayerOf(ctx);
  bool v = false;
  // The order matters: v is looked at after the call has reported success, so a value that is
  // absent and one stored as false give the same answer.
  return player != nullptr && player->GetStateControlBool(entry, &v, controller) && v;
}

/// Combat status byte n (1 to 5) and integer n (1 and 2); 0 without a player.
uint8_t StatusByte(const StateControl* ctx, uint32_t n) {
  const Player* player = activity::PlayerOf(ctx);
  // Status numbers count from 1 and the array from 0, so status 5 is element 4. The number is not
  // checked: n must stay within 1 to 5, since 0 would wrap to a huge unsigned index.
  return player != nullptr ? player->combatStatusBytes[n - 1] : 0;
}
// The same numbering from 1, with n limited to 1 and 2.
int32_t StatusInt(const StateControl* ctx, uint32_t n) {
  const Player* player = activity::PlayerOf(ctx);
  return player != nullptr ? player->combatStatusInts[n - 1] : 0;
}

}  // namespace combat_cond

bool Condition_SenseTarget0Live(StateControl* ctx, StateControlConditionCache* cache,
                                const StateControlCondition* cond) {
  // The test is passed as a function that captures nothing: it works on the state control it is
  // given, so anything it needs must be reachable from there or be a constant.
  return StateControl::TestEdge(ctx, cache, cond, [](StateControl* c, const StateControlCondition*) {
    return combat_cond::SenseTarget(c, combat_cond::kTargetSense) != nullptr;
  });
}

bool Condition_CombatFlag10(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  return StateControl::TestEdge(ctx, cache, cond, [](StateControl* c, const StateControlCondition*) {
    return combat_cond::CombatFlag(c, combat_cond::kCombatFlagBit10);
  });
}

bool Condition_CombatFlag23(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  return StateControl::TestEdge(ctx, cache, cond, [](StateControl* c, const StateControlCondition*) {
    return combat_cond::CombatFlag(c, combat_cond::kCombatFlagBit23);
  });
}

bool Condition_CombatFlag5(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  return StateControl::TestEdge(ctx, cache, cond, [](StateControl* c, const StateControlCondition*) {
    return combat_cond::CombatFlag(c, combat_cond::kCombatFlagBit5);
  });
}

bool Condition_CombatWord2Bit0(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const PlayerCombat* combat = combat_cond::CombatOf(ctx);
  // A missing combat object counts as a clear bit and still goes through TestBool with the
  // condition.
  return StateControl::TestBool(cond, combat != nullptr && (combat->combatWord & combat_cond::kCombatWordBit0) != 0);
}

bool Condition_CombatSelector(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const PlayerCombat* combat = combat_cond::CombatOf(ctx);
  // Without a player's combat object only the negate flag answers.
  if (combat == nullptr) return cond->Negate(false);
  // The operand is the setting to match, so one function serves them all: with operand 2 it holds
  // while the setting is 2, or, negated, while it is anything else.
  return cond->Negate(combat->setting == StateControlCondition::OperandInt(cond, ctx));
}

bool Condition_CombatByte(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const PlayerCombat* combat = combat_cond::CombatOf(ctx);
  return StateControl::TestBool(cond, combat != nullptr && combat->combatByte != 0);
}

// The negate flag plays no part here, neither in the early exit nor in the final comparison, so a
// missing target is always a no.
bool Condition_MeleeTargetInRange(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const Instance* target = combat_cond::SenseTarget(ctx, combat_cond::kMeleeSense);
  if (target == nullptr || ctx->owner == nullptr) return false;
  const float range = StateControlCondition::OperandFloat(cond, ctx);
  const Vector3& a = target->position;
  const Vector3& b = ctx->owner->position;
  const Vector3 d{a.x - b.x, a.y - b.y, a.z - b.z, 0.0f};
  // Comparing squares avoids a square root, and the limit itself is in range: with a range of 5, a
  // target 3 away on one axis and 4 on another gives 25 <= 25 and counts.
  return d.LengthSquared() <= range * range;
}

// Asks her senses for the melee target's handle and looks the instance up on the spot, where the
// range test above goes through the combat object. It therefore works without a combat object but
// needs the senses.
bool Condition_SenseTargetLive(StateControl* ctx, StateControlConditionCache* cache,
                               const StateControlCondition* cond) {
  return StateControl::TestEdge(ctx, cache, cond, [](StateControl* c, const StateControlCondition*) {
    Player* player = activity::PlayerOf(c);
    if (player == nullptr || player->senses == nullptr) return false;
    const InstanceHandle handle = player->senses->GetTargetHandle(combat_cond::kMeleeSense);
    // The lookup may find nothing although the handle is set; Live turns that null into a no.
    return handle.IsSet() && combat_cond::Live(GetInstance(handle)) != nullptr;
  });
}

bool Condition_Control160Pressed(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  if (ctx->owner == nullptr) return false;
  // The trigger's analog value is compared, not its down state, and exactly 0.9 is not yet
  // pressed. Without an owner the answer is no, negated or not.
  return cond->Negate(ReadControl(*ctx->owner, combat_cond::kControlSecondTrigger).value > combat_cond::kPressedPast);
}

bool Condition_CombatStatus1(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  return StateControl::TestEdge(ctx, cache, cond, [](StateControl* c, const StateControlCondition*) {
    return combat_cond::StatusByte(c, 1) != 0;
  });
}

// Returns the byte's truth as it is: the condition is not consulted, so a negate flag has no
// effect. Status 3 below works the same way.
bool Condition_CombatStatus2(StateControl* ctx, StateControlConditionCache*, const StateControlCondition*) {
  return combat_cond::StatusByte(ctx, 2) != 0;
}

bool Condition_CombatStatus3(StateControl* ctx, StateControlConditionCache*, const StateControlCondition*) {
  return combat_cond::StatusByte(ctx, 3) != 0;
}

bool Condition_CombatStatusInt1(StateControl* ctx, StateControlConditionCache* cache,
                                const StateControlCondition* cond) {
  // The integer is read here and handed over as a value, not as a function. Without a player it is
  // 0, which compares like a real 0.
  return StateControl::CompareInt(ctx, cache, cond, combat_cond::StatusInt(ctx, 1), StateControl::kCompareEqual);
}

bool Condition_CombatStatusInt2(StateControl* ctx, StateControlConditionCache* cache,
                                const StateControlCondition* cond) {
  return StateControl::CompareInt(ctx, cache, cond, combat_cond::StatusInt(ctx, 2), StateControl::kCompareEqual);
}

bool Condition_CombatStatus5(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  // The byte reads 0 without a player, so the negated form answers yes in that case; status 4
  // below behaves alike.
  return cond->Negate(combat_cond::StatusByte(ctx, 5) != 0);
}

bool Condition_CombatStatus4(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  return cond->Negate(combat_cond::StatusByte(ctx, 4) != 0);
}

bool Condition_Controller1Property456(StateControl* ctx, StateControlConditionCache* cache,
                                      const StateControlCondition* cond) {
  return StateControl::TestEdge(ctx, cache, cond, [](StateControl* c, const StateControlCondition*) {
    // The index picks the controller whose entry is read, so the same entry number on controller 0
    // would be a different value.
    return combat_cond::ControllerBool(c, combat_cond::kEntryController1Flag, combat_cond::kController1);
  });
}

bool Condition_Controller0Entry450(StateControl* ctx, StateControlConditionCache* cache,
                                   const StateControlCondition* cond) {
  return StateControl::TestEdge(ctx, cache, cond, [](StateControl* c, const StateControlCondition*) {
    return combat_cond::ControllerBool(c, combat_cond::kEntryController0A, combat_cond::kController0);
  });
}

bool Condition_Controller0Entry466(StateControl* ctx, StateControlConditionCache* cache,
                                   const StateControlCondition* cond) {
  return StateControl::TestEdge(ctx, cache, cond, [](StateControl* c, const StateControlCondition*) {
    return combat_cond::ControllerBool(c, combat_cond::kEntryController0B, combat_cond::kController0);
  });
}

bool Condition_AllAllow418(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  return StateControl::TestEdge(ctx, cache, cond, [](StateControl* c, const StateControlCondition*) {
    // Goes to StateControl directly and not through the helpers above, so their fallbacks for a
    // missing player do not apply to this entry or to 423.
    return StateControl::AllControllersAllow(c, combat_cond::kEntryAllowA);
  });
}

bool Condition_AllAllow423(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  return StateControl::TestEdge(ctx, cache, cond, [](StateControl* c, const StateControlCondition*) {
    return StateControl::AllControllersAllow(c, combat_cond::kEntryAllowB);
  });
}

}  // namespace zyn
