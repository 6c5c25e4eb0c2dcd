// The markup conditions on the player's contact with the markup she reaches for or holds:
// the contact results and distances the contact activities keep, how she is attached, and
// where the grab point lies from her.

#include <cmath>

#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/conditions/MarkupConditions.h"
#include "game/player/conditions/StatusConditionSupport.h"
#include "game/player/services/world/PlayerConditionWorld.h"

namespace zyn {

namespace markup_contacts {

// Keeps bits 0 to 5 of the contact flags. Selectors 640 to 645 look at bits 0 to 4, so bit 5 shows
// only in selectors 0 and 1, which test the whole word.
constexpr uint32_t kContactResultBits = 0x3F;
// A markup needs at least one of these flags for the segment tests; otherwise they are false,
// negated or not.
constexpr uint32_t kFractionMarkupFlags = 0x0B018000;
// Two contact distances closer together than this count as neither far nor near.
constexpr float kSmallestGap = 10.0f;
constexpr int16_t kEntryContactResults = 233;
constexpr int16_t kEntrySegmentFraction = 234;
constexpr int16_t kEntryGapFar = 241, kEntryGapNear = 242;
constexpr int16_t kEntryFromBodyBone = 106;

using status_conditions::Cache;
using status_conditions::Cond;

bool ContactResults(StateControl* ctx, Cache cache, Cond cond) {
  if (!StateControl::CacheValid(ctx, cache)) {
    // The mask is applied before caching, so selectors 0 and 1 can compare the whole word with 0
    // and higher flags do not disturb them.
    StateControl::FillCache(ctx, cache, ctx->work.markup.contactResultFlags & kContactResultBits);
  }
  const uint32_t f = cache->value;
  auto bit = [f](uint32_t k) { return (f & (1u << k)) != 0; };
  switch (cond->Selector()) {
    case 0:
      return cond->Negate(f == 0);
    case 1:
      return cond->Negate(f != 0);
    case 640:
      return cond->Negate(bit(0));
    case 641:
      return cond->Negate(bit(1));
    case 642:
      return cond->Negate(bit(2));
    case 643:
      return cond->Negate(bit(3));
    case 644:
      return cond->Negate(bit(4));
    case 645:
      // Matches either of the bits that 643 and 644 test singly.
      return cond->Negate(bit(3) || bit(4));
    default:
      return false;
  }
}

// Hands the end points back along with the length, because SegmentFraction also needs their
// heights. A segment the markup cannot supply has length 0.
float SegmentLength(const Markup& markup, int32_t segment, Vector3* first, Vector3* second) {
  if (!markup.GetSegment(segment, first, second)) return 0.0f;
  const Vector3 d = activity::Sub(*second, *first);
  return std::sqrt(Dot3(d, d));
}

/// The test of entries 234 and 237 on the cached value: a comparison with the operand for
/// operand kinds 2, 3 and 35, else whether the segment's length (or its half, quarter or
/// third by selectors 637-639) reaches no further than the value.
bool CompareWithSegment(StateControl* ctx, Cache cache, Cond cond, float length) {
  const auto value = static_cast<int32_t>(cache->value);
  if (cond->operandKind == StateControlCondition::kLiteral || cond->operandKind == StateControlCondition::kVariable ||
      cond->operandKind == StateControlCondition::kDataValue) {
    return StateControl::CompareInt(ctx, cache, cond, value, 1);
  }
  // With a length of 12, selector 638 sets the limit to 3, so a cached value of 3 passes and 2
  // does not. Selectors outside 637 to 639 keep the full length.
  float limit = length;
  switch (cond->Selector()) {
    case 637:
      limit = length / 2.0f;
      break;
    case 638:
      limit = length / 4.0f;
      break;
    case 639:
      limit = length / 3.0f;
      break;
    default:
      break;
  }
  return cond->Negate(limit <= static_cast<float>(value));
}

// Looks for a markup in a fixed order: the target, the grab link's live markup, then the secondary
// link. Each step replaces the position together with the markup, since a position has meaning
// only on its own markup. The value tested is cached, but the markup and the segment's length are
// worked out on every call because CompareWithSegment needs the length each time.
bool SegmentFraction(StateControl* ctx, Cache cache, Cond cond) {
  const Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return false;
  const MarkupLink& secondary = player->locomotion.secondaryLink;
  Markup* markup = player->GetTarget();
  float position = player->attachParameter;
  bool secondaryOnly = false;
  if (markup == nullptr) {
    markup = player->locomotion.grabLink.LiveMarkup();
    position = player->locomotion.grabLink.position;
  }
  if (markup == nullptr) {
    markup = secondary.markup;
    position = secondary.position;
    // Marks that the kept contact distance does not apply, so the value has to be worked out from
    // the link's position.
    secondaryOnly = true;
  }
  // The flags are tested after the fallbacks, so a target without them ends the search in false
  // and the grab link is not tried instead.
  if (markup == nullptr || (markup->flags & kFractionMarkupFlags) == 0) return false;
  const auto segment = static_cast<int32_t>(std::floor(position));
  Vector3 a, b;
  const float length = SegmentLength(*markup, segment, &a, &b);
  if (!StateControl::CacheValid(ctx, cache)) {
    float value = ctx->work.markup.contactDistances[0];
    if (secondaryOnly) {
      // The distance along the secondary link's segment from its lower end.
      const float along = (position - static_cast<float>(segment)) * length;
      // The along distance runs from the first point, so it is turned round when the second point
      // is lower. At position 2.25 on a segment of length 8, along is 2, and the value becomes 6
      // if the second point is the lower one.
      value = b.z < a.z ? length - along : along;
    }
    StateControl::FillCache(ctx, cache, static_cast<uint32_t>(StateControlValue::Truncate(value)));
  }
  return CompareWithSegment(ctx, cache, cond, length);
}


// The leader variants: a controller without a leader does not hold them.
template <bool (*Test)(StateControl*, Cache, Cond)>
bool OnLeader(StateControl* ctx, Cond cond, int16_t entry) {
  // The test runs wholly on the leader, with the leader's work area and the leader's own cache for
  // this entry; only the condition comes from the calling controller. Using the caller's cache
  // would mix values of two controllers.
  StateControl* leader = ctx->leader;
  return leader != nullptr && Test(leader, &leader->Entry(entry).cache, cond);
}

}  // namespace markup_contacts

using namespace markup_contacts;

bool Condition_ContactResultFlags(StateControl* ctx, StateControlConditionCache* cache,
                                  const StateControlCondition* cond) {
  return ContactResults(ctx, cache, cond);
}

bool Condition_ContactResultFlagsOfLeader(StateControl* ctx, StateControlConditionCache*,
                                          const StateControlCondition* cond) {
  return OnLeader<&ContactResults>(ctx, cond, kEntryContactResults);
}

bool Condition_SegmentFraction(StateControl* ctx, StateControlConditionCache* cache,
                               const StateControlCondition* cond) {
  return SegmentFraction(ctx, cache, cond);
}

bool Condition_SegmentFractionOfLeader(StateControl* ctx, StateControlConditionCache*,
                                       const StateControlCondition* cond) {
  return OnLeader<&SegmentFraction>(ctx, cond, kEntrySegmentFraction);
}

// Differs from SegmentFraction in two ways: it accepts only the target, with no fallback to a
// link, and it takes the second contact distance instead of the first.
bool Condition_TargetSegmentFraction(StateControl* ctx, StateControlConditionCache* cache,
                                     const StateControlCondition* cond) {
  const Player* player = activity::PlayerOf(ctx);
  const Markup* target = player != nullptr ? player->GetTarget() : nullptr;
  if (target == nullptr || (target->flags & kFractionMarkupFlags) == 0) return false;
  if (!StateControl::CacheValid(ctx, cache)) {
    const float value = ctx->work.markup.contactDistances[1];
    StateControl::FillCache(ctx, cache, static_cast<uint32_t>(StateControlValue::Truncate(value)));
  }
  Vector3 a, b;
  // Reading the player here relies on the target check above, since a target exists only if the
  // player does. The length is measured anew even when the value comes from the cache.
  const float length = SegmentLength(*target, static_cast<int32_t>(std::floor(player->attachParameter)), &a, &b);
  return CompareWithSegment(ctx, cache, cond, length);
}

bool Condition_DistanceValueAtLeast(StateControl* ctx, StateControlConditionCache* cache,
                                    const StateControlCondition* cond) {
  const MarkupWorkArea& work = ctx->work.markup;
  // While no distance is valid the result is plain false, so a negated condition fails too and a
  // stale distanceValue is not compared. The same gate guards the handler below, which passes mode
  // 2 in place of 1.
  return work.distanceValid != 0 && StateControl::CompareFloat(ctx, cache, cond, work.distanceValue, 1);
}

bool Condition_DistanceValueAtMost(StateControl* ctx, StateControlConditionCache* cache,
                                   const StateControlCondition* cond) {
  const MarkupWorkArea& work = ctx->work.markup;
  return work.distanceValid != 0 && StateControl::CompareFloat(ctx, cache, cond, work.distanceValue, 2);
}

// The entry names which of the two distances must be the smaller, and that smaller one must also
// lie below the operand. With e at 50, f at 20 and an operand of 30, entry 241 matches because f
// is smaller and 20 is under 30, while entry 242 does not. Swapping e and f swaps the two answers.
bool Condition_ContactDistanceGap(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const float e = ctx->work.markup.contactDistances[1];
  const float f = ctx->work.markup.contactDistances[0];
  // Distances of 50 and 45 end here, before Negate, so neither entry holds in either form.
  if (std::fabs(e - f) < kSmallestGap) return false;
  const float operand = StateControlCondition::OperandFloat(cond, ctx);
  switch (cond->HandlerEntry()) {
    case kEntryGapFar:
      return cond->Negate(e > f && f < operand);
    case kEntryGapNear:
      return cond->Negate(e < f && e < operand);
    default:
      return false;
  }
}

bool Condition_AttachKind(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  const Player* player = activity::PlayerOf(ctx);
  // Copied so that a missing player can be replaced by a default attach state, which the selectors
  // then test as usual.
  const PlayerAttachState attach = player != nullptr ? player->attachState : PlayerAttachState{};
  if (!StateControl::CacheValid(ctx, cache)) StateControl::FillCache(ctx, cache, static_cast<uint32_t>(attach.kind));
  const auto k = static_cast<int32_t>(cache->value);
  // Selectors 648-659 name one attach kind each.
  constexpr int32_t kKindOfSelector[] = {12, 11, 2, 5, 1, 3, 4, 6, 7, 8, 9, 10};
  const int16_t selector = cond->Selector();
  if (selector == 0) return cond->Negate(k == 0);
  if (selector == 1) return cond->Negate(k != 0);
  // Reads the flag from the fresh copy, not from the cache, which keeps only the kind.
  if (selector == 647) return cond->Negate(attach.flag != 0);
  // The range check keeps the index between 0 and 11. Selector 648 reads index 0, kind 12, and
  // selector 650 reads index 2, kind 2; the order is irregular, so the table cannot be replaced by
  // a subtraction.
  if (selector >= 648 && selector <= 659) return cond->Negate(k == kKindOfSelector[selector - 648]);
  return cond->Negated();
}

// Measures the vector to the grab link's point and lets the entry choose the part compared. For an
// offset of (3, 4, 12), entry 244 gives the horizontal 5, entry 245 the height 12, and an entry
// without its own case the full distance 13.
bool Condition_GrabPointOffset(StateControl* ctx, StateControlConditionCache* cache,
                               const StateControlCondition* cond) {
  const Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return false;
  // From her position, or while entry 106 holds from the bone her object data names.
  Instance& owner = *ctx->owner;
  // Starts as her position, which remains the origin unless entry 106 reads true and the bone
  // lookup is given the chance to replace it.
  Vector3 origin = owner.position;
  if (activity::ReadBool(ctx, kEntryFromBodyBone, false)) GetPlayerConditionWorld().BodyBonePosition(owner, &origin);
  const Vector3 d = activity::Sub(player->locomotion.grabLink.point, origin);
  float value = 0.0f;
  switch (cond->HandlerEntry()) {
    case 244:
      value = std::sqrt(d.x * d.x + d.y * d.y);
      break;
    case 245:
      // The sign is dropped, so a point 12 above and one 12 below compare alike.
      value = std::fabs(d.z);
      break;
    // Entries 246 to 248 project the offset onto her own axes and keep the sign: a point behind
    // her gives a negative value for 246. They turn with her, unlike entries 244 and 245, which
    // use the world's axes.
    case 246:
      value = Dot3(d, activity::ForwardOf(owner));
      break;
    case 247:
      value = Dot3(d, activity::RightOf(owner));
      break;
    case 248:
      value = Dot3(d, activity::UpOf(owner));
      break;
    default:
      value = std::sqrt(Dot3(d, d));
      break;
  }
  return StateControl::CompareFloat(ctx, cache, cond, value, 1);
}

bool Condition_GrabLinkContactValue(StateControl* ctx, StateControlConditionCache* cache,
                                    const StateControlCondition* cond) {
  const Player* player = activity::PlayerOf(ctx);
  // Without a player the value is 0 and is still compared, so the condition can hold.
  const float value = player != nullptr ? player->locomotion.grabLink.contactValue : 0.0f;
  return StateControl::CompareFloat(ctx, cache, cond, value, 1);
}

bool Condition_GrabLinkContactValueInt(StateControl* ctx, StateControlConditionCache* cache,
                                       const StateControlCondition* cond) {
  if (!StateControl::CacheValid(ctx, cache)) {
    const Player* player = activity::PlayerOf(ctx);
    const float value = player != nullptr ? player->locomotion.grabLink.contactValue : 0.0f;
    // The value loses its fraction before it is cached, so these entries compare whole numbers
    // where Condition_GrabLinkContactValue passes on the float.
    StateControl::FillCache(ctx, cache, static_cast<uint32_t>(StateControlValue::Truncate(value)));
  }
  // Entry 72 uses mode 1 and entry 73 mode 2, the modes the at-least and at-most distance handlers
  // pass. Any other entry, such as 71, uses mode 0.
  const int32_t mode = cond->HandlerEntry() == 72 ? 1 : cond->HandlerEntry() == 73 ? 2 : 0;
  return StateControl::CompareInt(ctx, cache, cond, static_cast<int32_t>(cache->value), mode);
}

}  // namespace zyn
