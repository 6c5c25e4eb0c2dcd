/*
 * Turns the markup she is about to hold into a complete grab: which side she takes, the normal and
 * heading, the point and parameter on the markup, and the place her body moves to. The four
 * set-ups share one path: settle the attached markup with the jump search, derive a frame from one
 * of its segments, write the attach fields on the player, then create an animation target or align
 * an animation to the result. They hand values on through the player's attach parameter, attach
 * normal and candidate record, so the search calls come before the geometry that reads them. Marks
 * that outlast a call go in the grab record inside her activity data. Only the air attach and the
 * ledge hang act on the re-attach argument.
 */
#include "game/player/traversal/targets/GrabSetUps.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "game/player/markup/MarkupKindTuning.h"
#include "game/player/Player.h"
#include "game/player/markup/PlayerJumpSearch.h"
#include "game/player/records/PlayerList.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/climb/LadderGeometry.h"
#include "game/player/handlers/attach/AttachPointTarget.h"
#include "game/player/handlers/attach/AttachSetUps.h"
#include "game/player/handlers/BlendToTargetMove.h"
#include "game/player/handlers/markup/LedgeFacing.h"
#include "game/player/handlers/markup/LedgeSegments.h"
#include "game/player/handlers/markup/MarkupGeometry.h"
#include "game/player/services/PlayerAnimRootMotion.h"
#include "game/player/services/world/PlayerGrabReaches.h"
#include "game/player/services/input/StateControlOwner.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "game/player/statecontrol/PlayerActivityData.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/statecontrol/StateControlRecords.h"
#include "game/player/traversal/targets/GrabAttachState.h"
#include "game/player/traversal/air/InAirFlight.h"
#include "game/player/traversal/air/InAirFlightRoutines.h"
#include "game/player/traversal/targets/LedgeEndMeasures.h"
#include "game/player/traversal/targets/PrimAirAttachAnimTarget.h"

namespace zyn {

namespace grab_set_ups {

using namespace activity;

constexpr Vector3 kUp = {0.0f, 0.0f, 1.0f, 0.0f};
constexpr uint32_t kFirstLayer = 0;
/// The second player (her index in the player list) takes no ledge hang.
constexpr uint32_t kSecondPlayer = 1;
/// Entries: the back and front grab choices, the hang margin, side and height, the traversal
/// direction.
constexpr int16_t kEntryBackGrab = 145, kEntryFrontGrab = 144, kEntryHangMargin = 132, kEntryHangSide = 134,
                  kEntryHangHeight = 135, kEntryTraversalDirection = 172;
/// The traversal direction toward the segment's end.
constexpr int32_t kTowardSegmentEnd = 4;
/// Attach modes: facing the surface, along the attach direction, against it.
constexpr int32_t kModeFront = 0, kModeAlong = 1, kModeAgainst = 2;
/// State animation modes: an animation of her table, a request entry.
constexpr uint16_t kAnimModeAnimation = 1;
/// The flight time a re-attach gives her candidate.
constexpr float kReattachFlightTime = 90.0f;
/// Approaches more than this far to a side of the grab set the layer's mirror (or clear it).
constexpr float kMirrorThreshold = 0.15f;
/// Jump record flags that keep the animation script from looking ahead.
constexpr uint32_t kNoLookAheadJumpFlags = 0x30;
/// Markup flags: a stepped plane a planar grab takes; the corner flags and the corner pair.
constexpr uint32_t kPlanarFlag = 0x400000u, kCornerFlags = 0x40004000u, kCornerPairFlag = 0x40000000u;
/// A hang's margin that reaches past its segment; how far inside it a too-near hang moves.
constexpr float kTinyMargin = 0.0001f, kMarginStep = 0.01f;
/// A corner transfer lands this far into its segment from the chosen end.
constexpr float kTransferEnd = 0.9999f, kTransferStart = 0.0001f;
/// A parameter of exactly 0 becomes this before the corner's half-segment step.
constexpr float kNonZeroParameter = 0.001f;
constexpr float kHalfSegment = 0.5f;
constexpr float kNearZero = 1.0f / 16384.0f;

// Tests each of x, y and z against 1/16384 (about 0.00006) and ignores w. It catches the zero
// vector NormalOrZero yields for a direction without length, so a caller can put a fallback in its
// place.
bool NearZero(const Vector3& v) {
  return std::fabs(v.x) < kNearZero && std::fabs(v.y) < kNearZero && std::fabs(v.z) < kNearZero;
}

StateAnimLayer* FirstLayer(const StateControl* ctx) { return GetStateControlOwner().Layer(*ctx->owner, kFirstLayer); }

bool HasFlags(const Markup* m, uint32_t flags) { return m != nullptr && (m->flags & flags) != 0; }
bool IsClosed(const Markup& m) { return (m.flags & Markup::kClosedLoop) != 0; }

// Gives 0 without a current state. Since 0 is not kAnimModeAnimation, a caller that finds that
// mode may read currentState without its own null test.
uint16_t StateAnimMode(const StateControl* ctx) {
  return ctx->currentState != nullptr ? ctx->currentState->animKind : 0;
}

// Her entry value when it holds a value other than a truth value; `fallback` otherwise.
float NonBoolOr(const StateControl* ctx, int16_t id, float fallback) {
  // A truth value carries no distance, so an entry that is merely switched on or off leaves the
  // tuning value in force, just as an empty entry does.
  const StateControlValue* v = ctx->Entry(id).value;
  if (v == nullptr || v->type == StateControlValue::kBool) return fallback;
  return ReadFloat(ctx, id, fallback);
}

// The grab side of an approach b against an axis: set past the threshold one way, clear past
// it the other, unchanged within it.
bool MirrorFor(const Vector3& axis, const Vector3& b, bool current) {
  // The cross product turns the axis a quarter turn counterclockwise seen from above: axis (0, 1,
  // 0) gives (-1, 0, 0), so an approach b of (-1, 0, 0) measures 1 and sets the mirror. With unit
  // vectors the 0.15 band is about 8.6 degrees to either side. Inside it the current choice
  // stands, which keeps a nearly straight approach from flipping the side.
  const float s = Dot3(Cross(kUp, axis), b);
  if (s > kMirrorThreshold) return true;
  if (s < -kMirrorThreshold) return false;
  return current;
}

float FloorOf(float x) { return std::floor(x); }

// t brought into [0, 2 pi) as its fraction of a turn.
float IntoOneTurn(float t) {
  // The floor, unlike a truncation, also brings negative angles up: -pi/2 is -0.25 turns, its
  // floor is -1, and the 0.75 left over becomes 3 pi/2.
  const float turns = t / kTwoPi;
  return (turns - std::floor(turns)) * kTwoPi;
}

// The rotation of the frame whose x, y and z axes are n x up, n and up.
Quaternion GrabFrameRotation(const Vector3& n) {
  // Expects a level unit n. Only then are the three axes perpendicular and of unit length, as a
  // rotation matrix needs them.
  Matrix frame;
  frame.Build(Cross(n, kUp), n, kUp, Vector3{0.0f, 0.0f, 0.0f, 1.0f});
  Quaternion q;
  QuaternionFromMatrix(&q, frame);
  return q;
}

PrimAirAttachAnimTarget* NewGrabTarget(const Player& player, const Markup& markup, const Vector3& normal,
                                       const Vector3& destination, const Vector3& facing, StateControl* ctx) {
  // The reaches depend on both her and the markup, so they are looked up for every target rather
  // than kept.
  const GrabReaches r = GetPlayerGrabReaches().Reaches(player, markup);
  return new PrimAirAttachAnimTarget(normal, destination, facing, player.grabOffset, r.up, r.down, r.side, r.midpoint,
                                     1, ctx);
}

}  // namespace grab_set_ups

// Sets up a grab from the air in three stages: acquire the target, choose front or back and the
// heading, then place the attach point. With `reattach` it stops at writing her end pose and
// creates no animation target. Without a player, a grab record or, after the search, a target, it
// returns early; `done` is already cleared in the last case.
void SetUpAirAttachToTarget(StateControl* ctx, bool reattach) {
  using namespace grab_set_ups;
  Player* player = PlayerOf(ctx);
  GrabAttachState* grab = GetGrabAttachState(ctx);
  if (player == nullptr || grab == nullptr) return;
  Instance& owner = *ctx->owner;
  PlayerJumpSearch& search = GetPlayerJumpSearch();
  TraversalTargetRecord& candidate = player->candidateTarget;
  grab->done = 0;
  Vector3 b = {};
  if (TargetMarkup(*player) == nullptr) {
    search.AcquireTarget(owner, Vector3{});
  } else if (reattach) {
    // The candidate takes over the parameter she already holds before the target is acquired
    // again, so the search starts from her present place on the markup.
    candidate.parameter = player->attachParameter;
    search.AcquireTarget(owner, Vector3{});
    candidate.flightTime = kReattachFlightTime;
  } else {
    // The approach is measured from the candidate point before DropTarget runs, and flattened so
    // that a height difference does not count as direction. A point straight above or below her
    // leaves b zero.
    Vector3 toward = Sub(candidate.point, owner.position);
    toward.z = 0.0f;
    toward.w = 0.0f;
    b = NormalOrZero(toward);
    search.DropTarget(owner);
    search.AcquireTarget(owner, Vector3{});
  }
  // Read again because the calls above may have changed which markup is attached.
  Markup* target = TargetMarkup(*player);
  if (target == nullptr) return;

  float c = 0.0f;
  Vector3 segment = {}, k = {};
  const bool sameSide = Ledge::FacesAlongFirstSegment(owner, &c, &segment, &k);
  // b is still zero on the first-acquire and re-attach paths, and when the candidate has no
  // horizontal distance from her. The direction from the facing test then stands in for the
  // approach.
  if (NearZero(b)) b = k;
  bool back = false, front = false;
  player->GetStateControlBool(kEntryBackGrab, &back, Player::kMergedController);
  player->GetStateControlBool(kEntryFrontGrab, &front, Player::kMergedController);
  // The back entry outranks the front entry. With neither set, the facing test decides: lying
  // along the first segment means a back grab, otherwise a front grab.
  const bool facesFront = !back && (front || !sameSide);

  const float l = HeadingOf(segment);
  int32_t mode = kModeFront;
  float t;
  const Vector3 d = player->attachDirection;
  if (facesFront) {
    grab->frontSide = 1;
    t = HeadingOf(player->locomotion.attachNormal);
    if (c < 0.0f) t -= kPi;
  } else {
    mode = kModeAlong;
    t = l;
    grab->frontSide = 0;
    // Picks the segment heading or its reverse, whichever goes with her approach. If l is 0 and b
    // points against the attach direction, t becomes -pi, which the wrap below turns into pi.
    if (b.x * d.x + b.y * d.y < 0.0f) {
      t = l - kPi;
      mode = kModeAgainst;
    }
  }
  t = IntoOneTurn(t);
  player->grabMode = mode;
  player->locomotion.facingOffset = AngleDifference(l, t);
  player->traversalHeading = t;

  StateAnimLayer* layer = FirstLayer(ctx);
  bool mirror = layer != nullptr && layer->Flag20();
  uint8_t lookAhead = 0;
  Vector3 n, facing;
  if (facesFront) {
    const MarkupKindTuning* jump = candidate.jumpRecord;
    // Looking ahead is refused when the tuning threshold exceeds her targeting range while the
    // candidate's attachWord is 0, or when the jump record carries either of the two forbidding
    // flags. A back grab never gets here and keeps 0.
    const bool shortOfRange = TuningFloat(*player, kTuningAirAttachThreshold) >
                                  GetInAirFlightRoutines().TargetingRange(*player) &&
                              candidate.attachWord == 0.0f;
    const bool jumpForbids = jump != nullptr && (jump->flags & kNoLookAheadJumpFlags) != 0;
    lookAhead = shortOfRange || jumpForbids ? 0 : 1;
    n = player->locomotion.attachNormal;
    // Makes the normal oppose her approach whichever way the markup stored it. Its negation, used
    // as the facing, then points into the surface.
    if (Dot3(n, b) > 0.0f) n = Negate(n);
    mirror = MirrorFor(n, b, mirror);
    facing = Negate(n);
  } else {
    Vector3 axis = d;
    // Reversing x and y in the along mode makes the axis oppose the approach horizontally in both
    // modes, since the against mode already has d opposing it. MirrorFor therefore judges left and
    // right the same way for either. The z of d is kept.
    if (mode == kModeAlong) axis = {-d.x, -d.y, d.z, d.w};
    mirror = MirrorFor(axis, b, mirror);
    facing = Negate(axis);
    n = axis;
  }
  // The floor passes the index of the segment she holds rather than her place within it; the exact
  // place goes in as attachPoint.
  const Vector3 e = GetInAirFlightRoutines().AttachPointOnMarkup(*player, *target, FloorOf(player->attachParameter),
                                                                  player->attachPoint, facing);
  // A re-attach leaves the mirror flag, lookAhead and the animation target as they were, though
  // her heading, grab mode and facing offset have been rewritten above.
  if (reattach) {
    player->endPosition = e;
    player->endRotation = GrabFrameRotation(n);
    return;
  }
  player->SetAnimTarget(NewGrabTarget(*player, *target, n, e, facing, ctx));
  grab->lookAhead = lookAhead;
  if (layer != nullptr) layer->SetFlag20(mirror);
}

// Sets up a grab on a plane described by the target's first segment and its point 2. The re-attach
// argument is ignored. The grab pose comes first, then the nearest point on the segment, and the
// width from the markup's own points.
void SetUpPlanarGrab(StateControl* ctx, bool) {
  using namespace grab_set_ups;
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  Instance& owner = *ctx->owner;
  Markup* candidate = LiveCandidateMarkup(*player);
  // Only a live candidate with the planar flag replaces the attached markup and its normal.
  // Otherwise the refresh below works on what is already attached and the existing normal is used.
  if (HasFlags(candidate, kPlanarFlag)) {
    SetAttachedMarkup(*player, candidate);
    const TraversalTargetRecord& c = player->candidateTarget;
    player->locomotion.attachNormal = GetAttachNormal(owner, candidate, MarkupGeometry::SegmentOf(c.parameter), c.point);
    player->locomotion.facingOffset = 0.0f;
  }
  GetPlayerJumpSearch().RefreshTarget(owner);
  Markup* target = TargetMarkup(*player);
  Vector3 s0, s1;
  if (target == nullptr || !target->GetSegment(0, &s0, &s1)) return;
  Vector3 g, root;
  Ladder::GrabPose(*player, &g, &root, player->candidateTarget.point, *target);

  const Vector3 closest = MarkupGeometry::ClosestPointOnFirstSegment(*target, g);
  // A level segment has no height to take a fraction of: the grab sits at its start height.
  const float rise = s1.z - s0.z;
  // The parameter is a fraction of height, not of length: a segment rising from 100 to 300 with
  // the closest point at 150 gives 0.25.
  player->attachParameter = rise != 0.0f ? (closest.z - s0.z) / rise : 0.0f;
  player->attachPoint = closest;
  player->attachDirection = NormalOrZero(Sub(s1, s0));

  // Half the distance from the end of the first segment to point 2, so points 120 apart give a
  // half width of 60.
  const float halfWidth = 0.5f * Sub(target->GetWorldPoint(2), s1).Length();
  player->attachExtents = {halfWidth, TuningFloat(*player, kTuningPlanarExtentY),
                           TuningFloat(*player, kTuningPlanarExtentZ), 0.0f};
  player->grabHalfWidth = {halfWidth, 0.0f, 0.0f, 0.0f};

  const Vector3 normal = player->locomotion.attachNormal;
  const Quaternion facing = FacingRotation(Negate(normal));
  // With an animation of her own, its root motion is fed into the alignment so that the clip ends
  // at the grab root facing the surface. Any other mode moves her through an animation target
  // instead.
  if (StateAnimMode(ctx) == kAnimModeAnimation) {
    Quaternion q;
    Vector3 t;
    GetPlayerAnimRootMotion().RootMotion(owner, ctx->currentState->animArgument, &q, &t);
    AlignAnimEndPose(*player, facing, root, q, t);
  } else {
    player->SetAnimTarget(NewGrabTarget(*player, *target, normal, root, Negate(normal), ctx));
  }
}

// Sets up a hang from one segment of a ledge: choose the markup, build a level frame from the
// segment, keep the hang off an open markup's ends, then place her body from the attach point.
// Hangs by attach point are handed over whole before anything here is changed.
void SetUpLedgeHang(StateControl* ctx, bool reattach) {
  using namespace grab_set_ups;
  Player* player = PlayerOf(ctx);
  GrabAttachState* grab = GetGrabAttachState(ctx);
  if (player == nullptr || grab == nullptr) return;
  if ((player->hangOptions & Player::kHangByAttachPoint) != 0) {
    AnimTarget_PrepareAttachPoint(ctx);
    return;
  }
  if (GetPlayerList().GetPlayer(kSecondPlayer) == player) return;
  grab->busy = 0;
  Instance& owner = *ctx->owner;
  PlayerJumpSearch& search = GetPlayerJumpSearch();
  Markup* candidate = LiveCandidateMarkup(*player);
  Markup* m = nullptr;
  // The order is the priority: a re-attach keeps its target, a pending ledge is used only when no
  // live candidate competes with it, then comes the candidate, and last whatever is attached. A
  // re-attach without a target falls through to the last two.
  if (reattach && TargetMarkup(*player) != nullptr) {
    m = TargetMarkup(*player);
  } else if (!reattach && player->pendingLedgeMarkup != nullptr && candidate == nullptr) {
    search.DropTarget(owner);
    m = player->pendingLedgeMarkup;
    SetAttachedMarkup(*player, m);
    player->attachParameter = player->pendingLedgeParameter;
    // Cleared so that a later hang does not take the same pending ledge again.
    player->pendingLedgeMarkup = nullptr;
  } else if (candidate != nullptr) {
    search.DropTarget(owner);
    search.AcquireTarget(owner, Vector3{});
    m = candidate;
  } else {
    m = TargetMarkup(*player);
  }
  if (m == nullptr) return;

  player->grabMode = kModeFront;
  float margin = 0.0f;
  if ((grab->options & GrabAttachState::kOptionHangMargin) != 0)
    margin = std::max(ReadFloat(ctx, kEntryHangMargin, 0.0f), static_cast<float>(TuningI16(*player, kTuningHangEndMargin)));
  const float side = NonBoolOr(ctx, kEntryHangSide, static_cast<float>(TuningI16(*player, kTuningHangSide)));
  const float height = NonBoolOr(ctx, kEntryHangHeight, static_cast<float>(TuningI16(*player, kTuningHangHeight)));

  const int32_t i = static_cast<int32_t>(FloorOf(player->attachParameter));
  Vector3 s0, s1;
  if (!m->GetSegment(i, &s0, &s1)) return;
  const Vector3 o = Sub(s1, s0);
  // The cross product with up drops the segment's slope: a segment along +x gives n = (0, -1, 0),
  // and the lateral below comes out as (1, 0, 0), the segment's own level direction. A vertical
  // segment gives a zero normal.
  const Vector3 n = NormalOrZero(Cross(o, kUp));
  player->locomotion.attachNormal = n;
  const Vector3 lateral = NormalOrZero(Cross(kUp, n));
  player->locomotion.facingOffset = HeadingOf(Negate(n)) - HeadingOf(lateral);
  player->attachDirection = lateral;
  const float heading = HeadingOf(Negate(n));
  player->candidateTarget.heading = heading;
  player->candidateTarget.rotation = Quaternion::FromAxisAngle(kUp, heading);

  float f = player->attachParameter - static_cast<float>(i);
  const float length = o.Length();
  // A margin as long as the segment (or a segment without length) keeps only a token distance.
  float u = length > 0.0f ? margin / length : 1.0f;
  if (u >= 1.0f) u = kTinyMargin;
  const float v = 1.0f - u;
  // A closed loop has no ends to avoid, and inner segments of an open one are left alone. With u =
  // 0.15, f = 0.05 on the first segment moves to 0.16, and f = 0.95 on the last moves to 0.84.
  // Even with no margin, an f of exactly 0 on the first segment moves to 0.01.
  if (!IsClosed(*m)) {
    if (i == 0 && f <= u) f = u + kMarginStep;
    if (i == m->segmentCount - 1 && f >= v) f = v - kMarginStep;
  }
  player->attachParameter = static_cast<float>(i) + f;
  player->attachPoint = AddScaled(s0, o, f);
  player->attachPoint.w = 0.0f;
  player->attachExtents = {0.0f, side, height, 0.0f};

  // The side distance is applied along -n, the same direction she is made to face, and the height
  // straight down from the attach point.
  Vector3 destination = AddScaled(player->attachPoint, n, -side);
  destination.z -= height;
  if (StateAnimMode(ctx) == kAnimModeAnimation) {
    const GrabReaches r = GetPlayerGrabReaches().Reaches(*player, *m);
    // This target is a local used only to apply the placement at once, because the state's own
    // animation provides the movement. The other branch hands over one that stays in use.
    PrimAirAttachAnimTarget placement(n, destination, Negate(n), player->grabOffset, r.up, r.down, r.side, r.midpoint,
                                      1, ctx);
    placement.ApplyToPlayer(FirstLayer(ctx), destination, Negate(n), false);
  } else {
    player->SetAnimTarget(NewGrabTarget(*player, *m, n, destination, Negate(n), ctx));
  }
  grab->busy = 0;
}

// Sets up a move around a corner between the attached markup and a pending one, which may be the
// same markup half a segment further on. The target itself is made only when both carry the corner
// pair flag.
void SetUpCornerTransfer(StateControl* ctx, bool) {
  using namespace grab_set_ups;
  Player* player = PlayerOf(ctx);
  GrabAttachState* grab = GetGrabAttachState(ctx);
  if (player == nullptr || grab == nullptr) return;
  Instance& owner = *ctx->owner;
  PlayerJumpSearch& search = GetPlayerJumpSearch();
  Markup* target = TargetMarkup(*player);
  const Markup* candidate = LiveCandidateMarkup(*player);
  // HasFlags is false for null, so a missing target also leads to a new search, while a missing
  // candidate does not. A flagged candidate forces one only if it differs from the target.
  if (!HasFlags(target, kCornerFlags) || (HasFlags(candidate, kCornerFlags) && candidate != target)) {
    search.AcquireTarget(owner, Vector3{});
    search.RefreshTarget(owner);
  }

  Markup* pending = player->pendingLedgeMarkup;
  if (!HasFlags(pending, kCornerFlags)) {
    pending = TargetMarkup(*player);
    player->pendingLedgeMarkup = pending;
    // Keeps the half-segment step off round values: on a closed markup of four segments the step
    // back from 0.001 ends at 3.501 instead of exactly 3.5.
    if (player->attachParameter == 0.0f) player->attachParameter = kNonZeroParameter;
    if (pending != nullptr) {
      const float p = player->attachParameter;
      // Steps over the nearer end of the segment: 2.7 goes to 3.2 and 2.3 to 1.8.
      float g = p - FloorOf(p) > kHalfSegment ? p + kHalfSegment : p - kHalfSegment;
      const auto w = static_cast<float>(pending->segmentCount);
      if (g >= w) g -= w;
      // A closed markup wraps, so with four segments 0.3 goes to -0.2 and then 3.8. An open one
      // has nothing before its start, so the half step is undone and 0.3 stays 0.3.
      if (g < 0.0f) g += IsClosed(*pending) ? w : kHalfSegment;
      player->pendingLedgeParameter = Ledge::PlaceAtSegmentMargin(
          *player, *pending, g, player->ledgeMode != Player::kLedgeSecondMode, true);
      search.RefreshTarget(owner);
    }
  }

  target = TargetMarkup(*player);
  if (target != nullptr && pending != nullptr) {
    player->grabMode = kModeFront;
    if (HasFlags(target, kCornerPairFlag) && HasFlags(pending, kCornerPairFlag)) {
      const float p = player->attachParameter;
      const auto i = static_cast<int32_t>(FloorOf(p));
      Vector3 a0, a1, b0, b1;
      target->GetSegment(i, &a0, &a1);
      pending->GetSegment(static_cast<int32_t>(FloorOf(player->pendingLedgeParameter)), &b0, &b1);
      const Vector3 t = NormalOrZero(Cross(Sub(a1, a0), kUp));
      // The pending segment is read from end to start, the reverse of the first. The sum of the
      // two normals halves the corner, so she faces it evenly.
      const Vector3 u = NormalOrZero(Cross(Sub(b0, b1), kUp));
      Vector3 q = {t.x + u.x, t.y + u.y, t.z + u.z, 0.0f};
      // Opposite normals cancel and leave no direction to normalize, so her present attach normal
      // is used.
      if (NearZero(q)) q = player->locomotion.attachNormal;
      q = NormalOrZero(q);
      player->locomotion.attachNormal = q;

      const auto side = static_cast<float>(TuningI16(*player, kTuningHangSide));
      const auto height = static_cast<float>(TuningI16(*player, kTuningHangHeight));
      Vector3 offset = Scale(q, -side);
      offset.z -= height;
      player->attachExtents = {0.0f, side, height, 0.0f};

      const auto n = static_cast<float>(target->segmentCount + 1);
      const bool towardEnd = ReadInt(ctx, kEntryTraversalDirection, 0) == kTowardSegmentEnd;
      const Vector3 corner = towardEnd ? a1 : a0;
      player->attachPoint = corner;
      Vector3 destination = AddScaled(offset, corner, 1.0f);
      destination.w = 0.0f;
      // Stops just short of the segment's boundary so that the floor still names this segment: for
      // i = 2 the result is 2.9999 or 2.0001. The attach point itself is the exact corner.
      float parameter = static_cast<float>(i) + (towardEnd ? kTransferEnd : kTransferStart);
      if (parameter < 0.0f) parameter += n;
      if (parameter > n) parameter -= n;
      player->attachParameter = parameter;

      const Vector3 z = Cross(kUp, q);
      player->attachDirection = z;
      player->locomotion.facingOffset = HeadingOf(Negate(q)) - HeadingOf(z);
      // Grab offset and reaches are all zero here, unlike the other set-ups, so the destination
      // computed from the corner is passed without them.
      player->SetAnimTarget(new PrimAirAttachAnimTarget(q, destination, Negate(q), Vector3{}, 0.0f, 0.0f, 0.0f, 0.0f,
                                                        1, ctx));
      grab->transferStarted = 1;
    }
  }
  // Runs even when no transfer was made; transferStarted tells the two outcomes apart.
  Ledge::PublishDistancesToEnds(*ctx->owner, 0.0f, 0.0f);
  grab->busy = 0;
}

// The pointer leads into her activity data, so what the set-ups write stays there for later
// readers.
GrabAttachState* GetGrabAttachState(const StateControl* ctx) {
  PlayerActivityData* data = GetActivityData(ctx);
  return data != nullptr ? &data->grabAttach : nullptr;
}

}  // namespace zyn
