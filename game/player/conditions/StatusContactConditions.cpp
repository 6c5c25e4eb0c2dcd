// The status conditions on the player's contacts and slides, her probes, and the work-area
// bytes and counters her activities keep.

#include <bit>

#include "engine/core/events/EventId.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/Player.h"
#include "game/player/conditions/ConditionClock.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/conditions/StatusConditionSupport.h"
#include "game/player/conditions/StatusConditions.h"
#include "game/player/handlers/attach/BalanceState.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "game/player/motion/PlayerForceTable.h"
#include "game/player/services/reads/PlayerStatusReads.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

using namespace status_conditions;

namespace status_contacts {

constexpr float kStillSpeed = 1.0f;
constexpr int16_t kEntryNormalAngle = 234;
// Degrees used when property 234 gives no angle. In Condition_BodyAgainstNormal it puts the bound
// at sin(3°) - 1, about -0.948.
constexpr float kDefaultNormalAngle = 3.0f;
constexpr uint32_t kSlopeSlideFrames = 3;  // K of the slope-slide selectors
constexpr uint32_t kRecentSlideFrames = 3;
constexpr uint32_t kRecentGravityFrames = 2;
// The deep test is a strict less-than, so a counter of -3 is the first to pass and -2 does not.
constexpr int32_t kFrameCounterDeep = -2;
constexpr int16_t kEntryContactHold = 152;
constexpr int16_t kEntryContactSecond = 205, kEntryContactThird = 207;
constexpr int32_t kContactClassHit = 3;
constexpr int16_t kEntrySinkLimit = 161;
constexpr float kGravityInAirLimit = 3.0f;
// The probe list's flag bits and the entry that tests each.
constexpr uint32_t kProbeAny = 1u << 0, kProbeHit0 = 1u << 1, kProbeHit1 = 1u << 2, kProbeHit23 = 1u << 3,
                   kProbeMarkup = 1u << 4;

// Each component must lie strictly inside ±1/16384 (about 0.00006). The test is made per axis
// rather than on the length, so a single larger component makes the vector non-zero.
bool IsZero(const Vector3& v) {
  constexpr float kZero = 1.0f / 16384.0f;
  return v.x > -kZero && v.x < kZero && v.y > -kZero && v.y < kZero && v.z > -kZero && v.z < kZero;
}

// The byte is passed by value, so callers read their source on each call, before the cache is
// consulted. The selector and negation are applied by TestBool outside the cached truth.
bool ByteTest(StateControl* ctx, Cache cache, Cond cond, uint8_t byte) {
  return StateControl::TestBool(cond, CachedTruth(ctx, cache, [byte] { return byte != 0; }));
}

/// Her probe list; an empty one without a player.
const PlayerProbeList& ProbeListOf(const StateControl* ctx) {
  // The function returns a reference, so the fallback has to be static to outlive the call. With a
  // player present, the reference is to her live list, not a snapshot.
  static const PlayerProbeList kEmpty;
  const Player* player = activity::PlayerOf(ctx);
  return player != nullptr ? player->probeList : kEmpty;
}

// Packs the probe list into one mask. An empty list gives 0, without even the kProbeAny bit.
// Otherwise the first four records are read whatever the count is, and records 2 and 3 share a
// bit. For example, hits in records 0 and 3 without markup give 1 + 2 + 8 = 11.
uint32_t ProbeFlags(const PlayerProbeList& list) {
  if (list.count == 0) return 0;
  const PlayerProbeRecord* r = list.records;
  uint32_t flags = kProbeAny;
  if (r[0].hit != 0) flags |= kProbeHit0;
  if (r[1].hit != 0) flags |= kProbeHit1;
  if (r[2].hit != 0 || r[3].hit != 0) flags |= kProbeHit23;
  if (list.markup != nullptr) flags |= kProbeMarkup;
  return flags;
}
static_assert(PlayerProbeList::kCapacity >= 4, "the first four records' hit bytes are read");

// Compares one of the probe list's two floats with the condition's operand. Both values go through
// the same cache slot layout, so the cache passed in must belong to a condition that reads the
// same value.
bool ProbeValue(StateControl* ctx, Cache cache, Cond cond, bool second) {
  const PlayerProbeList& list = ProbeListOf(ctx);
  // An empty list is answered before the cache is looked at, so a value cached earlier is not
  // compared. The result is a plain false with negation applied.
  if (list.count == 0) return cond->Negated();
  if (!StateControl::CacheValid(ctx, cache)) {
    const float value = second ? list.valueB : list.valueA;
    // The cache slot is an integer, so the float is stored by its bit pattern and cast back below.
    // A numeric conversion would lose the fraction: 0.5 would come back as 0.
    StateControl::FillCache(ctx, cache, std::bit_cast<uint32_t>(value));
  }
  return StateControl::CompareFloat(ctx, cache, cond, std::bit_cast<float>(cache->value), 1);
}

}  // namespace status_contacts

using namespace status_contacts;

// Compares squared speed with the squared limit, which needs no square root. The comparison is
// strict: a velocity of (0.6, 0.6, 0) gives 0.72 and counts as still, while (1, 0, 0) gives 1 and
// does not. Without an owner the answer is false regardless of the negate flag.
bool Condition_NearlyStill(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  if (ctx->owner == nullptr) return false;
  Vector3 v;
  ctx->owner->GetVelocity(v);
  return cond->Negate(v.x * v.x + v.y * v.y + v.z * v.z < kStillSpeed * kStillSpeed);
}

bool Condition_OffBalance(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  const BalanceState* balance = GetBalanceState(ctx);
  return ByteTest(ctx, cache, cond, balance != nullptr ? balance->offBalance : 0);
}

// Passes when the contact normal points nearly opposite to her up axis. With the default 3 degrees
// the dot product must be at most about -0.948, so for unit vectors the two lie at least about 161
// degrees apart. A zero normal gives 0 and fails. A non-null player is taken to mean that the
// owner is set, since the owner is dereferenced without a check.
bool Condition_BodyAgainstNormal(StateControl* ctx, StateControlConditionCache* cache,
                                 const StateControlCondition* cond) {
  return cond->Negate(CachedTruth(ctx, cache, [ctx] {
    const Player* player = activity::PlayerOf(ctx);
    if (player == nullptr) return false;
    const float degrees = activity::ReadFloat(ctx, kEntryNormalAngle, kDefaultNormalAngle);
    const Vector3& n = player->contactNormal;
    const Vector3 up = activity::UpOf(*ctx->owner);
    return n.x * up.x + n.y * up.y + n.z * up.z <= Sin(degrees * kRadiansPerDegree) - 1.0f;
  }));
}

bool Condition_ProbeAhead(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  return StateControl::TestBool(cond, CachedTruth(ctx, cache, [ctx] {
                                  return ctx->owner != nullptr && GetPlayerStatusReads().ProbeAhead(*ctx->owner);
                                }));
}

// Both ages and the slide counter come from the state control LeaderOrSelf returns, which need not
// be ctx. An unknown selector gives false without negation.
bool Condition_SlopeSlide(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const StateControl* on = LeaderOrSelf(ctx);
  const Player* player = activity::PlayerOf(on);
  const uint32_t a = FramesSince(on->slopeSlideContactTime);
  const uint32_t g = FramesSince(on->work.activity.slopeStartTime);
  const int32_t d = player != nullptr ? player->slideCounter : 0;
  switch (cond->Selector()) {
    case 0:
      return cond->Negate(d <= 0 && a > kSlopeSlideFrames);
    case 1:
      return cond->Negate(d > 0 && a < kSlopeSlideFrames);
    case 2:
      // Matches a single age, between the ranges of the other selectors. With the counter at 0, an
      // age of 3 passes here and fails selector 0; at age 4 it is the reverse.
      return cond->Negate(d <= 0 && a == kSlopeSlideFrames);
    case 3:
      return cond->Negate(d > 0 && g == 0);
    default:
      return false;
  }
}

bool Condition_RecentSlide(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  return StateControl::TestEdge(ctx, cache, cond, [](StateControl* c, Cond) {
    // A zero contact time is rejected first, so an unset stamp cannot count as recent. After that,
    // ages 0, 1 and 2 pass and 3 does not.
    return c->slideContactTime != 0 && FramesSince(c->slideContactTime) < kRecentSlideFrames;
  });
}

// The selectors overlap: 0 passes both selector 0 and selector 2, and -3 passes both 1 and 3,
// while -2 passes only 1.
bool Condition_FrameCounterSign(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const int32_t n = ctx->work.frameCounter;
  switch (cond->Selector()) {
    case 0:
      return cond->Negate(n >= 0);
    case 1:
      return cond->Negate(n < 0);
    case 2:
      return cond->Negate(n == 0);
    case 3:
      return cond->Negate(n < kFrameCounterDeep);
    default:
      return false;
  }
}

bool Condition_WorkByte1(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  return SelectZeroElse(cond, ctx->work.status.workBytes[0] != 0);
}

bool Condition_WorkByte2(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  return StateControl::TestBool(cond, ctx->work.status.workBytes[1] != 0);
}

bool Condition_Entry338Byte(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  return SelectZeroElse(cond, ctx->work.status.entry338Byte != 0);
}

// Tries three sources in order and stops at the first that holds: the first counter, the contact
// classification, then the second counter. Entry 205 sets the first classification flag, 207 the
// second, and 204 neither.
bool Condition_ContactCounters(StateControl* ctx, StateControlConditionCache* cache,
                               const StateControlCondition* cond) {
  const bool h = CachedTruth(ctx, cache, [ctx, cond] {
    const int16_t entry = cond->HandlerEntry();
    const StatusWorkArea& work = ctx->work.status;
    if (work.contactCounters[0] > 0) return true;
    if (ctx->owner != nullptr &&
        GetPlayerStatusReads().ClassifyContact(*ctx->owner, entry == kEntryContactSecond,
                                               entry == kEntryContactThird) == kContactClassHit) {
      return true;
    }
    // The second counter matters only while property 152 is found and non-zero. Starting from 0
    // keeps the hold off by default.
    uint8_t hold = 0;
    return ctx->GetPropertyBool(kEntryContactHold, &hold) && hold != 0 && work.contactCounters[1] > 0;
  });
  return StateControl::TestBool(cond, h);
}

bool Condition_WallCrawlByte(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  return ByteTest(ctx, cache, cond, ctx->work.status.wallCrawlByte);
}

bool Condition_LedgePromptByte(StateControl* ctx, StateControlConditionCache* cache,
                               const StateControlCondition* cond) {
  return ByteTest(ctx, cache, cond, ctx->work.status.ledgePromptByte);
}

// The cache keeps the whole mask rather than a truth value, and the entry number picks the bit
// afterwards. With a mask of 11, entry 143 tests bit value 8 and passes, while entry 140 tests 16
// and fails. An entry outside 139-143 leaves the bit at 0, so the test is false before negation.
bool Condition_ProbeFlags(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  if (!StateControl::CacheValid(ctx, cache)) {
    StateControl::FillCache(ctx, cache, ProbeFlags(ProbeListOf(ctx)));
  }
  uint32_t bit = 0;
  switch (cond->HandlerEntry()) {
    case 139:
      bit = kProbeAny;
      break;
    case 140:
      bit = kProbeMarkup;
      break;
    case 141:
      bit = kProbeHit0;
      break;
    case 142:
      bit = kProbeHit1;
      break;
    case 143:
      bit = kProbeHit23;
      break;
    default:
      break;
  }
  return cond->Negate((cache->value & bit) != 0);
}

bool Condition_ProbeValueA(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  return ProbeValue(ctx, cache, cond, false);
}

bool Condition_ProbeValueB(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  return ProbeValue(ctx, cache, cond, true);
}

// Tests her backward speed along her own forward axis against the limit in property 161. Without a
// player or that property, the tested truth is false.
bool Condition_NotSinking(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  float limit = 0.0f;
  const Player* player = activity::PlayerOf(ctx);
  if (player == nullptr || !ctx->GetPropertyFloat(kEntrySinkLimit, &limit)) return StateControl::TestBool(cond, false);
  // Her translation over the frame step, in her own frame (right, forward, up).
  const float step = activity::FrameStep();
  // Dividing the displacement by the step gives a velocity. A zero step would divide by zero, so
  // the movement is then taken as none.
  Vector3 moved = step > 0.0f ? activity::Scale(player->frameDisplacement, 1.0f / step) : Vector3{};
  const Vector3 forward = activity::ForwardOf(*ctx->owner);
  const float movedForward = moved.x * forward.x + moved.y * forward.y + moved.z * forward.z;
  Vector3 b = player->forceTable.GetBodyVelocity(PlayerForceTable::kFramePlayer);
  // Keeps the lower of the real and the body's forward speed, so backward motion in either one
  // counts. With a limit of 2, a body speed of 1 and a real speed of -3, the test is 2 >= 3 and
  // fails.
  if (movedForward < b.y) b.y = movedForward;
  return StateControl::TestBool(cond, limit >= -b.y);
}

bool Condition_RecentGravityHit(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const Player* player = activity::PlayerOf(ctx);
  const uint32_t a = FramesSince(ctx->gravityContactTime);
  const bool f = a < kRecentGravityFrames || (ctx->owner != nullptr && GetPlayerStatusReads().IsStuck(*ctx->owner)) ||
                 (player != nullptr && player->IsLinkedInstanceValid());
  switch (cond->Selector()) {
    case 0:
      return cond->Negate(!f);
    case 1:
      return cond->Negate(f);
    case 2:
      // When f is false, the age is already at least 2, so this passes only at an age of exactly
      // 2, the first at which the contact is no longer recent.
      return cond->Negate(!f && a <= kRecentGravityFrames);
    default:
      return false;
  }
}

bool Condition_ContactNormalSet(StateControl* ctx, StateControlConditionCache* cache,
                                const StateControlCondition* cond) {
  return cond->Negate(CachedTruth(ctx, cache, [ctx] {
    const Player* player = activity::PlayerOf(ctx);
    return player != nullptr && !IsZero(player->contactNormal);
  }));
}

bool Condition_GravityTransitionAge(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const Player* player = activity::PlayerOf(ctx);
  bool h = false;
  if (player != nullptr) {
    const bool linkLive = player->locomotion.grabLink.LiveMarkup() != nullptr;
    // A live grab link holds the answer at false while the time to target is 3 or less. The time
    // is queried only when the link is live; without one, the contact's age alone decides.
    if (!linkLive || GetPlayerStatusReads().InAirTimeToTarget(*ctx->owner) > kGravityInAirLimit) {
      h = conditions::GravityContactAged(*ctx);
    }
  }
  switch (cond->Selector()) {
    case 0:
      return cond->Negate(!h);
    case 1:
      return cond->Negate(h);
    default:
      return false;
  }
}

}  // namespace zyn
