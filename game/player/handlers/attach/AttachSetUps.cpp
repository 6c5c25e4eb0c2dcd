/*
 * Prepares the player for a move onto a markup, by attach kind. Each set-up reads the candidate or
 * current target together with tuning words or state entries, and leaves its result in the player
 * as an end pose, an animation target or an acquired target. AlignAnimEndPose links the two kinds
 * of pose by undoing an animation's root motion, so that playing it finishes at the wanted end.
 * SetUpSegmentAttach stores the parameter and extents that SetUpJointStepAttach later steps from,
 * so it belongs before it. PoleAttachFrame changes nothing in the player and just returns axes.
 */
#include "game/player/handlers/attach/AttachSetUps.h"

#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/markup/PlayerJumpSearch.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/handlers/attach/AttachPointTarget.h"
#include "game/player/handlers/BlendToTargetMove.h"
#include "game/player/handlers/markup/ClimbOutProbes.h"
#include "game/player/handlers/markup/MarkupGeometry.h"
#include "game/player/services/PlayerAnimRootMotion.h"
#include "game/player/services/input/StateControlOwner.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/statecontrol/StateControlRecords.h"
#include "game/player/traversal/search/JumpCommit.h"
#include "game/player/traversal/search/JumpSearchRecords.h"

namespace zyn {

namespace attach_set_ups {

using namespace activity;

constexpr Vector3 kUp = {0.0f, 0.0f, 1.0f, 0.0f};
// Fallback direction where a vector has no horizontal length, so that nothing is divided by zero.
constexpr Vector3 kLocalY = {0.0f, 1.0f, 0.0f, 0.0f};
constexpr uint32_t kFirstLayer = 0;
/// A state whose animation record plays an animation of her table.
constexpr uint16_t kPlaysAnimation = 1;
constexpr int8_t kLedgeGrabType = 1;
constexpr int32_t kApproachKindLow = 5, kApproachKindHigh = 7;
/// Tuning: the approach stand-off, the wall-crawl stand-off, the segment attach extents and the
/// joint step.
constexpr uint32_t kApproachStandOff = 1780, kWallCrawlStandOff = 2512, kExtentX = 2216, kExtentY = 2220,
                   kExtentZ = 2224, kJointStep = 2236;
// State entry numbers, read through ctx: a distance, an angle in degrees and a switch. A state
// without them gets the default passed at the read, 0 or false.
constexpr int16_t kEntryStandOff = 66, kEntryTurn = 69, kEntryMirrorToFacing = 28;
/// The ledge flag that keeps her current target through a segment attach.
constexpr uint32_t kKeepTargetFlag = 0x40000000u;
// A quarter turn in radians, matching the step from segment direction to attach normal in
// SetUpSegmentAttach.
constexpr float kSegmentHeadingOffset = -1.5707964f;

Quaternion RotationAboutUp(float angle) { return Quaternion::FromAxisAngle(kUp, angle); }

// An unset handle passes because a markup may have no owner; SetAttachedMarkup writes {0, 0} for
// that case. What fails is a set handle that no longer resolves to an instance.
bool OwnerEmptyOrLive(const InstanceHandle& handle) { return !handle.IsSet() || GetInstance(handle) != nullptr; }

// The candidate's markup while its owner handle is empty or live.
Markup* CandidateMarkup(const Player& player) {
  const TraversalTargetRecord& c = player.candidateTarget;
  return c.markup != nullptr && OwnerEmptyOrLive(c.markupOwner) ? c.markup : nullptr;
}

StateAnimLayer* FirstLayer(const StateControl* ctx) {
  return GetStateControlOwner().Layer(*ctx->owner, kFirstLayer);
}

Vector3 Horizontal(Vector3 v) {
  v.z = 0.0f;
  v.w = 0.0f;
  return v;
}

}  // namespace attach_set_ups

using namespace activity;

// Pointer and handle change together, because the handle is what later tells whether the markup's
// owner still exists. Updating one alone would pair a markup with the wrong owner.
void SetAttachedMarkup(Player& player, Markup* markup) {
  player.markup = markup;
  player.markupOwner = markup != nullptr && markup->owner != nullptr ? markup->owner->handle : InstanceHandle{0, 0};
}

// Without a markup the result is the reverse of her forward, so a caller that faces her against
// the normal keeps her present heading. The point argument is ignored. A markup normal without
// length comes back as zero, which callers have to allow for.
Vector3 GetAttachNormal(const Instance& instance, const Markup* markup, int32_t segment, const Vector3&) {
  if (markup == nullptr) return Negate(ForwardOf(instance));
  return NormalOrZero(markup->GetNormal(segment));
}

// Finds the start from which the motion (q, t) ends at the given pose: start times q equals
// rotation, which needs q to be of unit length, as the conjugate serves as its inverse. With no
// rotations, t = (0, -50, 0) and an end at the origin, the start is (0, 50, 0).
void AlignAnimEndPose(Player& player, const Quaternion& rotation, const Vector3& position, const Quaternion& q,
                      const Vector3& t) {
  Quaternion conjugate, start;
  QuaternionConjugate(&conjugate, q);
  QuaternionMultiply(&start, rotation, conjugate);
  Vector3 p = Sub(position, QuaternionRotate(start, t));
  p.w = 0.0f;
  player.SetAnimTarget(start, p);
}

void SetUpTakeCandidate(StateControl* ctx, bool) {
  if (ctx->owner != nullptr && PlayerOf(ctx) != nullptr) GetPlayerJumpSearch().AcquireTarget(*ctx->owner, Vector3{});
}

void SetUpApproachAlign(StateControl* ctx, bool) {
  Player* player = PlayerOf(ctx);
  const StateControlState* state = ctx->currentState;
  if (player == nullptr || state == nullptr || state->animKind != attach_set_ups::kPlaysAnimation) return;
  const int32_t animation = state->animArgument;
  const Vector3 p = ctx->owner->position;
  Vector3 x = player->approachPoint;
  Vector3 v = player->approachDirection;
  const float r = TuningFloat(*player, attach_set_ups::kApproachStandOff);
  const TraversalTargetRecord& c = player->candidateTarget;
  const Markup* m = attach_set_ups::CandidateMarkup(*player);
  // A ledge candidate of kind 5, 6 or 7 replaces the stored approach point and direction; in other
  // cases the stored pair stands.
  if (m != nullptr && m->GetTypeByte() == attach_set_ups::kLedgeGrabType && c.targetKind >= attach_set_ups::kApproachKindLow &&
      c.targetKind <= attach_set_ups::kApproachKindHigh) {
    x = c.point;
    // Brought to her own height so that the line to step back along is level.
    x.z = p.z;
    v = GetAttachNormal(*ctx->owner, m, MarkupGeometry::SegmentOf(c.parameter), c.point);
  }
  // Standing on the approach point itself there is no line to step back along: the end is the point.
  const Vector3 toPoint = Sub(x, p);
  const float distance = toPoint.Length();
  // Steps back from the point towards her by r. From y 0 to a point at y 100 with r 30, the end is
  // y 70; at distance 20 it is y -10, behind where she stands.
  Vector3 end = distance > 0.0f ? AddScaled(x, toPoint, -r / distance) : x;
  end.w = 0.0f;
  const Vector3 d = v.HasLengthXY() ? Scale(v, 1.0f / v.LengthXY()) : attach_set_ups::kLocalY;
  const Quaternion facing = attach_set_ups::RotationAboutUp(HeadingOf(Negate(d)));
  Quaternion rootRotation;
  Vector3 rootTranslation;
  GetPlayerAnimRootMotion().RootMotion(*ctx->owner, animation, &rootRotation, &rootTranslation);
  AlignAnimEndPose(*player, facing, end, rootRotation, rootTranslation);
}

void SetUpWallCrawlPose(StateControl* ctx, bool) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  // Held by reference, so the replacement for a remote player on the next line is also stored in
  // her locomotion state, not just used here.
  Vector3& normal = player->locomotion.wallNormal;
  if (player->controlKind == Player::kControlRemote) normal = Negate(ForwardOf(*ctx->owner));
  Vector3 n = attach_set_ups::Horizontal(normal);
  // A surface without a horizontal normal gives no side to stand off from: her own +y axis.
  if (!n.HasLengthXY()) n = attach_set_ups::Horizontal(Negate(ForwardOf(*ctx->owner)));
  const Vector3 d = n.HasLengthXY() ? Scale(n, 1.0f / n.LengthXY()) : attach_set_ups::kLocalY;
  Vector3 end = {player->wallCrawlPoint.x, player->wallCrawlPoint.y, ctx->owner->position.z, 0.0f};
  // This tuning word is read as an integer, unlike the approach stand-off, which is a float. A
  // stand-off of 40 along (1, 0, 0) from (200, 50) at her height 10 ends at (240, 50, 10).
  end = AddScaled(end, d, static_cast<float>(TuningInt(*player, attach_set_ups::kWallCrawlStandOff)));
  player->endPosition = end;
  player->endRotation = FacingRotation(Negate(d));
}

void SetUpOffsetAttachPose(StateControl* ctx, bool) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  const bool trusted = ctx->owner->IsNetMaster();
  const float s = ReadFloat(ctx, attach_set_ups::kEntryStandOff, 0.0f);
  const float a = ReadFloat(ctx, attach_set_ups::kEntryTurn, 0.0f) * kRadiansPerDegree;
  const TraversalTargetRecord& c = player->candidateTarget;
  const Markup* m = attach_set_ups::CandidateMarkup(*player);
  const Vector3 d = GetAttachNormal(*ctx->owner, m, MarkupGeometry::SegmentOf(c.parameter), c.point);
  // The net master measures from the candidate; any other instance uses the attach point already
  // stored in the player.
  const Vector3 from = trusted ? c.point : player->attachPoint;
  const float length = d.Length();
  Vector3 end = length > 0.0f ? AddScaled(from, d, s / length) : from;
  end.w = 0.0f;
  const float g = HeadingOf(Negate(d));
  player->endRotation = attach_set_ups::RotationAboutUp(g + a);
  player->endPosition = end;
  GetPlayerJumpSearch().AcquireTarget(*ctx->owner, Vector3{0.0f, -s, 0.0f, 0.0f});
  // Taken from g without the entry's extra turn, and stored as the plain difference of two
  // headings without wrapping.
  player->locomotion.facingOffset = g - HeadingOf(player->attachDirection);
}

void SetUpSegmentAttach(StateControl* ctx, bool reattach) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  Markup* current = TargetMarkup(*player);
  // A current target carrying the keep flag wins over the candidate, so the attach stays on the
  // markup she already has.
  Markup* m = current != nullptr && (current->flags & attach_set_ups::kKeepTargetFlag) != 0 ? current : attach_set_ups::CandidateMarkup(*player);
  const float p = reattach ? player->attachParameter : player->candidateTarget.parameter;
  // Done before the segment is looked up, so a null markup detaches her even though the function
  // then returns early.
  SetAttachedMarkup(*player, m);
  Vector3 s0, s1;
  if (m == nullptr || !m->GetSegment(MarkupGeometry::SegmentOf(p), &s0, &s1)) {
    // Without a segment the parameter is still recorded, while direction, normal, extents and
    // animation target keep their earlier values.
    player->attachParameter = p;
    return;
  }
  const Vector3 d = NormalOrZero(Sub(s1, s0));
  player->attachDirection = d;
  // The segment direction turned a quarter: (1, 0, 0) gives (0, -1, 0). The z part is dropped, so
  // on a sloping segment the normal is level but shorter than one unit.
  player->locomotion.attachNormal = {d.y, -d.x, 0.0f, 0.0f};
  player->attachParameter = p;
  if (ReadBool(ctx, attach_set_ups::kEntryMirrorToFacing, false)) {
    if (StateAnimLayer* layer = attach_set_ups::FirstLayer(ctx)) {
      const Vector3 f = Negate(RightOf(*ctx->owner));
      // The flag is set when the normal points to the side opposite her right axis, and cleared
      // when it points to her right or is exactly square to that axis. SetUpJointStepAttach reads
      // it back as its direction of travel.
      layer->SetFlag20(Dot3(player->locomotion.attachNormal, f) > 0.0f);
    }
  }
  Vector3 point;
  if (m->GetPointAtParameter(p, &point)) player->attachPoint = point;
  player->locomotion.facingOffset = attach_set_ups::kSegmentHeadingOffset;
  player->attachExtents = {TuningFloat(*player, attach_set_ups::kExtentX), TuningFloat(*player, attach_set_ups::kExtentY),
                           TuningFloat(*player, attach_set_ups::kExtentZ), 0.0f};
  GetPlayerJumpSearch().RefreshTarget(*ctx->owner);
  // Comes last because it uses the normal, extents and attach point stored above: the extents,
  // turned to face along the normal, land on the attach point.
  AttachAnimTarget::SetFromLocal(player->locomotion.attachNormal, player->attachExtents, ctx, player->attachPoint);
}

void SetUpJointStepAttach(StateControl* ctx, bool) {
  Player* player = PlayerOf(ctx);
  const Markup* m = player != nullptr ? TargetMarkup(*player) : nullptr;
  if (m == nullptr || m->segmentCount <= 0) return;
  StateAnimLayer* layer = attach_set_ups::FirstLayer(ctx);
  const bool mirrored = layer != nullptr && layer->Flag20();
  // Rounds a non-negative parameter to the nearest joint: 2.4 gives 2 and 2.6 gives 3.
  int32_t b = static_cast<int32_t>(player->attachParameter + 0.5f);
  const int32_t c = m->segmentCount;
  // Picks the segment leaving the joint, or the one entering it when mirrored, and wraps as on a
  // closed loop. With 4 segments, parameter 3.7 rounds to joint 4: unmirrored that is segment 0,
  // mirrored segment 3. Joint 0 mirrored is also segment 3.
  if (!mirrored) {
    if (b == c) b = 0;
  } else {
    b = b == 0 ? c - 1 : b - 1;
  }
  Vector3 s0, s1;
  if (!m->GetSegment(b, &s0, &s1)) return;
  const Vector3 v = Sub(s1, s0);
  const float r = TuningFloat(*player, attach_set_ups::kJointStep);
  Vector3 q;
  // A step longer than the segment stops at its far end instead of running past it: s1 when moving
  // forwards, s0 when mirrored. With step 50 and length 30 she gets that joint.
  if (r > v.Length()) {
    q = mirrored ? s0 : s1;
  } else {
    MarkupGeometry::OffsetAlongSegment(v, s0, s1, &q, b, r, mirrored);
  }
  const Vector3 d = NormalOrZero(v);
  AttachAnimTarget::SetFromLocal({d.y, -d.x, 0.0f, 0.0f}, player->attachExtents, ctx, q);
}

void StartGroundAttach(StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  // Runs before the candidate is overwritten below with an empty search result, which carries no
  // markup and the index -1.
  GetPlayerJumpSearch().RefreshTarget(*ctx->owner);
  JumpSearchResult none;
  none.markup = nullptr;
  none.afterMarkup = -1;
  none.targetKind = TraversalTargetRecord::kFreeJumpKind;
  const float h = ctx->owner->rotation.z;
  SetFreeJump(*player, player->candidateTarget, none, h, Vector3{}, Vector3{}, nullptr, true);
  // Written after SetFreeJump, which is handed the same candidate record, so these values are the
  // ones that remain.
  player->candidateTarget.commitHeading = h;
  player->pendingAttach = -1.0f;
  player->candidateTarget.attachWord = 0.0f;
}

// The axes stay right-handed in both branches, with z running from the segment's end to its start.
// For a pole from (0, 0, 0) to (0, 0, 300) and a reference at (50, 0, 100), z is (0, 0, -1), y is
// (1, 0, 0) and x is (0, 1, 0).
void PoleAttachFrame(const Instance& instance, Vector3* x, Vector3* y, Vector3* z, const Vector3& t) {
  const Player* player = Player::Of(&instance);
  const Markup* m = player != nullptr ? TargetMarkup(*player) : nullptr;
  Vector3 s0, s1;
  if (m == nullptr || !m->GetSegment(0, &s0, &s1)) {
    *x = {1.0f, 0.0f, 0.0f, 0.0f};
    *y = {0.0f, 1.0f, 0.0f, 0.0f};
    *z = attach_set_ups::kUp;
    return;
  }
  const Vector3 reference = AddScaled(instance.position, t, 1.0f);
  *z = Negate(NormalOrZero(Sub(s1, s0)));
  z->w = 0.0f;
  if (MarkupGeometry::IsVerticalEnough(*m)) {
    const Vector3 c = MarkupGeometry::ClosestPointOnFirstSegment(*m, reference);
    Vector3 toward = attach_set_ups::Horizontal(Sub(reference, c));
    // On the pole's own line there is no direction towards her, so her level facing decides, and
    // local y if that has no length either.
    if (!toward.HasLengthXY()) toward = attach_set_ups::Horizontal(ForwardOf(instance));
    *y = toward.HasLengthXY() ? Scale(toward, 1.0f / toward.LengthXY()) : attach_set_ups::kLocalY;
    *x = Cross(*y, *z);
  } else {
    *x = NormalOrZero(attach_set_ups::Horizontal(RightOf(instance)));
    *y = Cross(*z, *x);
  }
  x->w = y->w = 0.0f;
}

}  // namespace zyn
