/*
 * Answers controller conditions on her speed limit, controller agreement, side walls, input
 * sequences, hit filter, rope and carried portables. The handlers at the end gather a value from
 * the player, her tuning or the activity data and mostly hand it to a shared state control test,
 * which takes the condition along. The agreement and carry handlers pass a predicate to the edge
 * test instead, and one predicate serves several entries by looking up the entry id in a table or
 * switch. The sequence and side-wall handlers return their answer directly, without negation.
 * Asking about a side wall also changes state, because it uses up the stored marks.
 */
#include "game/player/handlers/graph/OtherPlayerConditions.h"

#include <cmath>

#include "engine/core/Ptr32.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/Instance.h"
#include "engine/physics/PhysicsBody.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "game/player/services/input/PlayerControlState.h"
#include "game/player/services/reads/PlayerGraphWorld.h"
#include "game/player/statecontrol/PlayerActivityData.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace other_player_conditions {

using Cond = StateControlCondition;

constexpr const char* kSpeedLimitVariable = "speedlimitmult";
constexpr float kPercent = 100.0f;
constexpr const char* kRadioVariable = "radio_in_progress";
// The side-wall marks in the ledge record: B-only (her left) first, A-only (her right) second.
constexpr uint32_t kLeftMark = 0, kRightMark = 1;
constexpr uint32_t kWallMarkKind = 11;
constexpr uint32_t kTuningHitFilterCoolDown = 1880;
constexpr float kRopePointMovingSpeed = 1.0f;
constexpr int16_t kEntrySequenceKind = 430;
constexpr uint16_t kSequenceKindType = 34;

/// Her tuning's input sequences: a count at 5612 and the records at 5616.
constexpr uint32_t kTuningSequenceCount = 5612;
constexpr uint32_t kTuningSequences = 5616;
struct InputStep {
  int32_t kind;
  int32_t value;
  uint32_t actionCount;
  Ptr32<const int32_t> actions;
  float windowStart;
  float windowEnd;
  int32_t directionTest;
};
// The steps are read in place from the tuning data, so the size is also the stride between them; a
// changed field would shift the reads of the steps that follow.
static_assert(sizeof(InputStep) == 28);
struct InputSequenceRecord {
  uint32_t reserved;
  int32_t enabled;
  uint32_t stepCount;
  Ptr32<const InputStep> steps;
  uint32_t reserved2;
};
static_assert(sizeof(InputSequenceRecord) == 20);

/// The property entry the agreement conditions ask about, and whether the radio stops them.
struct Agreement {
  int16_t condition;
  int16_t property;
  bool radio;
};
constexpr Agreement kAgreements[] = {
    {349, 414, false}, {350, 419, true},  {351, 420, true},  {352, 421, false},
    {354, 451, false}, {357, 498, false}, {371, 457, false}, {372, 458, false},
    {375, 459, false}, {376, 475, false}, {471, 400, false},
};

// An entry id that is not in the table gives false. The radio stops only conditions 350 and 351,
// and does so before the controllers are asked.
bool ControllersAgree(StateControl* ctx, const Cond* cond) {
  for (const Agreement& a : kAgreements) {
    if (a.condition != cond->entryId) continue;
    if (a.radio && activity::OwnerBool(*ctx->owner, kRadioVariable)) return false;
    return StateControl::AllControllersAllow(ctx, a.property);
  }
  return false;
}

/// The carried portables and the property entries of the carry conditions.
bool CarriesAny(StateControl* ctx, const Cond*) {
  const Player* player = activity::PlayerOf(ctx);
  return player != nullptr && (player->GetCarriedPortable() != nullptr || player->GetSecondCarriedPortable() != nullptr);
}
bool CarriesFirst(StateControl* ctx, const Cond*) {
  const Player* player = activity::PlayerOf(ctx);
  return player != nullptr && player->GetCarriedPortable() != nullptr;
}
bool CarriesSecond(StateControl* ctx, const Cond*) {
  const Player* player = activity::PlayerOf(ctx);
  return player != nullptr && player->GetSecondCarriedPortable() != nullptr;
}
// 0 stands for no property and makes the caller's predicate false.
int16_t CarryPropertyOf(int16_t condition) {
  switch (condition) {
    case 534: return 581;
    case 535: return 584;
    case 543: return 586;
    case 544: return 588;
    default: return 0;
  }
}
// The read has to succeed and the property has to be true; a failed read alone is enough for
// false.
bool CarryPropertyHolds(StateControl* ctx, const Cond* cond) {
  const Player* player = activity::PlayerOf(ctx);
  const int16_t property = CarryPropertyOf(cond->entryId);
  bool value = false;
  return player != nullptr && property != 0 && player->GetStateControlBool(property, &value, Player::kMergedController) &&
         value;
}
uint32_t CarryQueryOf(int16_t condition) {
  switch (condition) {
    case 542: return 178;
    case 537: return 179;
    case 541: return 180;
    default: return 0;
  }
}

/// Reads and clears both side-wall marks; the one asked for is the answer.
bool TakeSideWallMark(StateControl* ctx, uint32_t side) {
  // The answer is copied before both marks are cleared, so one question uses up both sides: asking
  // for the right mark also drops a waiting left one. Without a ledge record the answer is false.
  LedgeActivityState* ledge = GetLedgeState(ctx);
  if (ledge == nullptr) return false;
  const bool mark = ledge->sideWallMarks[side] != 0;
  ledge->sideWallMarks[kLeftMark] = 0;
  ledge->sideWallMarks[kRightMark] = 0;
  return mark;
}

/// Step `s`'s direction test on the movement goal's stick angle, the stick memory untouched.
bool DirectionHolds(StateControl* ctx, StateControlConditionCache* cache, const Player& player, const InputStep& s) {
  // A blank condition carries only the test number, in the low 16 bits of its operand, so a
  // recorded step can use the same sector test as a graph condition.
  Cond test{};
  test.operand = static_cast<uint32_t>(s.directionTest) & 0xFFFFu;
  return StateControl::TestHeadingSector(ctx, cache, &test, WrapAnglePi(player.stickHeadingOffset), false);
}

/// The last step `s` of a matching sequence: one of its actions is down with its direction.
bool LastStepPasses(StateControl* ctx, StateControlConditionCache* cache, const Player& player, const InputStep& s) {
  const int32_t* actions = s.actions.Get();
  // A step without an action list, or with a count of 0, cannot pass. The direction is tested only
  // for an action that is down.
  for (uint32_t i = 0; actions != nullptr && i < s.actionCount; ++i) {
    if (ReadControl(*ctx->owner, actions[i]).IsDown() && DirectionHolds(ctx, cache, player, s)) return true;
  }
  return false;
}

// Compares the recorded kinds with the sequence's first steps and the present state with the step
// after them. With a count of 3, steps 0 and 1 must equal the recorded kinds 0 and 1, and step 2
// is tested live. A longer sequence can match as well, since only a step count below the recorded
// count is refused. The count must be at least 1, which the caller checks, because the live step
// is at index c - 1.
bool SequenceMatches(StateControl* ctx, StateControlConditionCache* cache, const Cond* cond, const Player& player,
                     const InputSequenceRecord& sequence) {
  const StateControl::InputSequence& recorded = ctx->inputSequence;
  const uint32_t c = recorded.count;
  const InputStep* steps = sequence.steps.Get();
  if (sequence.enabled == 0 || sequence.stepCount == 0 || steps == nullptr || sequence.stepCount < c) return false;
  for (uint32_t j = 0; j + 1 < c; ++j)
    if (steps[j].kind != recorded.kinds[j]) return false;
  const StateControlValue* kindValue = ctx->Entry(kEntrySequenceKind).value;
  // A missing entry 430, or one of another type, reads as kind 0 and so still matches a step of
  // kind 0.
  const int32_t k = kindValue != nullptr && kindValue->type == kSequenceKindType ? static_cast<int32_t>(kindValue->payload) : 0;
  const InputStep& s = steps[c - 1];
  const float t = ctx->timeInState;
  // The window leaves out its start and includes its end: from 0 to 0.5, a time of 0 fails and 0.5
  // passes.
  if (s.value != StateControlCondition::OperandInt(cond, ctx) || s.kind != k || !(s.windowStart < t && t <= s.windowEnd))
    return false;
  return LastStepPasses(ctx, cache, player, s);
}

}  // namespace other_player_conditions

namespace opc = other_player_conditions;

bool SpeedLimitMult_Percent(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  if (ctx->owner == nullptr) return false;
  float m = activity::OwnerFloat(*ctx->owner, opc::kSpeedLimitVariable);
  // A multiplier of 0 is taken as 1, so it compares as 100 percent. The cast drops the fraction:
  // 0.755 compares as 75.
  if (m == 0.0f) m = 1.0f;
  return StateControl::CompareInt(ctx, cache, cond, static_cast<int32_t>(opc::kPercent * m), StateControl::kCompareAtLeast);
}

bool ControllersAllow_Property(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  // The owner is checked here because the predicate dereferences it for the radio variable.
  return ctx->owner != nullptr && StateControl::TestEdge(ctx, cache, cond, &opc::ControllersAgree);
}

bool SideWallProbe_RightMark(StateControl* ctx, StateControlConditionCache*, const StateControlCondition*) {
  return opc::TakeSideWallMark(ctx, opc::kRightMark);
}
bool SideWallProbe_LeftMark(StateControl* ctx, StateControlConditionCache*, const StateControlCondition*) {
  return opc::TakeSideWallMark(ctx, opc::kLeftMark);
}

bool WallProbeMark_Equals(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const Player* player = activity::PlayerOf(ctx);
  // With another operand kind, or without a player, the mark counts as unequal, so only the negate
  // flag decides.
  if (cond->operandKind != opc::kWallMarkKind || player == nullptr) return cond->Negated();
  return cond->Negate(StateControlCondition::OperandInt(cond, ctx) == player->wallProbeMark);
}

bool InputSequence_Completed(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  const Player* player = activity::PlayerOf(ctx);
  const uint32_t c = ctx->inputSequence.count;
  // The count indexes the recorded kinds and the steps, so 0 and counts above the capacity are
  // turned away before a sequence is looked at. These exits return plain false, whatever the
  // condition's negation.
  if (player == nullptr || c == 0 || c > StateControl::InputSequence::kCapacity) return false;
  const uint32_t n = static_cast<uint32_t>(activity::TuningInt(*player, opc::kTuningSequenceCount));
  const auto* sequences =
      Ptr32<const opc::InputSequenceRecord>::FromWord(player->data.U32(opc::kTuningSequences)).Get();
  // The first matching sequence ends the search; a null table gives false.
  for (uint32_t i = 0; sequences != nullptr && i < n; ++i)
    if (opc::SequenceMatches(ctx, cache, cond, *player, sequences[i])) return true;
  return false;
}

bool HitFilterMode_CooledDown(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return StateControl::TestBool(cond, false);
  // Time since the filter's end, in milliseconds, so the tuning value is compared in the same
  // unit; a time equal to it already counts as cooled down.
  const float since = static_cast<float>(GetPlayerGraphWorld().TertiaryClockMs()) - ctx->hitFilterEndMs;
  return StateControl::TestBool(cond, since >= activity::TuningFloat(*player, opc::kTuningHitFilterCoolDown));
}

bool RopePoint_IsMoving(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const PlayerActivityData* data = GetActivityData(ctx);
  const PhysicsBody* body = data != nullptr ? data->grapple.ropeBody : nullptr;
  if (body == nullptr) return StateControl::TestBool(cond, false);
  Vector3 point;
  body->LocalToWorldPoint(&point, data->grapple.ropeLocalAttach);
  const Vector3 arm = activity::Sub(point, body->position);
  // The point's velocity is the body's own plus the part its spin adds at that distance. A spin of
  // 2 about z with an arm of (1, 0, 0) adds (0, 2, 0), so a body that stays in place still has a
  // moving point.
  const Vector3 spin = Cross(body->angularVelocity, arm);
  const float vx = body->linearVelocity.x + spin.x, vy = body->linearVelocity.y + spin.y;
  // Only level speed counts, so a purely vertical motion reads as still, and so does a speed of
  // exactly 1.
  return StateControl::TestBool(cond, std::sqrt(vx * vx + vy * vy) > opc::kRopePointMovingSpeed);
}

bool Carry_Any(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  return StateControl::TestEdge(ctx, cache, cond, &opc::CarriesAny);
}
bool Carry_First(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  return StateControl::TestEdge(ctx, cache, cond, &opc::CarriesFirst);
}
bool Carry_Second(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  return StateControl::TestEdge(ctx, cache, cond, &opc::CarriesSecond);
}
bool Carry_Property(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  return StateControl::TestEdge(ctx, cache, cond, &opc::CarryPropertyHolds);
}

bool Carry_Query(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const Player* player = activity::PlayerOf(ctx);
  Instance* portable = player != nullptr ? player->GetCarriedPortable() : nullptr;
  const uint32_t query = opc::CarryQueryOf(cond->entryId);
  // Only the first carried portable is asked. An entry id without a query number gives false
  // without asking it, and a nonzero reply counts as yes.
  const bool answers = portable != nullptr && query != 0 && static_cast<uint32_t>(Instance::Query(portable, query)) != 0;
  return StateControl::TestBool(cond, answers);
}

bool Carry_NegateOnly(StateControl*, StateControlConditionCache*, const StateControlCondition* cond) {
  // The condition itself is constantly false, so the negate flag alone decides the result.
  return cond->Negated();
}

}  // namespace zyn
