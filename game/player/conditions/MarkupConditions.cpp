/*
 * Tests the markup the player targets and the markups held by her grab link, cover link and probe
 * list. Handlers fetch the player from the controller, choose a markup, and derive a flag set, a
 * truth value or a number from it. The selector or operand then decides the answer. TargetOf
 * supplies the target and, on request, the position along it, whose whole part names a segment and
 * whose fraction is the place within it. Lengths and slopes are kept in the 32-bit cache as
 * integers, so their scale and sign must survive the round trip. What a missing markup means
 * differs: some handlers test a null or zero value that Negate can turn, others give plain false.
 */
#include "game/player/conditions/MarkupConditions.h"

#include <cmath>

#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/conditions/MarkupFlagBits.h"
#include "game/player/conditions/StatusConditionSupport.h"
#include "game/player/services/world/PlayerMarkupReads.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

using Cond = const StateControlCondition*;
using Cache = StateControlConditionCache*;

namespace markup_conditions {

constexpr int16_t kFirstFlagSetSelector = 700;
constexpr int16_t kLastFlagSetSelector = 723;
constexpr int8_t kTypeReservable = 7;
// Measured as a fraction of a segment, so the distance it covers grows with the segment's length.
constexpr float kPointTolerance = 0.05f;
constexpr int16_t kEntrySegmentLength = 270;
// Scale between a slope in degrees and the integer kept in the cache.
constexpr float kHundredths = 100.0f;

// The position is written whenever there is a player, even if she has no target. Without a player
// it is left untouched, so callers set it to 0 first. Pass null when only the markup matters.
Markup* TargetOf(const StateControl* ctx, float* position) {
  const Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return nullptr;
  if (position != nullptr) *position = player->attachParameter;
  return player->GetTarget();
}

// A flag set, computed anew and kept in the cache, tested by selectors 700-723.
bool TestFlagSet(StateControl* ctx, Cache cache, Cond cond, const Markup* markup) {
  // Filled on every call, with no CacheValid test, so the bits belong to the markup passed now and
  // not to one from an earlier call.
  StateControl::FillCache(ctx, cache, BuildMarkupFlagSet(ctx, markup));
  const int16_t selector = cond->Selector();
  // The range check keeps the shift between 0 and 23. Selector 705 tests bit 5.
  if (selector < kFirstFlagSetSelector || selector > kLastFlagSetSelector) return false;
  return cond->Negate((cache->value & (1u << (selector - kFirstFlagSetSelector))) != 0);
}

// The floor of the position is the segment's index, so 3.7 measures segment 3. If the markup has
// no such segment the length is 0, and the end points are not read.
float SegmentLength(const Markup& markup, float position) {
  Vector3 a, b;
  if (!markup.GetSegment(static_cast<int32_t>(std::floor(position)), &a, &b)) return 0.0f;
  const Vector3 d = activity::Sub(b, a);
  return std::sqrt(Dot3(d, d));
}

}  // namespace markup_conditions

using namespace markup_conditions;
using status_conditions::Cache;
using status_conditions::Cond;

bool Condition_TargetMarkupFlags(StateControl* ctx, StateControlConditionCache* cache,
                                 const StateControlCondition* cond) {
  float position = 0.0f;
  const Markup* target = TargetOf(ctx, &position);
  return StateControl::TestTargetFlags(ctx, cache, cond, target, position);
}

bool Condition_TargetMarkupFlagSet(StateControl* ctx, StateControlConditionCache* cache,
                                   const StateControlCondition* cond) {
  const Player* player = activity::PlayerOf(ctx);
  const Markup* target = TargetOf(ctx, nullptr);
  // The candidate stands in only while there is no target. It may be null too, and the set is then
  // built for no markup.
  if (target == nullptr && player != nullptr) target = player->candidateTarget.markup;  // the pending markup
  return TestFlagSet(ctx, cache, cond, target);
}

bool Condition_GrabMarkupFlagSet(StateControl* ctx, StateControlConditionCache* cache,
                                 const StateControlCondition* cond) {
  const Player* player = activity::PlayerOf(ctx);
  // A missing player or dead link still goes through TestFlagSet as null, so a negated condition
  // gets its answer from the set built for no markup.
  return TestFlagSet(ctx, cache, cond, player != nullptr ? player->locomotion.grabLink.LiveMarkup() : nullptr);
}

bool Condition_ProbeMarkupFlagSet(StateControl* ctx, StateControlConditionCache* cache,
                                  const StateControlCondition* cond) {
  const Player* player = activity::PlayerOf(ctx);
  const Markup* markup = player != nullptr ? player->probeList.markup : nullptr;
  // No probe markup means false at once, before the cache is filled and before Negate, so a
  // negated condition fails as well. The cover handler below follows the same rule.
  return markup != nullptr && TestFlagSet(ctx, cache, cond, markup);
}

bool Condition_CoverMarkupFlagSet(StateControl* ctx, StateControlConditionCache* cache,
                                  const StateControlCondition* cond) {
  const Player* player = activity::PlayerOf(ctx);
  const Markup* markup = player != nullptr ? player->locomotion.coverLink.LiveMarkup() : nullptr;
  return markup != nullptr && TestFlagSet(ctx, cache, cond, markup);
}

bool Condition_TargetOriented(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const Markup* target = TargetOf(ctx, nullptr);
  return cond->Negate(target != nullptr && target->attached != 0);
}

bool Condition_TargetReserved(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const Markup* target = TargetOf(ctx, nullptr);
  bool reserved = false;
  // Only markups of this type byte carry a reservation worth asking for; for others the answer is
  // not reserved and neither clock is read.
  if (target != nullptr && target->GetTypeByte() == kTypeReservable) {
    PlayerMarkupReads& reads = GetPlayerMarkupReads();
    // The clock depends on the network state: play time when offline, session time otherwise.
    const uint64_t now =
        GetPlayerNetwork().IsOffline() ? GetShellNeighbour().PlayClockMs() : reads.SessionTimeMs();
    // The comparison is strict, so a reservation time of 5000 still holds at 4999 and has run out
    // at 5000.
    reserved = now < reads.ReservationTime(*target);
  }
  return cond->Negate(reserved);
}

bool Condition_AtTargetPoint(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  return cond->Negate(status_conditions::CachedTruth(ctx, cache, [ctx] {
    float position = 0.0f;
    if (TargetOf(ctx, &position) == nullptr) return false;
    const float fraction = position - std::floor(position);
    // Both ends are checked because a point can be approached from either side: 3.02 has fraction
    // 0.02 and 2.97 has 0.97, and both count as at point 3, while 2.5 does not.
    return fraction < kPointTolerance || fraction > 1.0f - kPointTolerance;
  }));
}

bool Condition_TargetSegmentLength(StateControl* ctx, StateControlConditionCache* cache,
                                   const StateControlCondition* cond) {
  if (!StateControl::CacheValid(ctx, cache)) {
    float position = 0.0f;
    const Markup* target = TargetOf(ctx, &position);
    // The length is cut to a whole number before it is cached, and no target counts as length 0.
    const int32_t length = target != nullptr ? StateControlValue::Truncate(SegmentLength(*target, position)) : 0;
    StateControl::FillCache(ctx, cache, static_cast<uint32_t>(length));
  }
  const int32_t mode = cond->HandlerEntry() == kEntrySegmentLength ? 2 : 0;
  return StateControl::CompareInt(ctx, cache, cond, static_cast<int32_t>(cache->value), mode);
}

bool Condition_SecondContactValue(StateControl* ctx, StateControlConditionCache* cache,
                                  const StateControlCondition* cond) {
  const Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return false;
  // While she has a target the value comes from her attach state; without one it comes from the
  // grab link, even if that link has no live markup.
  const float value = TargetOf(ctx, nullptr) != nullptr ? player->attachState.secondContactValue
                                                        : player->locomotion.grabLink.secondContactValue;
  return StateControl::CompareFloat(ctx, cache, cond, value, 1);
}

bool Condition_SlopeAlongFacing(StateControl* ctx, StateControlConditionCache* cache,
                                const StateControlCondition* cond) {
  const Player* player = activity::PlayerOf(ctx);
  const Markup* markup = TargetOf(ctx, nullptr);
  // The grab link's markup is used only when there is no target. If neither exists the answer is
  // plain false, not a slope of 0.
  if (markup == nullptr && player != nullptr) markup = player->locomotion.grabLink.LiveMarkup();
  if (markup == nullptr) return false;
  float value = 0.0f;
  if (StateControl::CacheValid(ctx, cache)) {
    // Later reads in the same check compare the hundredths the first one kept.
    value = static_cast<float>(static_cast<int32_t>(cache->value)) / markup_conditions::kHundredths;
  } else {
    // A markup with attached at 0 keeps the slope 0, which is cached and compared like a measured
    // one.
    if (markup->attached != 0) {
      const float yaw = ctx->owner->rotation.z;
      // The facing lies in the horizontal plane, and a yaw of 0 looks along negative y. Changing
      // either sign would measure the slope along another direction.
      const Vector3 forward = {Sin(yaw), -Cos(yaw), 0.0f, 0.0f};
      value = markup->GetSlopeAlong(forward) * activity::kDegreesPerRadian;
    }
    // A slope of -12.5 degrees is kept as -1250. The read above casts back through int32_t before
    // dividing, without which a negative slope would come out as a huge positive one.
    StateControl::FillCache(ctx, cache, static_cast<uint32_t>(StateControlValue::Truncate(value * markup_conditions::kHundredths)));
  }
  // Entries 259 and 260 compare the signed slope, so uphill and downhill differ. Entries 261 and
  // 262 drop the sign, so -20 and 20 degrees compare alike.
  switch (cond->HandlerEntry()) {
    case 259:
      return StateControl::CompareFloat(ctx, cache, cond, value, 1);
    case 260:
      return StateControl::CompareFloat(ctx, cache, cond, value, 2);
    case 261:
      return StateControl::CompareFloat(ctx, cache, cond, std::fabs(value), 1);
    case 262:
      return StateControl::CompareFloat(ctx, cache, cond, std::fabs(value), 2);
    default:
      return StateControl::CompareFloat(ctx, cache, cond, value, 0);
  }
}

}  // namespace zyn
