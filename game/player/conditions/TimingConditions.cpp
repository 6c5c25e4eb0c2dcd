/*
 * Measures elapsed frames, heights, distances and a few states, and compares them with the
 * condition's operand through StateControl. Most handlers read a stamp or mark from the state
 * control's work area or a value on the player, so whatever sets those must have run first.
 * CachedInt holds an integer measurement for as long as the cache is valid, while float
 * comparisons are worked out on each call. Stamps of 0 are not treated alike: some handlers count
 * them as 0 frames, one answers false, and others hand the stamp directly to the clock.
 */
#include "game/player/conditions/TimingConditions.h"

#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/player/Player.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/conditions/ConditionClock.h"
#include "game/player/senses/PlayerSenses.h"
#include "game/player/services/world/PlayerConditionWorld.h"
#include "game/player/services/world/PlayerLocomotionWorld.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace timing_conditions {

using Cond = const StateControlCondition*;
using Cache = StateControlConditionCache*;
using activity::kDegreesPerRadian;
using activity::PlayerOf;

constexpr int16_t kEntryStamp347 = 347;
// An entry not named here that reaches Condition_AimTargetElevation gets the signed, at-least
// comparison.
constexpr int16_t kEntryElevationAtMost = 384, kEntryAbsoluteAtLeast = 385, kEntryAbsoluteAtMost = 386;
constexpr uint32_t kTargetAnswersQuery = 4108;
constexpr uint32_t kHeadroomMask = 2365639;
/// How far toward her target the headroom ray moves in x and y.
constexpr float kHeadroomTowardTarget = 1.0f / 3.0f;

/// The cached integer of this check: measured once, then kept for the check.
template <class Measure>
int32_t CachedInt(StateControl* ctx, Cache cache, Measure measure) {
  // The measure is called only when the cache is not valid. Storing it unsigned loses nothing: -1
  // goes in as 4294967295 and is cast back to -1.
  if (!StateControl::CacheValid(ctx, cache)) StateControl::FillCache(ctx, cache, static_cast<uint32_t>(measure()));
  return static_cast<int32_t>(cache->value);
}

/// Frames since a stamp; 0 while the stamp was never set.
int32_t FramesSinceSet(uint32_t stamp) {
  // Without the zero case an unset stamp would count as the time since clock 0, and long
  // thresholds would pass at once.
  return stamp == 0 ? 0 : static_cast<int32_t>(conditions::FramesSince(stamp));
}

// Reaching the operand exactly is enough, so an operand of 10 passes at 10 frames.
bool AtLeastFrames(StateControl* ctx, Cache cache, Cond cond, int32_t frames) {
  return StateControl::CompareInt(ctx, cache, cond, frames, StateControl::kCompareAtLeast);
}

// Null both without a combat object and without a target in that sense slot, so callers need one
// check only.
Instance* MeleeTarget(Player& player) { return player.combat != nullptr ? player.combat->GetSenseTarget(1) : nullptr; }

// Combat holds a reference to the aimed instance, which is looked up on each call; the result can
// be null and must be checked.
Instance* AimTargetOf(Player& player) {
  return player.combat != nullptr ? GetInstance(player.combat->aimTarget.aimedInstance) : nullptr;
}

}  // namespace timing_conditions

using namespace timing_conditions;

// Compares for equality where the other integer conditions here use a threshold.
bool Condition_GrabLinkContact(StateControl* ctx, Cache cache, Cond cond) {
  const Player* player = PlayerOf(ctx);
  return player != nullptr && StateControl::CompareInt(ctx, cache, cond, player->contactResult, StateControl::kCompareEqual);
}

bool Condition_TimeSinceMark(StateControl* ctx, Cache cache, Cond cond) {
  const int32_t frames = CachedInt(ctx, cache, [ctx] {
    // The fraction is dropped, so 12.9 counts as 12 and an operand of 13 does not pass yet.
    return StateControlValue::Truncate(ctx->runningTime - ctx->work.marks.timeMark);
  });
  return AtLeastFrames(ctx, cache, cond, frames);
}

// The balance value is cut to a whole number before comparing, so 4.8 does not reach an operand of
// 5.
bool Condition_BalanceValue(StateControl* ctx, Cache cache, Cond cond) {
  const int32_t v = CachedInt(ctx, cache, [ctx] { return StateControlValue::Truncate(ctx->work.marks.balance.value); });
  return AtLeastFrames(ctx, cache, cond, v);
}

// A slope start that was never stamped counts as 0 frames, so an operand above 0 does not pass.
bool Condition_SlopeSpeedFrames(StateControl* ctx, Cache cache, Cond cond) {
  const int32_t frames = CachedInt(ctx, cache, [ctx] { return FramesSinceSet(ctx->work.activity.slopeStartTime); });
  return AtLeastFrames(ctx, cache, cond, frames);
}

// The clock helper is given the whole state control and finds the stamp itself, so this handler
// adds no zero case of its own.
bool Condition_TimingStampFrames(StateControl* ctx, Cache cache, Cond cond) {
  const int32_t frames =
      CachedInt(ctx, cache, [ctx] { return static_cast<int32_t>(conditions::TimingStampFrames(*ctx)); });
  return AtLeastFrames(ctx, cache, cond, frames);
}

// Depends on entry 150 having stamped a lost projectile; until then the count is 0.
bool Condition_Condition150Frames(StateControl* ctx, Cache cache, Cond cond) {
  const int32_t frames = CachedInt(ctx, cache, [ctx] { return FramesSinceSet(ctx->work.status.condition150Stamp); });
  return AtLeastFrames(ctx, cache, cond, frames);
}

bool Condition_Entry346347Frames(StateControl* ctx, Cache cache, Cond cond) {
  const ConditionMarks& m = ctx->work.marks;
  // Entry 347 has its own stamp and any other entry uses that of 346. The stamp goes directly to
  // FramesSince, without the zero case of FramesSinceSet.
  const uint32_t stamp = cond->HandlerEntry() == kEntryStamp347 ? m.stamp347 : m.stamp346;
  return AtLeastFrames(ctx, cache, cond, static_cast<int32_t>(conditions::FramesSince(stamp)));
}

bool Condition_PreEnter25Frames(StateControl* ctx, Cache cache, Cond cond) {
  const uint32_t frames = conditions::FramesSince(ctx->work.activity.attachPreEnterStamp);
  return AtLeastFrames(ctx, cache, cond, static_cast<int32_t>(frames));
}

bool Condition_Exit349Frames(StateControl* ctx, Cache cache, Cond cond) {
  if (!StateControl::CacheValid(ctx, cache)) {
    const uint32_t stamp = ctx->work.activity.exitStamp349;
    // Never left: nothing to measure, whatever the negate flag says; the cache stays as it was.
    if (stamp == 0) return false;
    StateControl::FillCache(ctx, cache, conditions::FramesSince(stamp));
  }
  // The cache is valid at this point, either from an earlier check or from the fill just above, so
  // its value can be compared directly.
  return AtLeastFrames(ctx, cache, cond, static_cast<int32_t>(cache->value));
}

// The stamp lives on the player and not in the work area, so without a player the answer is false
// whatever the negate flag says.
bool Condition_PlayerStampFrames(StateControl* ctx, Cache cache, Cond cond) {
  const Player* player = PlayerOf(ctx);
  return player != nullptr &&
         AtLeastFrames(ctx, cache, cond, static_cast<int32_t>(conditions::FramesSince(player->conditionStamp)));
}

bool Condition_HeightAboveMark(StateControl* ctx, Cache cache, Cond cond) {
  if (ctx->owner == nullptr) return false;
  // Positive above the mark: at z 250 with a mark of 200 the value is 50. Below the mark it is
  // negative.
  return StateControl::CompareFloat(ctx, cache, cond, ctx->owner->position.z - ctx->work.marks.heightMark, StateControl::kCompareAtLeast);
}

bool Condition_FallHeight(StateControl* ctx, Cache cache, Cond cond) {
  const Player* player = PlayerOf(ctx);
  if (player == nullptr) return false;
  // Grows as she drops: a fall height of 900 and a present z of 650 give 250.
  return StateControl::CompareFloat(ctx, cache, cond, player->fallHeights[0] - ctx->owner->position.z, StateControl::kCompareAtLeast);
}

bool Condition_HeightRise(StateControl* ctx, Cache cache, Cond cond) {
  if (ctx->owner == nullptr) return false;
  const Instance& o = *ctx->owner;
  // The change in height since the previous position; a drop gives a negative value and does not
  // reach an operand above 0.
  return StateControl::CompareFloat(ctx, cache, cond, o.position.z - o.previousPosition.z, StateControl::kCompareAtLeast);
}

bool Condition_MeleeTargetDistance(StateControl* ctx, Cache cache, Cond cond) {
  Player* player = PlayerOf(ctx);
  // No melee target: nothing is near, whatever the negate flag says.
  if (player == nullptr || MeleeTarget(*player) == nullptr) return false;
  // The melee target only decides whether to measure. The distance itself runs to her target
  // point, and passes when it is at or below the operand.
  return StateControl::CompareFloat(ctx, cache, cond, Distance(ctx->owner->position, player->targetPoint), StateControl::kCompareAtMost);
}

bool Condition_TurnDeltaDegrees(StateControl* ctx, Cache cache, Cond cond) {
  // Wrapped first and then stripped of its sign, so turns either way count alike: a delta of 3.5
  // wraps to -2.78 and is compared as about 159 degrees.
  const float degrees = std::fabs(WrapAnglePi(ctx->work.activity.turn.lastDelta)) * kDegreesPerRadian;
  return StateControl::CompareFloat(ctx, cache, cond, degrees, StateControl::kCompareAtLeast);
}

bool Condition_TimeToContact(StateControl* ctx, Cache cache, Cond cond) {
  const Player* player = PlayerOf(ctx);
  if (player == nullptr) return false;
  const int32_t value = CachedInt(ctx, cache, [player] {
    const MarkupLink& grab = player->locomotion.grabLink;
    // A dead grab link is stored as 0, so it still goes through the comparison and can pass an
    // operand of 0.
    if (grab.LiveMarkup() == nullptr) return 0;
    // A negative in-air time means there is none to use, and the link's contact value takes its
    // place; an in-air time of exactly 0 is used as it is.
    return StateControlValue::Truncate(player->inAirTimeToTarget >= 0.0f ? player->inAirTimeToTarget
                                                                         : grab.contactValue);
  });
  return AtLeastFrames(ctx, cache, cond, value);
}

bool Condition_AimTargetElevation(StateControl* ctx, Cache cache, Cond cond) {
  // Here the cache holds the finished answer and not a measurement, so it is returned directly;
  // comparing or negating it again would spoil it.
  if (StateControl::CacheValid(ctx, cache)) return cache->value != 0;
  Player* player = PlayerOf(ctx);
  Instance* target = player != nullptr ? AimTargetOf(*player) : nullptr;
  // Stays false without a player or an aimed instance, and that false is cached without regard to
  // the negate flag.
  bool result = false;
  if (target != nullptr) {
    Vector3 toward = activity::NormalOrZero(activity::Sub(target->position, ctx->owner->position));
    const int16_t entry = cond->HandlerEntry();
    // Entries 385 and 386 drop the sign, so a target above her and one equally far below count the
    // same.
    const bool absolute = entry == kEntryAbsoluteAtLeast || entry == kEntryAbsoluteAtMost;
    const float e = kDegreesPerRadian * (absolute ? std::fabs(toward.z) : toward.z);
    const bool atMost = entry == kEntryElevationAtMost || entry == kEntryAbsoluteAtMost;
    result = StateControl::CompareFloat(ctx, cache, cond, e, atMost ? StateControl::kCompareAtMost : StateControl::kCompareAtLeast);
  }
  StateControl::FillCache(ctx, cache, result ? 1 : 0);
  return result;
}

bool Condition_SenseTargetQuery(StateControl* ctx, Cache, Cond cond) {
  Player* player = PlayerOf(ctx);
  const int32_t argument = StateControlCondition::OperandInt(cond, ctx);
  // A missing player or senses object counts as not answering, so a negated condition is then
  // true.
  const bool answers = player != nullptr && player->senses != nullptr && player->senses->QuerySecondSenseTarget(&argument);
  return cond->Negate(answers);
}

bool Condition_ClearHeadroom(StateControl* ctx, Cache, Cond cond) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return false;
  Instance& owner = *ctx->owner;
  Vector3 start = owner.position;
  GetPlayerConditionWorld().BodyBonePosition(owner, &start);
  // The ray takes its x and y from the body bone but starts at the height of her own position, so
  // the bone's height must not carry over.
  start.z = owner.position.z;
  if (player->GetTarget() != nullptr) {
    // Only a third of the way is covered: with start x 0 and target x 90 the ray rises at 30. The
    // height is left alone.
    start.x += (player->targetPoint.x - start.x) * kHeadroomTowardTarget;
    start.y += (player->targetPoint.y - start.y) * kHeadroomTowardTarget;
  }
  // Only a data value or a literal operand sets the lift. Any other kind leaves it 0, so no ray is
  // cast and the headroom counts as clear.
  int32_t lift = 0;
  if (cond->operandKind == StateControlCondition::kDataValue) lift = StateControl::ReadDataValueInt(cond, ctx);
  if (cond->operandKind == StateControlCondition::kLiteral) lift = static_cast<int32_t>(cond->operand);
  // A zero-length ray hits nothing.
  bool hit = false;
  if (lift != 0) {
    Vector3 end = start;
    end.z += static_cast<float>(lift);
    Vector3 at{};
    hit = GetPlayerLocomotionWorld().CastRay(owner, start, end, kHeadroomMask, &at);
  }
  // The condition is about clear space, so the ray's result is inverted before the negate flag is
  // applied.
  return cond->Negate(!hit);
}

}  // namespace zyn
