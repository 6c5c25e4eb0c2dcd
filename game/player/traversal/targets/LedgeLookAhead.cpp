#include "game/player/traversal/targets/LedgeLookAhead.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "engine/world/surfaces/LedgeQuery.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/handlers/markup/ClimbOutProbes.h"
#include "game/player/handlers/markup/MarkupGeometry.h"
#include "game/player/handlers/markup/MarkupProbes.h"
#include "game/player/handlers/markup/MarkupWalk.h"
#include "game/player/handlers/markup/TraversalRays.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/traversal/targets/LedgeEndMeasures.h"
#include "game/player/traversal/targets/LedgeMeasureState.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace ledge_look_ahead {

using namespace activity;
using namespace Ledge;

/// Tuning (16-bit signed unless noted): the distances braced and free, the end stop, the
/// first leg's extra length onto the next segment, the probe start's height and offset along
/// her y axis, the corner reaches (kinds 3/5 braced, free; kinds 2/4 braced, free), the reach
/// multiplier under entry 219, the corner angle (degrees); the corner form's distance and end
/// stop (floats).
constexpr uint32_t kDistanceBraced = 2174, kDistanceFree = 2176, kEndStop = 2148, kTurnLegExtra = 2178;
constexpr uint32_t kProbeHeight = 2180, kProbeBack = 2182;
constexpr uint32_t kReflexBraced = 2184, kReflexFree = 2186, kCornerBraced = 2188, kCornerFree = 2190;
constexpr uint32_t kReachMultiplier = 2194, kCornerAngle = 2196;
constexpr uint32_t kCornerFormDistance = 2232, kCornerFormEndStop = 2236;
/// Entry whose truth value multiplies the corner reaches.
constexpr int16_t kEntryReachMultiplied = 219;
/// The walk's mask word.
constexpr uint32_t kLookWalkMask = 0x4a404000;
/// Walk kinds: the end, the corners of the two classes, a joint with another markup.
constexpr int32_t kKindEnd = 1, kKindCornerA = 2, kKindReflexA = 3, kKindCornerB = 4, kKindReflexB = 5,
                  kKindJoint = 6;
/// Move-direction codes.
constexpr int32_t kMoveLeft = 3, kMoveRight = 4;
/// A markup serves corners and joints with this flag and without the closed bit.
constexpr uint32_t kUsableFlag = 0x40000000;
/// How near her markup's end the parameter must be for the move to cross it.
constexpr float kNearStart = 0.01f, kNearEnd = 0.1f;
/// Nearer than this to a segment end she stands at its joint; the joint leg keeps this short
/// of the look-ahead.
constexpr float kAtJoint = 0.1f, kJointLegMargin = 1.0f;
/// An axis serves the parameter along a line when the line runs more than this along it.
constexpr float kAxisFloor = 0.1f;
/// A hit counts at most this far.
constexpr float kFarthestHit = 100.0f;
/// The ray masks offline and online.
constexpr uint32_t kOfflineMask = 2365639, kOnlineMask = 2366151;
constexpr float kRightAngleDegrees = 90.0f;
/// Where the corner form looks past the joint: the first half of the segment (then the
/// reference point is the next segment's start).
constexpr float kHalfSegment = 0.5f;

struct StopRecord {
  Markup* markup;
  float parameter;
};

float Tuning16(const Player& player, uint32_t offset) { return static_cast<float>(TuningI16(player, offset)); }

bool Usable(const Markup* markup) {
  return markup != nullptr && (markup->flags & kUsableFlag) != 0 && (markup->flags & Markup::kClosedLoop) == 0;
}

// The horizontal unit direction of segment `segment` of the markup (start to end).
Vector3 SegmentHeading(const Markup& markup, int32_t segment) {
  Vector3 d;
  MarkupGeometry::SegmentDirectionXY(markup, segment, &d);
  return d;
}

// (point - a) against b - a, along the first axis b - a runs more than 0.1 along.
float ParameterOnLine(const Vector3& a, const Vector3& b, const Vector3& point) {
  const Vector3 d = Sub(b, a), p = Sub(point, a);
  if (std::fabs(d.x) > kAxisFloor) return p.x / d.x;
  if (std::fabs(d.y) > kAxisFloor) return p.y / d.y;
  if (std::fabs(d.z) > kAxisFloor) return p.z / d.z;
  return 0.0f;
}

// What the walk finds: the flags, the offset and the stop record; lowers the side.
struct WalkOutcome {
  uint32_t flags = 0;
  float offset = 0.0f;
};

// Scans the walk's results in order of distance (step 5 of the look-ahead).
void ScanWalk(StateControl* ctx, const Player& player, const LookAheadSettings& k, float s, LedgeQuery& walk,
              uint32_t n, float* side, StopRecord* stop, WalkOutcome* out) {
  const Markup* target = TargetMarkup(player);
  const Vector3 travel =
      target != nullptr ? Scale(SegmentHeading(*target, MarkupGeometry::SegmentOf(player.attachParameter)), s)
                        : Vector3{};
  uint8_t multiplied = 0;
  const bool multiply = ctx->GetPropertyBool(kEntryReachMultiplied, &multiplied) && multiplied != 0;
  const float threshold = Cos((kRightAngleDegrees - Tuning16(player, kCornerAngle)) * kRadiansPerDegree);
  for (uint32_t i = 0; i < n; ++i) {
    const LedgeResult& r = walk.results[i];
    const float d = r.distance, e = std::fabs(d);
    switch (r.approach) {
      case kKindEnd:
        *side = std::min(*side, e);
        if (k.endStop >= e) {
          out->flags |= kLookEnd;
          out->offset = s * k.endStop - d;
          return;
        }
        continue;
      case kKindCornerA:
      case kKindCornerB:
      case kKindReflexA:
      case kKindReflexB: {
        const bool reflex = r.approach == kKindReflexA || r.approach == kKindReflexB;
        *stop = {r.markup, r.segment};
        if (!Usable(r.markup)) {
          if (e <= k.endStop) {
            out->flags |= kLookEnd;
            out->offset = s * k.endStop - d;
          }
          return;
        }
        float reach = reflex ? (k.braced ? k.reflexReachBraced : k.reflexReachFree)
                             : (k.braced ? k.cornerReachBraced : k.cornerReachFree);
        if (multiply) reach *= Tuning16(player, kReachMultiplier);
        if (reflex) *side = std::min(*side, e);
        if (reach < e) continue;
        const Vector3 contact = SegmentHeading(*r.markup, MarkupGeometry::SegmentOf(r.segment));
        const float bend = travel.x * contact.x + travel.y * contact.y;
        Ledge::PublishCornerBendAngle(ctx, bend, s < 0.0f, reflex);
        *side = std::min(*side, e);
        if (std::fabs(bend) > threshold) continue;
        out->flags |= reflex ? kLookReflexCorner : kLookCorner;
        out->offset = s * reach - d;
        return;
      }
      case kKindJoint: {
        *stop = {r.markup, r.segment};
        const bool crosses = target != nullptr &&
                             (s < 0.0f ? player.attachParameter < kNearStart
                                       : player.attachParameter > static_cast<float>(target->segmentCount) - kNearEnd);
        if (Usable(r.markup) && crosses) out->flags |= kLookJoint;
        return;
      }
      default:
        continue;
    }
  }
}

// The probe legs (step 7): one, or two when the move turns onto the next segment within reach.
uint32_t ProbeLegs(const Player& player, const Instance& owner, float s, float v, Vector3 legs[2]) {
  const Markup* target = TargetMarkup(player);
  if (target == nullptr) {
    legs[0] = Scale(player.attachDirection, s);
    return 1;
  }
  const int32_t i = MarkupGeometry::SegmentOf(player.attachParameter);
  const float t = player.attachParameter - static_cast<float>(i);
  Vector3 s0, s1;
  MarkupGeometry::SegmentEnds(*target, i, &s0, &s1);
  const Vector3 along = Sub(s1, s0);
  const Vector3 n = NormalOrZero(along);
  float r = Scale(along, t).Length();
  if (s > 0.0f) r = along.Length() - r;
  if (r < kAtJoint) {
    const Vector3& joint = s > 0.0f ? s1 : s0;
    r = std::min(std::fabs(Dot3(Sub(owner.position, joint), n)), std::fabs(v) - kJointLegMargin);
  }
  const int32_t k = s < 0.0f ? i - 1 : i + 1;
  if (k >= 0 && k < target->segmentCount && std::fabs(v) > 0.0f && r < std::fabs(v)) {
    legs[0] = Scale(n, s * (r + Tuning16(player, kTurnLegExtra)));
    Vector3 m0, m1;
    MarkupGeometry::SegmentEnds(*target, k, &m0, &m1);
    const Vector3 next = Sub(m1, m0);
    legs[1] = std::fabs(v) > next.Length() ? Scale(next, v < 0.0f ? -1.0f : 1.0f) : Scale(NormalOrZero(next), v);
    return 2;
  }
  legs[0] = Scale(n, v);
  return 1;
}

// The rays along the legs (steps 8 and 9): the horizontal distance to the first hit, at most
// 100; false when nothing is hit.
bool ProbeRays(Instance& owner, const Player& player, const Vector3* legs, uint32_t count, float* distance) {
  Vector3 start = owner.position;
  start.z += Tuning16(player, kProbeHeight);
  start = AddScaled(start, Negate(ForwardOf(owner)), Tuning16(player, kProbeBack));
  const uint32_t mask = GetPlayerNetwork().IsOffline() ? kOfflineMask : kOnlineMask;
  for (uint32_t i = 0; i < count; ++i) {
    const Vector3 end = {start.x + legs[i].x, start.y + legs[i].y, start.z + legs[i].z, 0.0f};
    TraversalRayHit hit;
    if (CastTraversalRay(&owner, start, end, mask, &hit)) {
      *distance = std::min(std::hypot(hit.point.x - start.x, hit.point.y - start.y), kFarthestHit);
      return true;
    }
    start = end;
  }
  return false;
}

}  // namespace ledge_look_ahead


uint32_t Ledge::LookAhead(StateControl* ctx, const LookAheadSettings& settings) {
  using namespace ledge_look_ahead;
  Player* player = PlayerOf(ctx);
  LedgeMeasureState* state = GetLedgeMeasures(ctx);
  if (player == nullptr || state == nullptr || ctx->owner == nullptr) return 0;
  Instance& owner = *ctx->owner;
  MeasureDistancesToEnds(ctx);
  float left = state->publishedLeft, right = state->publishedRight;
  const int32_t code = StateControl::SectorFromEntry(ctx);
  const float s = code == kMoveLeft ? -1.0f : code == kMoveRight ? 1.0f : 0.0f;
  const float v = s * (settings.braced ? settings.distanceBraced : settings.distanceFree);
  float* side = s < 0.0f ? &left : &right;
  StopRecord stop = {player->adjacentMarkup, player->adjacentParameter};
  WalkOutcome outcome;
  outcome.offset = state->lookAheadOffset;
  LedgeContext cursor;
  InitMarkupCursor(*player, &cursor);
  LedgeQuery walk;
  const uint32_t n = WalkMarkupCursor(cursor, v, kLookWalkMask, &walk);
  ScanWalk(ctx, *player, settings, s, walk, n, side, &stop, &outcome);
  state->lookAheadOffset = outcome.offset;
  state->lookAheadDirection = Scale(player->attachDirection, s);
  player->adjacentMarkup = stop.markup;
  player->adjacentParameter = stop.parameter;
  Vector3 legs[2];
  const uint32_t count = ProbeLegs(*player, owner, s, v, legs);
  float hit = 0.0f;
  if (ProbeRays(owner, *player, legs, count, &hit)) {
    *side = std::min(*side, hit);
    outcome.flags |= kLookBlocked;
  }
  if ((outcome.flags & (kLookCorner | kLookReflexCorner)) == 0) ctx->work.markup.distanceValid = 0;
  PublishDistancesToEnds(owner, left, right);
  return outcome.flags;
}

uint32_t Ledge::LookAheadForMove(StateControl* ctx) {
  using namespace ledge_look_ahead;
  const Player* player = PlayerOf(ctx);
  if (player == nullptr) return 0;
  const LookAheadSettings settings = {Tuning16(*player, kReflexBraced),   Tuning16(*player, kReflexFree),
                                      Tuning16(*player, kCornerBraced),   Tuning16(*player, kCornerFree),
                                      player->grabMode == 0,              Tuning16(*player, kDistanceBraced),
                                      Tuning16(*player, kDistanceFree),   Tuning16(*player, kEndStop)};
  return LookAhead(ctx, settings);
}

uint32_t Ledge::LookAheadAroundCorner(StateControl* ctx) {
  using namespace ledge_look_ahead;
  const Player* player = PlayerOf(ctx);
  if (player == nullptr) return 0;
  const float a = Tuning16(*player, kReflexBraced), b = Tuning16(*player, kReflexFree);
  const float c = Tuning16(*player, kCornerBraced), d = Tuning16(*player, kCornerFree);
  const LookAheadSettings settings = {a, b, c, d, false, 0.0f, TuningFloat(*player, kCornerFormDistance),
                                      TuningFloat(*player, kCornerFormEndStop)};
  const uint32_t flags = LookAhead(ctx, settings);
  if ((flags & (kLookCorner | kLookReflexCorner)) == 0) return flags;
  const Markup* target = TargetMarkup(*player);
  if (target == nullptr) return flags;
  const float x = player->attachParameter;
  const int32_t i = MarkupGeometry::SegmentOf(x);
  const int32_t k = MarkupGeometry::GetAdjacentSegment(i, x - static_cast<float>(i), *target);
  Vector3 m0, m1;
  if (k < 0 || !MarkupGeometry::SegmentEnds(*target, k, &m0, &m1)) return flags;
  const bool braced = player->grabMode == 0;
  float reach = (flags & kLookReflexCorner) != 0 ? (braced ? a : b) : (braced ? c : d);
  Vector3 reference = m0;
  if (static_cast<float>(i) + kHalfSegment >= x) {
    reach = -reach;
    reference = m1;
  }
  const Vector3 point = AddScaled(reference, NormalOrZero(Sub(m1, m0)), reach);
  const float p = static_cast<float>(k) + ParameterOnLine(m0, m1, point);
  Matrix frame;
  MarkupProbes::GetSegmentFrame(*player, &frame, *target, p, point, false);
  if (CornerClimbOutProbe(ctx, frame, *target, p) == kClimbOutNone) return (flags & ~kLookCorner) | kLookEnd;
  return flags;
}

}  // namespace zyn
