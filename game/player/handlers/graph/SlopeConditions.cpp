/*
 * Measures how steep the player's surroundings are and answers her controllers' conditions from
 * the result. Each handler measures when the entry's cache is not valid, stores the value there,
 * and then compares it with what the condition asks. The segment tests share CurrentSegmentSource,
 * which picks one markup and its parameter, and SegmentRise, which turns that pair into a vector.
 * A missing measurement makes the segment handlers return false before the negate bit is applied,
 * while the contact slope always has a value, because it falls back to flat ground.
 */
#include "game/player/handlers/graph/SlopeConditions.h"

#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerRecord.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/climb/WallCrawlMeasures.h"
#include "game/player/services/world/PlayerGroundProbes.h"
#include "game/player/services/world/PlayerLedgeSettings.h"
#include "game/player/statecontrol/StateControl.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace slope_conditions {

using Cache = StateControlConditionCache;
using Cond = StateControlCondition;

// Negative marks "nothing measured". It passes through the unsigned cache value and comes back as
// -1 through the cast to int32_t, so handlers test for below zero.
constexpr int32_t kNoSlope = -1;
constexpr int32_t kVertical = 9000;
constexpr float kHundredths = 100.0f;
constexpr float kDegreesPerRadian = 57.2957763671875f;

/// A markup with the parameter that belongs to it.
struct SegmentSource {
  const Markup* markup = nullptr;
  float parameter = 0.0f;
};

/// The record's markup while its owner handle is empty or live.
const Markup* CountedMarkup(const TraversalTargetRecord& record) {
  if (record.markup == nullptr) return nullptr;
  const InstanceHandle& owner = record.markupOwner;
  // Only a handle that is set and no longer resolves drops the markup; an unset handle lets it
  // through.
  if (owner.IsSet() && GetInstance(owner) == nullptr) return nullptr;
  return record.markup;
}

/// Her target markup at her attach parameter, else candidate record 1's, else record 2's.
SegmentSource CurrentSegmentSource(const Player& player) {
  // The first markup found wins, and each one is returned with its own parameter. Pairing a markup
  // with another record's parameter would measure the wrong segment.
  if (const Markup* target = player.GetTarget()) return {target, player.attachParameter};
  if (const Markup* m = CountedMarkup(player.candidateTarget)) return {m, player.candidateTarget.parameter};
  if (const Markup* m = CountedMarkup(player.otherTargets[0])) return {m, player.otherTargets[0].parameter};
  return {};
}

/// The rise of the source's segment at its truncated parameter; false without one.
bool SegmentRise(const SegmentSource& source, Vector3* rise) {
  // The whole part of the parameter is the segment index, so 2.75 measures segment 2.
  const int32_t i = static_cast<int32_t>(source.parameter);
  Vector3 p0, p1;
  if (i < 0 || i > source.markup->segmentCount || !source.markup->GetSegment(i, &p0, &p1)) return false;
  *rise = activity::Sub(p1, p0);
  return true;
}

/// Entry 232's value s for her (-1: none).
int32_t SlopeClassValue(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return kNoSlope;
  const SegmentSource source = CurrentSegmentSource(*player);
  // An inactive markup counts as no segment here, so every test of entry 232 is then false,
  // negated or not.
  if (source.markup == nullptr || !source.markup->IsActive()) return kNoSlope;
  Vector3 rise;
  return SegmentRise(source, &rise) ? SegmentSlopeHundredths(rise) : kNoSlope;
}

/// Test 636: s is above her ledge settings' slope limit for the markup entry 232 measures.
bool AboveSlopeLimit(StateControl* ctx, int32_t s) {
  // The source is looked up again because the limit depends on the markup as well as on her, while
  // the cache holds only s. With a limit of 45 degrees, s must exceed 4500, so 4500 itself does
  // not pass.
  const Player* player = activity::PlayerOf(ctx);
  const SegmentSource source = player != nullptr ? CurrentSegmentSource(*player) : SegmentSource{};
  if (source.markup == nullptr) return false;
  return static_cast<float>(s) > kHundredths * GetPlayerLedgeSettings().SlopeLimitDegrees(*player, *source.markup);
}

// The bands meet without a gap because s is a whole number: 3000 is still test 631 and 3001 is
// already 632. A slope under a hundredth of a degree has been truncated to 0 and so counts as
// flat.
bool ClassHolds(int16_t test, int32_t s) {
  constexpr int32_t kGentleTop = 3000, kSteepBottom = 3001, kSteepTop = 5999, kSheerBottom = 6000, kSheerTop = 8999;
  switch (test) {
    case 631: return s >= 1 && s <= kGentleTop;
    case 632: return s >= kSteepBottom && s <= kSteepTop;
    case 633: return s >= kSheerBottom && s <= kSheerTop;
    case 634: return s == kVertical;
    case 635: return s == 0;
    default: return false;
  }
}

/// The slope angle of entries 253-255 in degrees; false when there is nothing to measure.
bool SlopeAngle(StateControl* ctx, float* degrees) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return false;
  const SegmentSource source = CurrentSegmentSource(*player);
  if (source.markup != nullptr) {
    Vector3 rise;
    // A markup whose segment cannot be read ends the measurement; the wall-crawl sweep below is
    // tried only when there is no markup at all.
    if (!SegmentRise(source, &rise)) return false;
    Vector3 level = rise;
    level.z = 0.0f;
    *degrees = AngleBetweenVectors(rise, level) * kDegreesPerRadian;
    return true;
  }
  // The sweep only decides whether there is an answer. The angle itself comes from the owner's
  // forward vector: a forward z of -0.5 gives 30 degrees.
  if (WallCrawl::SweepAttach(*player, false, false) != WallCrawl::kAttachPossible) return false;
  *degrees = SafeAsin(activity::Negate(activity::ForwardOf(*ctx->owner)).z) * kDegreesPerRadian;
  return true;
}

/// How far up the segment from its lower end the crawl-surface probe starts.
constexpr float kCrawlProbeRise = 25.0f;

/// Entry 211's probe from her target segment; -1 without a segment or a probe element, else
/// 1 when it hit a crawlable primitive and 0 when not.
int32_t CrawlableBelowSegment(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  const Markup* target = player != nullptr ? player->GetTarget() : nullptr;
  Vector3 p, q;
  if (target == nullptr || !target->GetSegment(static_cast<int32_t>(player->attachParameter), &p, &q)) return -1;
  // On equal heights the second point counts as the lower.
  const Vector3& upper = q.z <= p.z ? p : q;
  const Vector3& lower = q.z <= p.z ? q : p;
  // The direction runs from the upper end to the lower, so subtracting a multiple of it moves back
  // up the segment.
  const Vector3 down = activity::Sub(lower, upper);
  const float squared = down.x * down.x + down.y * down.y + down.z * down.z;
  // Rejects a segment of no length before the reciprocal square root; written as a negated
  // comparison, it also rejects NaN.
  if (!(squared > 0.0f)) return -1;
  const float inverse = InverseSqrtEstimate(squared);
  const Vector3 e = {down.x * inverse, down.y * inverse, down.z * inverse, 0.0f};
  // For a vertical segment from z 100 down to z 0, e is about (0, 0, -1) and the origin lies near
  // z 25. On a segment shorter than 25 units the origin lies beyond the upper end.
  const Vector3 origin = {lower.x - kCrawlProbeRise * e.x, lower.y - kCrawlProbeRise * e.y,
                          lower.z - kCrawlProbeRise * e.z, 0.0f};
  Instance& owner = *ctx->owner;
  PlayerGroundProbes& probes = GetPlayerGroundProbes();
  // Origin and direction are set before the refresh, so that the hit read back belongs to this
  // segment.
  probes.SetProbeOrigin(owner, origin);
  probes.SetProbeDirection(owner, e);
  PlayerProbeResult hit;
  const int32_t element = PlayerRecordView(&owner).U16(PlayerRecordField::kCrawlSurfaceProbe);
  if (!probes.RefreshElement(owner, element, true, &hit)) return -1;
  return hit.hit != 0 && hit.kind == PlayerProbeResult::kPrimitive && (hit.flags & PlayerProbeResult::kCrawlable) != 0;
}

// Expects three consecutive entries in the order equal, at least, at most. With equalEntry 253,
// entry 254 gives k = 1 and compares at least; any k other than 1 or 2 compares for equality.
int32_t ModeOf(int16_t entry, int16_t equalEntry) {
  const int32_t k = entry - equalEntry;
  return k == 1 ? StateControl::kCompareAtLeast : k == 2 ? StateControl::kCompareAtMost : StateControl::kCompareEqual;
}

}  // namespace slope_conditions

namespace slc = slope_conditions;

// The flat, vertical and zero-length cases are settled before the arctangent, so 0 and 9000 come
// out exactly. The absolute value makes rising and falling segments alike: a rise of (3, 0, 4) or
// (3, 0, -4) gives about 5313, which is test 632.
int32_t SegmentSlopeHundredths(const Vector3& rise) {
  const float h = rise.LengthXY();
  if (rise.z == 0.0f) return h != 0.0f ? 0 : slc::kNoSlope;
  if (h == 0.0f) return slc::kVertical;
  return static_cast<int32_t>(std::fabs(FastAtan2(rise.z, h) * slc::kDegreesPerRadian * slc::kHundredths));
}

bool Condition_SegmentSlopeClass(StateControl* ctx, StateControlConditionCache* cache,
                                 const StateControlCondition* cond) {
  if (!StateControl::CacheValid(ctx, cache)) StateControl::FillCache(ctx, cache, static_cast<uint32_t>(slc::SlopeClassValue(ctx)));
  const int32_t s = static_cast<int32_t>(cache->value);
  // Returning here skips the negate bit, so a negated test does not hold either when there is no
  // segment.
  if (s < 0) return false;
  constexpr int16_t kAboveLimitTest = 636;
  const int16_t test = cond->Selector();
  return cond->Negate(test == kAboveLimitTest ? slc::AboveSlopeLimit(ctx, s) : slc::ClassHolds(test, s));
}

bool Condition_SegmentSlopeAngle(StateControl* ctx, StateControlConditionCache* cache,
                                 const StateControlCondition* cond) {
  float degrees = 0.0f;
  if (StateControl::CacheValid(ctx, cache)) {
    degrees = static_cast<float>(static_cast<int32_t>(cache->value));
  } else {
    // A failed measurement leaves the cache unfilled, so the next call measures again.
    if (!slc::SlopeAngle(ctx, &degrees)) return false;
    StateControl::FillCache(ctx, cache, static_cast<uint32_t>(static_cast<int32_t>(degrees)));
  }
  return StateControl::CompareFloat(ctx, cache, cond, degrees, slc::ModeOf(cond->HandlerEntry(), 253));
}

bool Condition_ContactSlope(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  if (!StateControl::CacheValid(ctx, cache)) {
    Player* player = activity::PlayerOf(ctx);
    // Without a player the normal counts as straight up, which gives a slope of 0. A normal with z
    // 0.5 gives about 60 degrees.
    const float z = player != nullptr ? player->contactNormal.z : 1.0f;
    const float hundredths = SafeAcos(z) * slc::kDegreesPerRadian * slc::kHundredths;
    StateControl::FillCache(ctx, cache, static_cast<uint32_t>(static_cast<int32_t>(hundredths)));
  }
  // Both paths read the stored hundredths back, so a fresh and a cached check compare the same
  // number.
  const float degrees = static_cast<float>(static_cast<int32_t>(cache->value)) / slc::kHundredths;
  return StateControl::CompareFloat(ctx, cache, cond, degrees, slc::ModeOf(cond->HandlerEntry(), 256));
}

bool Condition_CrawlableBelowSegment(StateControl* ctx, StateControlConditionCache* cache,
                                     const StateControlCondition* cond) {
  if (!StateControl::CacheValid(ctx, cache))
    StateControl::FillCache(ctx, cache, static_cast<uint32_t>(slc::CrawlableBelowSegment(ctx)));
  const int32_t crawlable = static_cast<int32_t>(cache->value);
  // No probe answer is a plain false, kept apart from 0, which means the probe answered without
  // finding a crawlable primitive and which the negate bit may turn into true.
  if (crawlable < 0) return false;
  return cond->Negate(crawlable == 1);
}

}  // namespace zyn
