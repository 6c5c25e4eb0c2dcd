/*
 * Works out where on a ledge markup the player may stand, turn a corner or move to another markup,
 * and probes the floor beneath her while she hangs. A position is one float parameter: its whole
 * part is the segment and its fraction the way along it, so distances are divided by a segment's
 * length before they are compared. The corner tests only report a result to their caller, while
 * reattaching writes the new markup, parameter, normal and tangent to the player. The floor probe
 * carries its last drop and a time stamp in the ledge state from call to call, so its answer
 * depends on earlier calls.
 */
#include "game/player/handlers/markup/LedgeSegments.h"

#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/markup/PlayerJumpSearch.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "game/player/handlers/markup/MarkupGeometry.h"
#include "game/player/handlers/markup/TraversalRays.h"
#include "game/player/services/world/PlayerLedgeSettings.h"
#include "game/player/services/world/PlayerMarkupNotices.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "game/player/statecontrol/StateControl.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

ServiceSlot<PlayerLedgeSettings>& PlayerLedgeSettingsSlot() {
  // Declared before the slot because the slot's constructor takes it; as function statics both are
  // built on the first call, in this order.
  static LeastPlayerLedgeSettings least;
  static ServiceSlot<PlayerLedgeSettings> slot(least);
  return slot;
}

namespace ledge_segments {

using namespace activity;

/// Tuning of the player record: the end margins of the two attach modes (16-bit units), the
/// corner angle limit (16-bit degrees), the floor-drop threshold.
constexpr uint32_t kFirstModeMargin = 2150, kSecondModeMargin = 2152;
constexpr uint32_t kCornerAngleLimit = 2196;
constexpr uint32_t kFloorDropThreshold = 2212;
/// The margin without the data's, and the fraction a too-short segment takes instead.
constexpr float kDefaultMargin = 0.1f;
constexpr float kShortSegmentFraction = 0.1f;
/// A corner turns when the sine of its horizontal turn exceeds this.
constexpr float kCornerSine = 0.5f;
/// Just short of a segment's end.
constexpr float kNearEnd = 0.99999f;
/// Reattach steps by entry 130's value.
constexpr uint32_t kReattachForward = 453, kReattachNone = 454;
// Measured in the parameter, so it is a tenth of a segment whatever the segment's length.
constexpr float kReattachStep = 0.1f;
/// Entry 182's control of the ledge move, and the control without it.
constexpr int16_t kEntryMoveControl = 182;
constexpr int32_t kLedgeMoveControl = 211;
constexpr const char* kLedgeMoveReason = "StateControl Activity AdjustLedgeSpeed: Stick's Ledge Movement";
/// The floor probe: its collision mask, how far above the grab point it starts, how far out
/// from the wall, how far it reaches down, and its two waits (ms).
constexpr uint32_t kFloorMask = 3414215;
constexpr float kFloorRise = 10.0f, kFloorOut = 30.0f, kFloorReach = 300.0f;
constexpr uint32_t kFloorSureMs = 33, kFloorDoubtMs = 66;

// The 2D cross product d1 x d2 of the two segments' unit horizontal directions; false when
// either has no horizontal length.
bool HorizontalTurn(const Markup& markup, int32_t first, int32_t second, float* k) {
  Vector3 d1, d2;
  if (!MarkupGeometry::SegmentDirectionXY(markup, first, &d1) || !MarkupGeometry::SegmentDirectionXY(markup, second, &d2))
    return false;
  *k = d1.x * d2.y - d1.y * d2.x;
  return true;
}

bool IsClosed(const Markup& markup) { return (markup.flags & Markup::kClosedLoop) != 0; }

Vector3 SegmentStart(const Markup& markup, int32_t segment) {
  Vector3 a, b;
  MarkupGeometry::SegmentEnds(markup, segment, &a, &b);
  return a;
}
Vector3 SegmentEnd(const Markup& markup, int32_t segment) {
  Vector3 a, b;
  MarkupGeometry::SegmentEnds(markup, segment, &a, &b);
  return b;
}

}  // namespace ledge_segments

using namespace ledge_segments;

float Ledge::PlaceAtSegmentMargin(const Player& player, const Markup& markup, float p, bool firstMode,
                                  bool useDataMargin) {
  // The fraction only picks the nearer end; the result sits one margin inside that end. With a
  // margin of 20 on a segment 200 long, 3.8 becomes 3.9 and 3.2 becomes 3.1. Exactly 0.5 goes to
  // the start.
  const float whole = std::floor(p);
  const float length = MarkupGeometry::SegmentLength(markup, static_cast<int32_t>(whole));
  const float f = p - whole;
  const float margin = useDataMargin ? TuningI16(player, firstMode ? kFirstModeMargin : kSecondModeMargin) : kDefaultMargin;
  // A segment without length gets 1 here, which avoids the division by zero and falls into the
  // short-segment case below.
  float m = length > 0.0f ? margin / length : 1.0f;
  if (m >= 1.0f) m = kShortSegmentFraction;
  return f > 0.5f ? whole + (1.0f - m) : whole + m;
}

bool Ledge::CanPassCorner(const Player& player, int32_t* segment, const Markup& markup, float p) {
  // Accepts parameters from 0 up to, but not including, the segment count, so the segment taken
  // from one is a real index.
  if (markup.segmentCount <= 0 || p < 0.0f || p >= static_cast<float>(markup.segmentCount)) return false;
  const int32_t s = MarkupGeometry::SegmentOf(p);
  const float f = p - static_cast<float>(s);
  const int32_t last = markup.segmentCount - 1;
  // The outer ends of an open markup have no neighbour to turn onto; on a closed loop the last
  // segment joins the first, so this test does not apply.
  if (!IsClosed(markup) && ((f >= 0.5f && s == last) || (f < 0.5f && s == 0))) return false;
  const int32_t n = MarkupGeometry::GetAdjacentSegment(s, f, markup);
  if (n < 0 || n > last) return false;
  float k = 0.0f;
  // A sine above 0.5 means a turn between 30 and 150 degrees, to either side.
  if (!HorizontalTurn(markup, s, n, &k) || std::fabs(k) <= kCornerSine) return false;
  const float reach = GetPlayerLedgeSettings().Reaches(player, markup).cornerB;
  const float length = MarkupGeometry::SegmentLength(markup, s);
  if (length <= 0.0f) return false;
  // The reach becomes a fraction of the segment: 30 on a length of 200 is 0.15, so she passes
  // below 0.15 or above about 0.85.
  const bool passes = f >= 0.5f ? f > kNearEnd - reach / length : f < reach / length;
  // The caller's segment is written only on success and may be null when just the answer is
  // wanted.
  if (passes && segment != nullptr) *segment = n;
  return passes;
}

// The parameter is both input and output. It and the point are written only on the paths that
// return true, so after a false result the caller still holds its old values.
bool Ledge::TestCornerTransfer(const Player& player, const Markup& markup, float* parameter, int32_t test,
                               Vector3* point) {
  if (markup.segmentCount <= 0) return false;
  const float p = *parameter;
  int32_t h = MarkupGeometry::SegmentOf(p);
  float f = p - static_cast<float>(h);
  const int32_t last = markup.segmentCount - 1;
  const LedgeReaches reaches = GetPlayerLedgeSettings().Reaches(player, markup);
  const float length1 = MarkupGeometry::SegmentLength(markup, h);
  if (length1 <= 0.0f) return false;
  // The two free ends of an open markup answer only the end test. They are settled before a
  // neighbour is looked up, and the corner code further down does not serve that test.
  if (!IsClosed(markup) && f >= 0.5f && h == last) {
    if (test != kTestEnd || !(f > kNearEnd - reaches.farEnd / length1)) return false;
    *parameter = static_cast<float>(MarkupGeometry::GetAdjacentSegment(h, static_cast<float>(h) + 0.5f, markup));
    *point = SegmentEnd(markup, h);
    return true;
  }
  if (!IsClosed(markup) && f < 0.5f && h == 0) {
    if (test != kTestEnd || !(reaches.startEnd / length1 > f)) return false;
    *parameter = 0.0f;
    *point = SegmentStart(markup, 0);
    return true;
  }
  int32_t following = MarkupGeometry::GetAdjacentSegment(h, f, markup);
  if (following < 0) return false;
  // From here f runs over two segments: 0 to 1 lies on h, 1 to 2 on the following one. At 0.2 into
  // segment 2 with neighbour 1, the window starts at segment 1 and f becomes 1.2.
  if (following != 0 && (following < h || following > h + 1)) {
    // Re-base the two-segment window on the segment before: the position is measured from it.
    float along = static_cast<float>(h) + f;
    // Handles the seam of a closed loop: with 4 segments, 0.2 into segment 0 and neighbour 3,
    // along grows from 0.2 to 4.2 and f again becomes 1.2 instead of a negative number.
    if (static_cast<float>(following) >= along) along += static_cast<float>(markup.segmentCount);
    f = along - static_cast<float>(following);
    const int32_t previous = following;
    following = h;
    h = previous;
  }
  float k = 0.0f;
  if (!HorizontalTurn(markup, h, following, &k)) return false;
  // The tuned limit is taken from 90 degrees: 30 gives the sine of 60, about 0.87, so only turns
  // between 60 and 120 degrees count. A larger limit admits gentler corners.
  const float limit = Sin((90.0f - static_cast<float>(TuningI16(player, kCornerAngleLimit))) * kRadiansPerDegree);
  if (std::fabs(k) <= limit) return false;
  const bool directionA = k > limit;
  const bool serves = directionA ? (test == kTestCornerA || test == kTestEitherCorner)
                                 : (test == kTestCornerB || test == kTestEitherCorner);
  if (!serves) return false;
  const float lengthH = MarkupGeometry::SegmentLength(markup, h);
  const float length2 = MarkupGeometry::SegmentLength(markup, following);
  if (lengthH <= 0.0f || length2 <= 0.0f) return false;
  const float reachB = reaches.cornerB;
  const float r = directionA ? reaches.cornerB : reaches.cornerA;
  if (f >= 1.5f) {
    if (!(f > 1.99999f - reachB / length2)) return false;
    *parameter = static_cast<float>(
        MarkupGeometry::GetAdjacentSegment(following, static_cast<float>(following) + 0.5f, markup));
    *point = SegmentEnd(markup, following);
  } else if (f >= 1.0f) {
    // She is just past the corner, on the following segment. With a reach of 30 and a length of
    // 200, f must be below 1.15; she is then set to that segment's exact start.
    if (!(f < 1.0f + reachB / length2)) return false;
    *parameter = static_cast<float>(following);
    *point = SegmentStart(markup, following);
  } else if (f >= 0.5f) {
    if (!(f > kNearEnd - r / lengthH)) return false;
    *parameter = static_cast<float>(MarkupGeometry::GetAdjacentSegment(h, static_cast<float>(h) + 0.5f, markup));
    *point = SegmentEnd(markup, h);
  } else {
    if (!(f < r / lengthH)) return false;
    *parameter = static_cast<float>(h);
    *point = SegmentStart(markup, h);
  }
  return true;
}

// Unlike the corner tests, this direction keeps its z, so a sloping ledge gives a sloping vector.
// A missing or inactive target gives a default vector, and a segment without length gives zero.
Vector3 Ledge::GetSegmentDirection(const Player& player) {
  const Markup* target = TargetMarkup(player);
  if (target == nullptr || !target->IsActive()) return {};
  Vector3 a, b;
  if (!MarkupGeometry::SegmentEnds(*target, MarkupGeometry::SegmentOf(player.attachParameter), &a, &b)) return {};
  return NormalOrZero(Sub(b, a));
}

// False means that the floor has been close for long enough. Without a player, a target or a ledge
// state there is nothing to judge, and the answer is true.
bool Ledge::ProbeFloorBelow(Instance& instance) {
  Player* player = Player::Of(&instance);
  if (player == nullptr || TargetMarkup(*player) == nullptr) return true;
  StateControl* first = player->stateControl != nullptr ? player->stateControl->Controller(0) : nullptr;
  LedgeActivityState* ledge = GetLedgeState(first);
  if (ledge == nullptr) return true;
  const Vector3& normal = player->locomotion.attachNormal;
  const Vector3 forward = ForwardOf(instance);
  // Either choice points towards the wall: her own forward while she faces it, else the reversed
  // normal. The negative distance below then moves the ray's start out from the wall.
  const Vector3 away = Dot3(normal, forward) <= 0.0f ? forward : Negate(normal);
  const Vector3 up = UpOf(instance);
  const Vector3& grab = player->ledgeGrabPoint;
  const Vector3 start = AddScaled(AddScaled(grab, up, kFloorRise), away, -kFloorOut);
  // The ray starts 10 above the grab point, so with her up axis vertical its 300 end 290 below it.
  const Vector3 end = AddScaled(start, up, -kFloorReach);
  const uint32_t now = NowMs();
  TraversalRayHit hit;
  if (!CastTraversalRay(&instance, start, end, kFloorMask, &hit)) {
    // A miss stores the full depth of the ray as the drop, so the next hit is compared with a real
    // distance and counts as a shrinking drop.
    ledge->floorLastDrop = grab.z - end.z;
    ledge->floorFarTime = now;
    return true;
  }
  const float drop = grab.z - hit.point.z;
  // Must be taken before the stored drop is overwritten, or the change would always be 0.
  const float change = drop - ledge->floorLastDrop;
  ledge->floorLastDrop = drop;
  if (drop >= TuningFloat(*player, kFloorDropThreshold)) {
    ledge->floorFarTime = now;
    return true;
  }
  const uint32_t since = now - ledge->floorFarTime;  // unsigned: the play clock may wrap
  // A close floor is ignored for the first 33 ms since the last far reading and decisive after 66
  // ms. In between the trend decides: at 50 ms a drop going from 120 to 115 gives false, one
  // staying at 120 gives true.
  if (since <= kFloorSureMs) return true;
  if (since > kFloorDoubtMs) return false;
  return change >= 0.0f;
}

bool Ledge::VectorFromAttachPoint(Instance& instance, Vector3* out, const Vector3& point) {
  const Player* player = Player::Of(&instance);
  if (player == nullptr || TargetMarkup(*player) == nullptr) return false;
  // The candidate's point is read only after this call. The output is left untouched when the
  // function returns false.
  GetPlayerJumpSearch().AcquireTarget(instance, Vector3{});
  *out = Sub(player->candidateTarget.point, point);
  return true;
}

void Ledge_Reattach(StateControl* ctx, const StateControlValue* value) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr || value == nullptr) return;
  const bool enumerated = value->type == StateControlValue::kEnum;
  const bool stay = enumerated && value->payload == kReattachNone;
  // Every value other than the two named ones, including one that is not an enum, steps backward.
  const float step = enumerated && value->payload == kReattachForward ? kReattachStep : stay ? 0.0f : -kReattachStep;
  Markup* attached = TargetMarkup(*player);
  PlayerMarkupNotices& notices = GetPlayerMarkupNotices();
  // The old markup is released before the new one is marked further down. When both are the same
  // markup, this order leaves it touched.
  if (attached != nullptr) notices.SetTouched(*ctx->owner, *attached, false);
  Markup* m = player->pendingLedgeMarkup;
  if (m == nullptr) {
    m = attached;
    player->pendingLedgeMarkup = attached;
  }
  if (m == nullptr) return;
  // Past the end of the held markup she moves onto the pending one; without a held markup
  // the pending one is the only markup to measure against.
  const Markup& measured = attached != nullptr ? *attached : *m;
  // On a held markup of 3 segments, 2.95 plus 0.1 exceeds 3 and she enters the pending markup at
  // 0. Going back from 0.05 she enters it near its far end, at 3.9 if it has 4 segments.
  float q = player->attachParameter + step;
  if (q > static_cast<float>(measured.segmentCount)) {
    q = 0.0f;
  } else if (q < 0.0f) {
    q = static_cast<float>(m->segmentCount) - kReattachStep;
  } else if (attached != nullptr) {
    // The step stayed within the held markup, so she keeps it and the pending one is dropped.
    m = attached;
  }
  // Snaps her to the nearer end of the segment she landed in. Only staying in place uses the tuned
  // margin; a step uses the small default one.
  q = Ledge::PlaceAtSegmentMargin(*player, *m, q, player->ledgeMode != Player::kLedgeSecondMode, stay);
  player->candidateTarget.markup = m;
  player->candidateTarget.markupOwner = m->owner != nullptr ? m->owner->handle : InstanceHandle{0, 0};
  player->attachParameter = q;
  player->FlushLedgeState();
  player->pendingLedgeMarkup = nullptr;
  notices.SetTouched(*ctx->owner, *m, true);
  const int32_t segment = MarkupGeometry::SegmentOf(q);
  const Vector3 tangent = m->GetSegmentDirection(segment, 0.0f);
  const Vector3 normal = m->GetNormal(segment);
  player->locomotion.attachNormal = normal;
  player->locomotion.targetAxis = tangent;
  // Stored relative to the tangent, not as a world heading: with the tangent at 0 degrees and the
  // normal at -90, she faces the wall at 90 and the offset is 90.
  player->locomotion.facingOffset = HeadingOf(Negate(normal)) - HeadingOf(tangent);
  if (LedgeActivityState* ledge = GetLedgeState(ctx)) ledge->ledgeStepFlag = 0;
}

void AdjustLedgeSpeed_Update(StateControl* ctx) {
  if (PlayerOf(ctx) == nullptr) return;
  Vector3 v;
  StateControl::BuildMoveRequest(&v, ctx, ReadInt(ctx, kEntryMoveControl, kLedgeMoveControl));
  // The request keeps only its horizontal part, so the stick cannot raise or lower her through it.
  v.z = 0.0f;
  StateControl::ApplyMoveRequest(ctx, v, kLedgeMoveReason);
}

}  // namespace zyn
