/*
 * Decides by ray casts whether the player can climb out over a ledge, and what lies ahead of her.
 * ClimbOutProbe runs two rays and a ground test in one ledge frame; BuildProbeSegment shapes each
 * ray from her tuning and CastInFrame moves it into the world. CornerClimbOutProbe runs that once,
 * or on both sides of a joint, using points and parameters from the markup helpers. A parameter is
 * a segment index plus the fraction along that segment. Traverse_ProbeAhead stands apart and
 * leaves its outcome in the player's wallProbeMark and candidateTarget.
 */
#include "game/player/handlers/markup/ClimbOutProbes.h"

#include <cmath>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/world/markup/Markup.h"
#include "engine/world/surfaces/LedgeQuery.h"
#include "game/player/Player.h"
#include "game/player/markup/PlayerJumpSearch.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/handlers/markup/LedgeSegments.h"
#include "game/player/handlers/markup/MarkupGeometry.h"
#include "game/player/handlers/markup/MarkupProbes.h"
#include "game/player/handlers/markup/SharedTraversal.h"
#include "game/player/handlers/markup/TraversalRays.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/statecontrol/StateControlRecords.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace climb_out_probes {

using namespace activity;

constexpr float kWholeNumberMargin = 0.05f;
constexpr float kShortSegmentMargin = 0.1f;
/// The corner probes reach this far either side of the joint.
constexpr float kCornerProbeReach = 43.0f;
// Measured in parameter units, not distance. It only selects the segments beside a joint: joint 2
// gives 1.9 and 2.1, which truncate to segments 1 and 2.
constexpr float kJointOffset = 0.1f;
/// Tuning: the probe start and end words, the rise angle, the ground probe's height, the reach
/// of the second probe.
constexpr uint32_t kProbeStart = 2162, kProbeEnd = 2164, kRiseAngle = 2166, kGroundProbeHigh = 2172,
                   kSecondReach = 2228;
constexpr float kGroundProbeLow = -60.0f, kGroundProbeLimit = 225.0f;
/// Entry 172's traversal directions.
constexpr int16_t kEntryTraversalDirection = 172;
constexpr int32_t kDirectionStill = 450, kDirectionBack = 452, kDirectionFacing = 454;
/// Entry 87's tuning: the headroom reach and length, the ledge headroom step and length, the two
/// wall probes and the probe height offset.
constexpr uint32_t kHeadroomReach = 1720, kHeadroomLength = 1724, kLedgeHeadroomStep = 1732,
                   kLedgeHeadroomLength = 1736, kWallProbeA = 1752, kWallProbeB = 1764, kProbeHeight = 1776;
constexpr int16_t kEntryAttachKind = 220;
/// Entry 220 names an attach kind through values of this type.
constexpr uint16_t kAttachKindValueType = 48;
constexpr int32_t kDefaultAheadKind = 89;
constexpr int8_t kLedgeGrabType = 1;
constexpr int8_t kMarkNothing = 0, kMarkBlocked = 1, kMarkUndecided = -1, kMarkFound = 2;
constexpr float kDegreesToRadians = 0.017453292f;

WallProbe ReadWallProbe(const Player& player, uint32_t at) {
  return {TuningFloat(player, at), TuningFloat(player, at + 4), TuningFloat(player, at + 8)};
}

bool Cast(const StateControl* ctx, const Vector3& from, const Vector3& to) {
  TraversalRayHit hit;
  return CastTraversalRay(ctx->owner, from, to, kTraversalProbeMask, &hit);
}

// x is the reach along the frame's negative Y axis and y the start on that axis; both are floats,
// so swapped arguments would compile and cast a different ray. The ends are transformed with w 1
// and passed to the ray with w 0.
bool CastInFrame(const StateControl* ctx, const Matrix& frame, float x, float y) {
  Vector3 start, end;
  Ledge::BuildProbeSegment(*ctx->owner, &start, &end, x, y);
  start.w = end.w = 1.0f;
  Vector3 a = TransformPoint(start, frame), b = TransformPoint(end, frame);
  a.w = b.w = 0.0f;
  return Cast(ctx, a, b);
}

}  // namespace climb_out_probes


// Does not clamp the distance; PointAtDistanceOnSegment shortens it beforehand. For segment 2 with
// length 100 and distance 43, the result is 2.43 from the start and 2.57 from the end.
float MarkupGeometry::OffsetAlongSegment(const Vector3& v, const Vector3& s0, const Vector3& s1, Vector3* point,
                                         int32_t segment, float distance, bool fromEnd) {
  const float length = v.Length();
  // Both divisions by length below depend on this exit.
  if (length <= 0.0f) {
    *point = s0;
    return static_cast<float>(segment);
  }
  const Vector3 u = activity::Scale(v, distance / length);
  *point = fromEnd ? activity::Sub(s1, u) : activity::AddScaled(s0, u, 1.0f);
  return static_cast<float>(segment) + activity::Sub(*point, s0).Length() / length;
}

float MarkupGeometry::PointAtDistanceOnSegment(const Markup& markup, int32_t segment, Vector3* point, bool fromEnd,
                                               float distance) {
  Vector3 s0, s1;
  if (!markup.GetSegment(segment, &s0, &s1)) {
    *point = {};
    return static_cast<float>(segment);
  }
  const Vector3 v = activity::Sub(s1, s0);
  const float length = v.Length();
  // A 30 unit segment asked for 43 gives 29.9, so the parameter stays just below the next whole
  // number and still names this segment.
  const float d = distance > length ? length - climb_out_probes::kShortSegmentMargin : distance;
  return OffsetAlongSegment(v, s0, s1, point, segment, d, fromEnd);
}

void MarkupQueryFromParameter(LedgeContext* query, Markup* markup, float x) {
  *query = LedgeContext{};
  query->markup = markup;
  query->parameter = x;
  // The query was reset first, so with a null markup, or when GetSegment fails below, the position
  // keeps its default while the parameter is still set.
  if (markup == nullptr) return;
  const int32_t i = MarkupGeometry::SegmentOf(x);
  Vector3 s0, s1;
  if (markup->GetSegment(i, &s0, &s1)) query->position = activity::AddScaled(s0, activity::Sub(s1, s0), x - static_cast<float>(i));
}

// The margin is a fraction of a segment, so its world size grows with segment length: 10 units on
// a 200 unit segment. Both neighbours are tested, so 2.97 passes through 3 and 3.03 through the
// floor.
bool Ledge::IsNearWholeNumber(float x) {
  const float below = std::floor(x);
  return x - below <= climb_out_probes::kWholeNumberMargin || below + 1.0f - x <= climb_out_probes::kWholeNumberMargin;
}

// The horizontal reach stays x whatever the angle; only the height gains x sin A. With x 60 and A
// 30 degrees the end lies 60 out and 30 above the start. An instance that is no player gets zero
// height and angle, hence a level ray.
void Ledge::BuildProbeSegment(const Instance& instance, Vector3* start, Vector3* end, float x, float y) {
  const Player* player = Player::Of(&instance);
  const float h = player != nullptr ? static_cast<float>(activity::TuningI16(*player, climb_out_probes::kGroundProbeHigh)) : 0.0f;
  const float a = player != nullptr ? static_cast<float>(activity::TuningI16(*player, climb_out_probes::kRiseAngle)) * climb_out_probes::kDegreesToRadians : 0.0f;
  *start = {0.0f, y, h, 0.0f};
  *end = {0.0f, -x, h + x * Sin(a), 0.0f};
}

// A miss stores the lower limit itself, which the strict comparison then rejects, so the caller
// needs no separate hit flag. The distance is written in either case.
bool Ledge::GroundProbeInRange(const StateControl* ctx, const Vector3& point, float* distance) {
  const Player* player = activity::PlayerOf(ctx);
  const float high = player != nullptr ? static_cast<float>(activity::TuningI16(*player, climb_out_probes::kGroundProbeHigh)) : 0.0f;
  Vector3 from = point, to = point;
  from.z += high;
  to.z += climb_out_probes::kGroundProbeLow;
  TraversalRayHit hit;
  *distance = CastTraversalRay(ctx->owner, from, to, kTraversalProbeMask, &hit) ? hit.point.z - point.z
                                                                               : climb_out_probes::kGroundProbeLow;
  return *distance > climb_out_probes::kGroundProbeLow && *distance < climb_out_probes::kGroundProbeLimit;
}

int32_t Ledge::ClimbOutProbe(const Matrix& frame, const StateControl* ctx) {
  const Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return kClimbOutNone;
  const float y = static_cast<float>(activity::TuningI16(*player, climb_out_probes::kProbeStart));
  // A hit is wanted here: it is the top she would climb onto. Without one the later tests have no
  // meaning, so this ray must come first.
  if (!climb_out_probes::CastInFrame(ctx, frame, static_cast<float>(activity::TuningI16(*player, climb_out_probes::kProbeEnd)), y)) return kClimbOutNone;
  const float reach = activity::TuningFloat(*player, climb_out_probes::kSecondReach);
  // Here a hit means the opposite, an obstacle in the way. This ray has the same start and differs
  // only in its reach.
  if (climb_out_probes::CastInFrame(ctx, frame, reach, y)) return kClimbOutBlocked;
  // The ground is sought under the far end of the second ray, at the frame's own height, so the
  // measured distance is relative to the ledge frame.
  Vector3 g = TransformPoint({0.0f, -reach, 0.0f, 1.0f}, frame);
  g.w = 0.0f;
  float distance = 0.0f;
  return GroundProbeInRange(ctx, g, &distance) ? kClimbOutClear : kClimbOutBlocked;
}

int32_t Ledge::CornerClimbOutProbe(const StateControl* ctx, const Matrix& frame, const Markup& markup, float x) {
  const Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return kClimbOutNone;
  int32_t beyond = -1;
  // The caller's frame is used only on this path; at a passable corner two new frames replace it.
  if (!IsNearWholeNumber(x) || !CanPassCorner(*player, &beyond, markup, x)) return ClimbOutProbe(frame, ctx);
  const int32_t i = MarkupGeometry::SegmentOf(x);
  const int32_t c = MarkupGeometry::GetAdjacentSegment(i, x - static_cast<float>(i), markup);
  float pa = 0.0f, pb = 0.0f;
  Vector3 a, b;
  CornerProbeParameters(markup, &pa, &pb, &a, &b, x, c);
  Matrix fa, fb;
  MarkupProbes::GetSegmentFrame(*player, &fa, markup, pa, a, true);
  MarkupProbes::GetSegmentFrame(*player, &fb, markup, pb, b, true);
  // ra belongs to the segment before the joint, rb to the one after it. The choice by direction
  // below relies on that order.
  const int32_t ra = ClimbOutProbe(fa, ctx), rb = ClimbOutProbe(fb, ctx);
  if (ra == rb) return ra;
  const int32_t direction = activity::ReadInt(ctx, climb_out_probes::kEntryTraversalDirection, 0);
  if (direction == climb_out_probes::kDirectionStill) return kClimbOutBlocked;
  const bool towardEnd = MovesTowardSegmentEnd(direction, ctx, markup, x);
  // Once the sides disagree the answer is never kClimbOutNone. With ra clear and rb none,
  // direction 452 gives clear, while 450 has already returned blocked. A direction of 0 counts as
  // toward the end, so rb decides.
  return (ra == kClimbOutClear && !towardEnd) || (rb == kClimbOutClear && towardEnd) ? kClimbOutClear
                                                                                    : kClimbOutBlocked;
}

void Ledge::CornerProbeParameters(const Markup& markup, float* pa, float* pb, Vector3* a, Vector3* b, float x,
                                  int32_t c) {
  int32_t joint = 0;
  // Below 0.5 the joint is 0 whatever c is: on a loop of four, x 0.02 with c 3 would otherwise
  // yield joint 1. Elsewhere c picks the side: x 2.03 with c 1 gives joint 2, x 2.97 with c 3
  // gives joint 3.
  if (static_cast<int32_t>(x + 0.5f) != 0) joint = static_cast<float>(c) < x ? static_cast<int32_t>(x) : static_cast<int32_t>(x + 1.0f);
  float before = static_cast<float>(joint) - climb_out_probes::kJointOffset;
  // Joint 0 gives -0.1, which would truncate to segment 0, the same one as after the joint. Adding
  // a count of 4 gives 3.9, the last segment.
  if (before < 0.0f) before += static_cast<float>(markup.segmentCount);
  const float after = static_cast<float>(joint) + climb_out_probes::kJointOffset;
  *pa = MarkupGeometry::PointAtDistanceOnSegment(markup, static_cast<int32_t>(before), a, true, climb_out_probes::kCornerProbeReach);
  *pb = MarkupGeometry::PointAtDistanceOnSegment(markup, static_cast<int32_t>(after), b, false, climb_out_probes::kCornerProbeReach);
}

bool Ledge::MovesTowardSegmentEnd(int32_t direction, const StateControl* ctx, const Markup& markup, float x) {
  if (direction == climb_out_probes::kDirectionBack) return false;
  if (direction != climb_out_probes::kDirectionFacing) return true;
  Vector3 s0, s1;
  if (!markup.GetSegment(MarkupGeometry::SegmentOf(x), &s0, &s1)) return false;
  // Facing exactly across the segment gives 0 and counts as not toward the end.
  return Dot3(activity::ForwardOf(*ctx->owner), activity::NormalOrZero(activity::Sub(s1, s0))) > 0.0f;
}

void Traverse_ProbeAhead(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return;
  // Read before the record is cleared and replaced, because the accepted target must carry this
  // kind at the end.
  const int32_t keptKind = player->candidateTarget.targetKind;
  player->wallProbeMark = climb_out_probes::kMarkUndecided;
  const float a = activity::TuningFloat(*player, climb_out_probes::kProbeHeight);
  TraversalRayHit wall;
  // Either wall probe returning true ends the look-ahead, with no headroom ray and no search.
  if (ProbeWallAhead(&wall, climb_out_probes::ReadWallProbe(*player, climb_out_probes::kWallProbeA), a, ctx)) return;
  if (ProbeWallAhead(&wall, climb_out_probes::ReadWallProbe(*player, climb_out_probes::kWallProbeB), a, ctx)) return;

  const Vector3 f = activity::ForwardOf(*ctx->owner);
  // The offset a also lengthens the forward step. With reach 30, a 15 and length 150, the ray
  // starts 45 ahead and 25 above the attach point and runs 120 up.
  Vector3 s = activity::AddScaled(player->attachPoint, f, static_cast<float>(activity::TuningInt(*player, climb_out_probes::kHeadroomReach)) + a);
  s.z += a + 10.0f;
  Vector3 e = s;
  e.z += static_cast<float>(activity::TuningInt(*player, climb_out_probes::kHeadroomLength)) - 2.0f * a;
  if (climb_out_probes::Cast(ctx, s, e)) {
    player->wallProbeMark = climb_out_probes::kMarkBlocked;
    return;
  }

  const StateControlValue* named = ctx->Entry(climb_out_probes::kEntryAttachKind).value;
  // The payload is used only when the entry has a value of the expected type and it is not zero;
  // otherwise the default kind is searched.
  const int32_t kind = named != nullptr && named->type == climb_out_probes::kAttachKindValueType && named->payload != 0
                           ? static_cast<int32_t>(named->payload)
                           : climb_out_probes::kDefaultAheadKind;
  // The search attaches into her candidate record: it runs on a cleared one, and what it found
  // is taken only once it has passed the checks below.
  const TraversalTargetRecord kept = player->candidateTarget;
  player->candidateTarget = TraversalTargetRecord{};
  GetPlayerJumpSearch().TryAttachOfKind(*ctx->owner, kind);
  const TraversalTargetRecord found = player->candidateTarget;
  // Restored before any check, so each early return below leaves her candidate as it was before
  // the search.
  player->candidateTarget = kept;
  // A target whose owner handle is set but no longer resolves is refused; one with no owner set is
  // accepted.
  if (found.markup == nullptr || (found.markupOwner.IsSet() && GetInstance(found.markupOwner) == nullptr)) {
    player->wallProbeMark = climb_out_probes::kMarkNothing;
    return;
  }
  // Provisional for ledges: a blocked headroom ray below turns it back to kMarkNothing, not
  // kMarkBlocked.
  player->wallProbeMark = climb_out_probes::kMarkFound;
  if (found.markup->GetTypeByte() == climb_out_probes::kLedgeGrabType) {
    const Vector3 u = found.point;
    const Vector3 b = activity::NormalOrZero(activity::Sub(u, player->attachPoint));
    // Steps past the found point, away from her attach point, so the upward ray tests the space
    // beyond the ledge edge.
    Vector3 s2 = activity::AddScaled(u, b, static_cast<float>(activity::TuningInt(*player, climb_out_probes::kLedgeHeadroomStep)));
    s2.z += a;
    Vector3 e2 = s2;
    e2.z += static_cast<float>(activity::TuningInt(*player, climb_out_probes::kLedgeHeadroomLength)) - 2.0f * a;
    if (climb_out_probes::Cast(ctx, s2, e2)) {
      player->wallProbeMark = climb_out_probes::kMarkNothing;
      return;
    }
  }
  player->candidateTarget = found;
  player->candidateTarget.targetKind = keptKind;
}

}  // namespace zyn
