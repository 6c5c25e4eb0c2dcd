// The markup conditions on how the player approaches her target: the phase of her approach
// and the corners ahead, the way her stored move runs, the steps up to a stepped markup, and
// the traversal code's feature tests of her target point.

#include <iterator>

#include "engine/core/math/Angles.h"
#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/conditions/MarkupConditions.h"
#include "game/player/conditions/StatusConditionSupport.h"
#include "game/player/services/world/PlayerConditionWorld.h"

namespace zyn {

namespace markup_approach {

/// The operand kind that compares the approach value with the operand itself.
constexpr uint32_t kOperandApproachValue = 25;
/// The approach value of an entry that is neither 239 nor 240.
constexpr int32_t kOtherApproachValue = 3;
constexpr int16_t kEntryApproachPhase = 239, kEntryPreviousPhase = 240;
// Selectors 660 to 663 stand for phases 0 to 3.
constexpr int16_t kFirstPhaseSelector = 660, kLastPhaseSelector = 663;
// Selectors on the grab link's markup kind word and the kind each names.
constexpr int16_t kKindSelectors[] = {673, 674, 675};
// Runs parallel to kKindSelectors: 673 means kind 2, 674 kind 1 and 675 kind 4. Both arrays must
// grow together, because the loop takes its length from the selectors and indexes this one.
constexpr uint32_t kKindOfSelector[] = {2, 1, 4};
constexpr int16_t kEntrySteps = 269;
constexpr int16_t kEntryFeature30 = 272;
constexpr int32_t kFeatureOf272 = 30, kFeatureOfOthers = 29;

}  // namespace markup_approach

using namespace markup_approach;

// Answers in one of two ways: operand kind 25 compares a number with the operand, and other kinds
// let the selector name a phase, a markup kind or a target point test. Without a player it is
// false even for a negated condition.
bool Condition_ApproachPhase(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return false;
  const int16_t entry = cond->HandlerEntry();
  const MarkupWorkArea& work = ctx->work.markup;
  const uint32_t kindWord = player->locomotion.grabLink.markupKindWord;
  if (cond->operandKind == kOperandApproachValue) {
    // In this form entry 239 compares the grab link's kind word and not the approach phase, while
    // entry 240 does compare the previous phase.
    const int32_t v = entry == kEntryApproachPhase   ? static_cast<int32_t>(kindWord)
                      : entry == kEntryPreviousPhase ? work.previousApproachPhase
                                                     : kOtherApproachValue;
    return cond->Negate(v == StateControlCondition::OperandInt(cond, ctx));
  }
  // Here only entry 240 looks back; any other entry tests the current phase. Selector 662 then
  // matches phase 2.
  const int32_t c = entry == kEntryPreviousPhase ? work.previousApproachPhase : work.approachPhase;
  const int16_t selector = cond->Selector();
  if (selector >= kFirstPhaseSelector && selector <= kLastPhaseSelector) {
    return cond->Negate(c == selector - kFirstPhaseSelector);
  }
  for (uint32_t i = 0; i < std::size(kKindSelectors); ++i) {
    // The kind word is compared as a whole and not bit by bit, so a word of 3 matches neither kind
    // 1 nor kind 2.
    if (selector == kKindSelectors[i]) return cond->Negate(kindWord == kKindOfSelector[i]);
  }
  switch (selector) {
    case 670: case 671: case 672: case 676: return cond->Negate(player->TestTargetPointSelector(selector));
    default: return false;
  }
}

bool Condition_MoveDirectionSector(StateControl* ctx, StateControlConditionCache* cache,
                                   const StateControlCondition* cond) {
  const Player* player = activity::PlayerOf(ctx);
  const Markup* target = player != nullptr ? player->GetTarget() : nullptr;
  // The order matters: a non-null target also proves that the player exists, which the later reads
  // rely on. A move direction near zero has no usable heading, so it is turned away before
  // HeadingOf.
  if (target == nullptr || target->attached == 0 || player->storedMoveDirection.IsNearZero()) return cond->Negated();
  const float h = HeadingOf(player->storedMoveDirection);
  float angle = 0.0f;
  // The first group measures the move against the owner's facing, the second against the line from
  // her to the target point. Subtracting two headings can leave the half-turn range, hence the
  // wrap: 3.0 less -3.0 is 6.0, which comes back as about -0.28. Other selectors go on with an
  // angle of 0.
  switch (cond->Selector()) {
    case 410: case 411: case 412: case 413: case 433: case 434:
      angle = WrapAnglePi(h - ctx->owner->rotation.z);
      break;
    case 414: case 415: case 416: case 417:
      angle = WrapAnglePi(h - HeadingBetween(ctx->owner->position, player->targetPoint));
      break;
    default:
      break;
  }
  return StateControl::TestHeadingSector(ctx, cache, cond, angle, false);
}

bool Condition_StepsToTarget(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  if (!StateControl::CacheValid(ctx, cache)) {
    const Player* player = activity::PlayerOf(ctx);
    // A missing player counts as 0 steps, and that 0 is cached and compared like a real count.
    StateControl::FillCache(ctx, cache, static_cast<uint32_t>(player != nullptr ? player->StepsToTargetMarkup() : 0));
  }
  // Entry 269 compares in mode 2, the mode Condition_DistanceValueAtMost passes as well; another
  // entry uses mode 0.
  const int32_t mode = cond->HandlerEntry() == kEntrySteps ? 2 : 0;
  return StateControl::CompareInt(ctx, cache, cond, static_cast<int32_t>(cache->value), mode);
}

bool Condition_TargetPointFeature(StateControl* ctx, StateControlConditionCache* cache,
                                  const StateControlCondition* cond) {
  // The feature is settled before the lambda, which copies it. Entry 272 asks for feature 30 and
  // any other entry for 29.
  const int32_t feature = cond->HandlerEntry() == kEntryFeature30 ? kFeatureOf272 : kFeatureOfOthers;
  return cond->Negate(status_conditions::CachedTruth(ctx, cache, [ctx, feature] {
    // Without an owner the world is not asked and the raw answer is false, which Negate can still
    // turn.
    return ctx->owner != nullptr && GetPlayerConditionWorld().TestTargetPointFeature(*ctx->owner, feature);
  }));
}

}  // namespace zyn
