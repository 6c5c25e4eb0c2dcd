// The markup conditions on the player's cover: whether her cover markup runs on straight far
// enough from where she stands, and whether her stick points out of the corner she has just
// turned toward.

#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Scalar.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/conditions/MarkupConditions.h"
#include "game/player/conditions/StickConditions.h"
#include "game/player/services/input/PlayerControlState.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/traversal/TraversalHost.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace markup_cover {

// Her object data's cover tuning; her record places none of it yet.
constexpr float kCoverRunAngleDegrees = 20.0f;  ///< a segment turning less than this from hers continues the run
constexpr float kCoverRunNearDistance = 100.0f;  ///< she stands this near the run's start
constexpr float kCoverRunLength = 200.0f;        ///< the run reaches further than this

constexpr int16_t kEntryConeNow = 198;
constexpr int16_t kEntryCornerAngle = 235, kEntryWallAngle = 236;
constexpr float kDefaultConeDegrees = 3.0f;
constexpr float kCornersApart = -0.9f;
// The cone's cached answer: no, yes, or nothing to measure.
constexpr uint32_t kConeNo = 0, kConeYes = 1, kConeNotApplicable = 2;

/// The run of the cover markup through `segment`: segments whose direction stays within the
/// tuning angle of its direction, walked down and then up.
void CoverRun(const Markup& markup, int32_t segment, Vector3* start, Vector3* end) {
  const Vector3 d0 = markup.GetSegmentDirection(segment, 0.0f);
  const float limit = Sin(kCoverRunAngleDegrees * kRadiansPerDegree);
  int32_t first = segment;
  while (first > 0 && DotXY(markup.GetSegmentDirection(first - 1, 0.0f), d0) > limit) --first;
  int32_t last = segment;
  while (last + 1 < markup.segmentCount && DotXY(markup.GetSegmentDirection(last + 1, 0.0f), d0) > limit) ++last;
  *start = markup.GetWorldPoint(first);
  *end = markup.GetWorldPoint(last + 1);
}

/// The stick cone of entries 198 and 199 (kCone*).
uint32_t StickCone(const StateControl* ctx, const Player& player, int16_t entry) {
  const uint32_t stamp = player.directionChangeMs;
  const uint32_t now = activity::NowMs();
  const bool turned = entry == kEntryConeNow ? stamp == now : (stamp != 0 || stamp == now);
  const MarkupLink& cover = player.locomotion.coverLink;
  const Markup* markup = cover.LiveMarkup();
  if (!turned || markup == nullptr) return kConeNotApplicable;
  const Vector3 s = BoundStickVector(ctx, kControlMoveDirection);
  const Vector3& m = player.cornerVectors[0];
  const Vector3& o = player.cornerVectors[1];
  const Vector3 a = GetTraversalHost().FrameZAt(*markup, cover.position);
  const float r = Sin(activity::ReadFloat(ctx, kEntryCornerAngle, kDefaultConeDegrees) * kRadiansPerDegree);
  const float q = Sin(activity::ReadFloat(ctx, kEntryWallAngle, kDefaultConeDegrees) * kRadiansPerDegree);
  const float om = DotXY(o, m);
  const bool holds =
      -DotXY(s, m) >= om - r && -DotXY(s, o) >= om - r && om >= kCornersApart && -DotXY(s, a) >= 1.0f - q;
  return holds ? kConeYes : kConeNo;
}

}  // namespace markup_cover

using namespace markup_cover;

bool Condition_CoverRun(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const Player* player = activity::PlayerOf(ctx);
  const MarkupLink* cover = player != nullptr ? &player->locomotion.coverLink : nullptr;
  const Markup* markup = cover != nullptr ? cover->LiveMarkup() : nullptr;
  if (markup == nullptr || markup->segmentCount <= 0) return cond->Negated();
  int32_t segment = static_cast<int32_t>(std::floor(cover->position));
  segment = segment < 0 ? 0 : (segment >= markup->segmentCount ? markup->segmentCount - 1 : segment);
  Vector3 start{}, end{};
  CoverRun(*markup, segment, &start, &end);
  return cond->Negate(Distance(cover->point, start) < kCoverRunNearDistance && Distance(end, start) > kCoverRunLength);
}

bool Condition_CoverStickCone(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  const Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return false;
  if (!StateControl::CacheValid(ctx, cache)) {
    StateControl::FillCache(ctx, cache, StickCone(ctx, *player, cond->HandlerEntry()));
  }
  if (cache->value == kConeNotApplicable) return false;
  return cond->Negate(cache->value == kConeYes);
}

}  // namespace zyn
