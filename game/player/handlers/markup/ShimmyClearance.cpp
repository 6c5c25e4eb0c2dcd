/*
 * Works out how far the player can move each way along the held markup. ComputeShimmyClearance
 * starts from the distances to the ends of the current segment, then lowers them in turn by a walk
 * along the markup, by rays along the tangent and, on an online zipline, by the other players.
 * ProbeAlongMarkup and OtherPlayersClearance supply two of those limits. The direction sign must
 * be settled first, because it decides which side is ahead in all the later steps.
 */
#include "game/player/handlers/markup/ShimmyClearance.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Matrix.h"
#include "engine/instance/Instance.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/aim/MarkupAttach.h"
#include "game/player/conditions/ConditionClock.h"
#include "game/player/handlers/attach/BalanceState.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "game/player/handlers/markup/MarkupGeometry.h"
#include "game/player/handlers/markup/MarkupWalk.h"
#include "game/player/handlers/markup/TraversalRays.h"
#include "game/player/services/world/PlayerLedgeSettings.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace shimmy_clearance {

using namespace activity;

/// Entry 239's reach and its default.
constexpr int16_t kEntryReach = 239;
constexpr float kDefaultReach = 200.0f;
/// Hang side 2 faces against the tangent; move-direction codes 2 and 6 move back.
constexpr int32_t kAgainstTangent = 2;
constexpr int32_t kMoveBack = 2, kMoveBackSide = 6;
/// The zipline's markup type.
constexpr int8_t kZiplineType = 7;
/// The walk's mask word.
constexpr uint32_t kClearanceWalkMask = 0x3018000;
/// The beam landing's expected segment counts while at most this many frames old.
constexpr uint32_t kExpectedFrames = 2;
/// Tuning: the node of the zipline probe's origin, the zipline probe's height, the probe
/// height elsewhere and the blocking distance.
constexpr uint32_t kProbeNode = 1116, kZiplineProbeHeight = 4828, kProbeHeight = 5276, kBlockingDistance = 5280;
/// The rays' masks: offline or on a zipline, and otherwise.
constexpr uint32_t kOfflineMask = 2365639, kOnlineMask = 2366151;
/// Room kept to another player ahead and behind.
constexpr float kRoomAhead = 45.0f, kRoomBehind = 95.0f;

// Gives the place within a segment, such as 0.25 for parameter 3.25.
float Fraction(float p) { return p - std::floor(p); }

// The probe point: her zipline node's position (or hers), raised by the height turned with her.
Vector3 ProbePoint(Instance& owner, const Player& player, bool zipline) {
  // Her own position is the fallback when the zipline node's matrix cannot be found.
  Vector3 base = owner.position;
  if (zipline) {
    Matrix node;
    if (FindInstanceSegmentMatrix(&owner, 0, static_cast<int16_t>(TuningInt(player, kProbeNode)), node)) {
      base = {node.m[3][0], node.m[3][1], node.m[3][2], 0.0f};
    }
  }
  const float height = TuningFloat(player, zipline ? kZiplineProbeHeight : kProbeHeight);
  return AddScaled(base, UpOf(owner), height);
}

}  // namespace shimmy_clearance

using namespace shimmy_clearance;

// If no result counts, the distance stays at the full length asked for and the flags are zero. The
// direction is written only when a corner or joint is reached, so callers must initialise it.
uint32_t Ledge::ProbeAlongMarkup(float* outDistance, StateControl* ctx, LedgeContext& cursor, float distance,
                                 int32_t expected, Vector3* direction) {
  *outDistance = std::fabs(distance);
  const Player* player = PlayerOf(ctx);
  if (player == nullptr || cursor.markup == nullptr) return 0;
  const float far = GetPlayerLedgeSettings().Reaches(*player, *cursor.markup).farEnd;
  LedgeQuery walk;
  const uint32_t n = WalkMarkupCursor(cursor, distance, kClearanceWalkMask, &walk);
  for (uint32_t i = 0; i < n; ++i) {
    const LedgeResult& r = walk.results[i];
    if (r.approach < kWalkEnd || r.approach > kWalkJoint) continue;
    const float f = std::fabs(r.distance);
    *outDistance = f;
    // Results beyond the far reach for this markup are passed over and raise no flag.
    if (far < f) continue;
    if (r.approach == kWalkEnd) return kClearanceEnd;
    const int32_t segment = MarkupGeometry::SegmentOf(r.segment);
    // A result without a markup of its own refers to the one being walked.
    const Markup* on = r.markup != nullptr ? r.markup : cursor.markup;
    *direction = on->GetSegmentDirection(segment, 0.0f);
    // Reaching the expected segment is not reported as a corner, though its direction is still
    // handed back. An expected value of -1 means that none is expected.
    return segment != expected ? kClearanceCorner : 0;
  }
  return 0;
}

void Ledge::OtherPlayersClearance(StateControl* ctx, const LedgeContext& cursor, float sign, float* ahead,
                                  float* behind) {
  *ahead = *behind = -1.0f;
  if (cursor.markup == nullptr) return;
  const float own = Fraction(cursor.parameter);
  const float length = MarkupGeometry::SegmentLength(*cursor.markup, MarkupGeometry::SegmentOf(cursor.parameter));
  PlayerList& players = GetPlayerList();
  for (uint32_t i = 0; i < players.Count(); ++i) {
    Player& other = players.At(i);
    if (other.instance == nullptr || other.instance == ctx->owner) continue;
    Markup* markup = TargetMarkup(other);
    float parameter = other.attachParameter;
    // Both values are passed by pointer so that replicated ones can take the place of the local
    // ones before the markups are compared.
    GetMarkupAttachHost().ReplicatedMarkup(*other.instance, &markup, &parameter);
    if (markup != cursor.markup) continue;
    // The sign makes positive mean ahead in her direction of travel. On a segment of 400, another
    // player at 0.75 and her at 0.25 are 200 apart; with sign 1 that leaves 155 ahead after the
    // room of 45.
    const float g = (Fraction(parameter) - own) * length * sign;
    if (g >= 0.0f) {
      if (*ahead < 0.0f || g < *ahead) *ahead = std::max(g - kRoomAhead, 0.0f);
    } else if (*behind < 0.0f || -g < *behind) {
      *behind = std::max(-g - kRoomBehind, 0.0f);
    }
  }
}

uint32_t Ledge::ComputeShimmyClearance(StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  LedgeActivityState* ledge = GetLedgeState(ctx);
  BalanceState* balance = GetBalanceState(ctx);
  // Leaving here, or below without a target markup, keeps the clearances of the previous call, and
  // the zero returned looks the same as an unobstructed result.
  if (player == nullptr || ledge == nullptr || balance == nullptr) return 0;
  Instance& owner = *ctx->owner;
  const float reach = ReadFloat(ctx, kEntryReach, kDefaultReach);
  float sign = player->locomotion.attachedSide == kAgainstTangent ? -1.0f : 1.0f;
  const int32_t code = StateControl::SectorFromEntry(ctx);
  // Moving back reverses whatever the hang side chose, so hanging against the tangent and moving
  // back gives a positive sign again.
  if (code == kMoveBack || code == kMoveBackSide) sign = -sign;
  LedgeContext cursor;
  if (!InitMarkupCursor(*player, &cursor)) return 0;
  const bool zipline = cursor.markup->HasType(shimmy_clearance::kZiplineType);
  const float p = cursor.parameter;
  Vector3 start, end;
  MarkupGeometry::SegmentEnds(*cursor.markup, MarkupGeometry::SegmentOf(p), &start, &end);
  const float length = Distance(start, end);
  const float l = Fraction(p) * length;
  // At parameter 2.25 on a segment of 300, l is 75 from the start and o is 225 to the end. With a
  // positive sign, 225 is ahead and 75 behind.
  const float o = length - l;
  if (zipline) {
    // On a zipline the slope replaces the sign chosen above: ahead is toward the lower end, and
    // toward the end point when both are level.
    sign = end.z > start.z ? -1.0f : 1.0f;
    ledge->clearanceBehind = sign < 0.0f ? o : l;
  } else {
    ledge->clearanceBehind = sign > 0.0f ? l : o;
  }
  ledge->clearanceAhead = sign > 0.0f ? o : l;
  ledge->ledgeDirection = NormalOrZero(Sub(end, start));
  const uint32_t frames = conditions::FramesBetween(balance->expectedStamp, NowMs());
  // A stale stamp gives -1, so an old landing cannot hide a real corner.
  const int32_t expected = frames <= kExpectedFrames ? balance->expectedSegment : -1;
  float forward = 0.0f, backward = 0.0f;
  Vector3 turn = {}, unused = {};
  const uint32_t flags = ProbeAlongMarkup(&forward, ctx, cursor, sign * reach, expected, &turn);
  // The walk behind serves only for its distance; its flags and direction are dropped.
  ProbeAlongMarkup(&backward, ctx, cursor, -sign * reach, expected, &unused);
  uint32_t result = flags;
  // An unhindered walk reports the full reach, which the first test leaves out, so the segment's
  // own distance stands.
  if (forward < reach && forward < ledge->clearanceAhead) ledge->clearanceAhead = forward;
  if (backward < reach && backward < ledge->clearanceBehind) ledge->clearanceBehind = backward;
  // The segment direction follows the markup's order, so it is turned round when she travels
  // against it.
  if ((flags & kClearanceCorner) != 0) balance->travelHeading = WrapAnglePi(HeadingOf(sign < 0.0f ? Negate(turn) : turn));
  const bool offline = GetPlayerNetwork().IsOffline();
  const uint32_t mask = offline || zipline ? kOfflineMask : kOnlineMask;
  const Vector3 q = ProbePoint(owner, *player, zipline);
  const Vector3 tangent = player->locomotion.targetAxis;
  const float span = std::fabs(reach);
  TraversalRayHit hit;
  if (CastTraversalRay(&owner, q, AddScaled(q, tangent, reach * sign), mask, &hit) && hit.distance < span) {
    // A hit beyond the current clearance leaves that value alone but can still block. With
    // clearance 75 and blocking distance 100, a hit at 90 sets only the flag.
    if (hit.distance <= ledge->clearanceAhead) {
      ledge->clearanceAhead = hit.distance;
      result |= kClearanceBlocked;
    } else if (hit.distance <= TuningFloat(*player, kBlockingDistance)) {
      result |= kClearanceBlocked;
    }
  }
  if (CastTraversalRay(&owner, q, AddScaled(q, tangent, -reach * sign), mask, &hit) && hit.distance < span &&
      hit.distance <= ledge->clearanceBehind) {
    ledge->clearanceBehind = hit.distance;
  }
  if (!offline && zipline) {
    float ahead = -1.0f, behind = -1.0f;
    OtherPlayersClearance(ctx, cursor, sign, &ahead, &behind);
    // A negative value means no other player on that side, so it must not be taken for a clearance
    // of zero.
    if (ahead >= 0.0f && ahead < ledge->clearanceAhead) ledge->clearanceAhead = ahead;
    if (behind >= 0.0f && behind < ledge->clearanceBehind) ledge->clearanceBehind = behind;
  }
  return result;
}

}  // namespace zyn
