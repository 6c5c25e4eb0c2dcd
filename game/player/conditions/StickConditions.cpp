/*
 * Turns stick, facing, camera and link data into one angle, speed, vector or count for a
 * condition, then lets a StateControl test match it against the condition's selector or operand.
 * The helpers at the top supply the shared parts: the stick chosen by property 182, headings to
 * points, links and segments, and the probe flags. A handler bound to several entries picks its
 * reference by cond->HandlerEntry(). Angles are in radians, and differences are generally wrapped
 * to half a turn either way before testing. A missing reference ends in one of two ways that must
 * be kept apart: plain false, which ignores the negate flag, or NotApplicable, which returns it.
 */
#include "game/player/conditions/StickConditions.h"

#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/services/camera/PlayerCameraReads.h"
#include "game/player/services/world/PlayerConditionWorld.h"
#include "game/player/services/input/PlayerControlState.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/traversal/TraversalHost.h"

namespace zyn {

namespace stick_conditions {

using Cond = const StateControlCondition*;
using Cache = StateControlConditionCache*;
using activity::kDegreesPerRadian;
using activity::PlayerOf;

// BoundStick takes the control number from this property. Condition_SideOfStick also asks whether
// it is present at all, and leaves the bound stick out when it is not.
constexpr int16_t kEntryBoundStick = 182;
constexpr int32_t kStickByDefault = kControlMoveDirection;  // 208
// Used as the fallback by Condition_StickVectorSector and Condition_FacingRequestToStick, so
// without property 182 those two look at a different control from the other stick conditions.
constexpr int32_t kStickAlternate = 214;
// Half of pi in radians; HeadingToSegment folds differences larger than this.
constexpr float kQuarterTurn = 1.5707964f;
/// The bias of a balance angle of exactly 0, so it falls on one side.
constexpr float kBalanceBias = -0.01f;
constexpr int8_t kBalanceBeamType = 15;

// Entries a handler tells apart.
constexpr int16_t kEntryStickToSegment = 93, kEntryStickAlongSegment = 94, kEntryFacingToSegment = 103;
constexpr int16_t kEntryFacingToTargetSegment = 112, kEntryStickToEnd = 106, kEntryFacingToEnd = 107;
constexpr int16_t kEntryBodySpeed = 115, kEntryTotalSpeed = 116, kEntryForwardSpeed = 117;
constexpr int16_t kEntryRelativeAtLeast = 108, kEntryRelativeAtMost = 109;
constexpr int16_t kEntryTravelSide = 99;
constexpr int16_t kEntryStickToHitPoint = 104, kEntryStickAgainstWall = 105, kEntryMotionSpeed = 118;
/// The markup flag bit that lets a target markup's segments be counted whatever its slope.
constexpr uint32_t kCountedMarkup = 1u << 24;
/// A probe record's direction against the stick: above this it lies ahead, below minus it behind.
constexpr float kProbeAlongStick = 0.1f;
// The flag set of entry 123: a marked probe ahead of the stick, behind it, on its left and on
// its right.
constexpr uint32_t kProbeAhead = 1u << 0, kProbeBehind = 1u << 1, kProbeLeft = 1u << 2, kProbeRight = 1u << 3;
// Selector 424 lies inside the range 410 to 434 but stands for no probe flag, so
// ProbeFlagOfSelector has to pick it out before the range test.
constexpr int16_t kFirstSectorSelector = 410, kLastSectorSelector = 434, kSecondHeadingSelector = 424;

// A plain condition gets false and a negated one true, the same answer as a test that was run and
// did not match.
bool NotApplicable(Cond cond) { return cond->Negated(); }

// Dereferences the owner unchecked, so a handler must first have found a player through PlayerOf
// or tested ctx->owner.
float Yaw(const StateControl* ctx) { return ctx->owner->rotation.z; }

// The fallback is loaded before the lookup and the lookup's result is not examined: when the
// property is absent, n simply keeps the fallback.
int32_t BoundStick(const StateControl* ctx, int32_t fallback) {
  int32_t n = fallback;
  ctx->GetPropertyInt(kEntryBoundStick, &n);
  return n;
}

/// The heading of the bound stick (208 unless entry 182 names another).
float BoundHeading(const StateControl* ctx) { return HeadingOf(BoundStickVector(ctx, kStickByDefault)); }

// Comes from the fixed magnitude control, so a stick bound by property 182 changes the direction
// the conditions see but not this value.
float StickMagnitude(const StateControl* ctx) { return ReadControl(*ctx->owner, kControlStickMagnitude).value; }

float HeadingTo(const StateControl* ctx, const Vector3& point) { return HeadingBetween(ctx->owner->position, point); }

/// The yaw her facing request asks for (its orientation's forward is row 1 negated).
float RequestYaw(Player& player) {
  // The request is evaluated against her instance here, so player.instance must be valid. Leaving
  // out the minus signs would put each request angle half a turn out.
  const Matrix m = player.facing.GetTargetOrientation(*player.instance);
  return HeadingOf(Vector3{-m.m[1][0], -m.m[1][1], -m.m[1][2], 0.0f});
}

// The angle is passed on as given, so a caller subtracting two headings wraps the difference
// itself.
bool Sector(StateControl* ctx, Cache cache, Cond cond, float angle, bool record) {
  return StateControl::TestHeadingSector(ctx, cache, cond, angle, record);
}

/// `from` less the heading from her to a live link's point, recorded.
bool LinkSector(StateControl* ctx, Cache cache, Cond cond, const MarkupLink& link, float from) {
  // The link's point is used only while its markup is live; a dead link would otherwise give a
  // heading to a stale place.
  if (link.LiveMarkup() == nullptr) return NotApplicable(cond);
  // Wrapping matters near the half turn: from 3.0 with a heading of -3.0 differs by 6.0, which
  // wraps to about -0.28, a small turn and not nearly a full one.
  return Sector(ctx, cache, cond, WrapAnglePi(from - HeadingTo(ctx, link.point)), true);
}

/// The segment a heading condition measures against: the grab link's at its position, or the
/// current target's at her segment; false when there is none.
bool SegmentOf(const Player& player, bool target, Vector3* a, Vector3* b) {
  // The two sources index their segments differently: the target uses the whole segment number of
  // her attachment, the grab link a fractional position along the markup.
  if (target) {
    const Markup* markup = player.GetTarget();
    return markup != nullptr && markup->GetSegment(player.markupAttachment.segment, a, b);
  }
  const MarkupLink& grab = player.locomotion.grabLink;
  const Markup* markup = grab.LiveMarkup();
  // The cast drops the fraction, so position 2.7 picks segment 2. A false from GetSegment is
  // passed up and makes the condition not applicable.
  return markup != nullptr && markup->GetSegment(static_cast<int32_t>(grab.position), a, b);
}

// Tests heading x against the horizontal run of a segment. The target flag chooses between the
// current target's segment and the grab link's. The entry is looked at again in here, so a new
// caller must know whether its entry wants the folded or the directed angle.
bool HeadingToSegment(StateControl* ctx, Cache cache, Cond cond, float x, bool target) {
  Player* player = PlayerOf(ctx);
  Vector3 a{}, b{};
  if (player == nullptr || !SegmentOf(*player, target, &a, &b)) return NotApplicable(cond);
  const Vector3 along = activity::Sub(b, a);
  const Vector3 flat{along.x, along.y, 0.0f, 0.0f};
  // A segment with no horizontal run has no heading. Taking x itself makes the difference 0, so
  // such a segment counts as exactly lined up.
  const float h = flat.IsNearZero() ? x : WrapAnglePi(HeadingOf(along));
  float d = WrapAnglePi(x - h);
  // Entry 94 keeps the signed difference, since for it the two ways along the segment are not the
  // same.
  if (cond->HandlerEntry() != kEntryStickAlongSegment) {
    // Folded onto the segment's line: either way along it is the same.
    d = std::fabs(d);
    // With d = 2.5 the sum is 5.64, which wraps to -0.64; with d = 1.0 nothing changes. The folded
    // value therefore stays within a quarter turn of 0, and is negative only when it came from
    // beyond that quarter.
    if (d > kQuarterTurn) d = WrapAnglePi(d + kPi);
  }
  return Sector(ctx, cache, cond, d, false);
}

/// The flag set of her probe list's marked records against the bound stick.
uint32_t ProbesAgainstStick(const StateControl* ctx, const Player& player) {
  // The flags gather over the whole list, so several can be set at once, though a single record
  // adds at most one.
  const Vector3 stick = BoundStickVector(ctx, kStickByDefault);
  Vector3 unit = stick;
  unit.NormalizeOrZero();
  // A centred stick has no direction to take a side from, so her own right is used. In that case
  // unit is zero, each dot product with it is 0, and marked records can only count as left or
  // right.
  const Vector3 side = stick.IsNearZero() ? activity::RightOf(*ctx->owner) : Vector3{-unit.y, unit.x, 0.0f, 0.0f};
  const PlayerProbeList& list = player.probeList;
  uint32_t flags = 0;
  for (uint32_t i = 0; i < list.Count(); ++i) {
    const PlayerProbeRecord& r = list.records[i];
    if (r.marked == 0) continue;
    // Between -0.1 and 0.1, both included, the record lies across the stick and goes on to the
    // side test.
    const float d = Dot3(unit, r.direction);
    if (d > kProbeAlongStick) {
      flags |= kProbeAhead;
    } else if (d < -kProbeAlongStick) {
      flags |= kProbeBehind;
    } else {
      // This vector runs from the record's point to her, the reverse of the usual direction, which
      // is why a positive product with the side vector means left. For a stick of (0, 1) side is
      // (-1, 0); a point at +x of her gives away (-1, 0), a product of 1 and the left flag.
      Vector3 away = activity::Sub(ctx->owner->position, r.point);
      away.NormalizeOrZero();
      const float d2 = Dot3(away, side);
      // A product of exactly 0 sets neither flag, as when the record's point is her own position.
      if (d2 > 0.0f) flags |= kProbeLeft;
      if (d2 < 0.0f) flags |= kProbeRight;
    }
  }
  return flags;
}

/// The probe flag a sector selector tests (0: none).
uint32_t ProbeFlagOfSelector(int16_t selector) {
  // The selectors come in groups, and those left to the default are the ahead cases: 410, 414,
  // 418, 423, 425, 429 and 433. Numbers outside 410 to 434 give 0, which the caller turns into
  // false.
  switch (selector) {
    case 411: case 415: case 419: case 422: case 426: case 430: case 434: return kProbeBehind;
    case 412: case 416: case 420: case 427: case 431: return kProbeLeft;
    case 413: case 417: case 421: case 428: case 432: return kProbeRight;
    case kSecondHeadingSelector: return 0;
    default:
      return selector >= kFirstSectorSelector && selector <= kLastSectorSelector ? kProbeAhead : 0;
  }
}

}  // namespace stick_conditions

using namespace stick_conditions;

// Needs a non-null owner. The vector may be near zero when the stick is centred, so callers that
// need a heading from it should decide what that case means.
Vector3 BoundStickVector(const StateControl* ctx, int32_t fallback) {
  return ReadControl(*ctx->owner, BoundStick(ctx, fallback)).direction;
}

// The owner is tested first because StickMagnitude dereferences it.
bool Condition_StickSpeedBand(StateControl* ctx, Cache cache, Cond cond) {
  if (ctx->owner == nullptr) return false;
  return StateControl::TestSpeedBand(ctx, cache, cond, StickMagnitude(ctx));
}

// Both the magnitude and the test use the leader's context, while the cache and condition remain
// the follower's. Without a leader, or with one that has no owner, the answer is false even for a
// negated condition.
bool Condition_StickSpeedBandLeader(StateControl* ctx, Cache cache, Cond cond) {
  StateControl* leader = ctx->leader;
  if (leader == nullptr || leader->owner == nullptr) return false;
  return StateControl::TestSpeedBand(leader, cache, cond, StickMagnitude(leader));
}

// Uses the magnitude stored on the player, so the result does not follow the live stick after the
// capture.
bool Condition_CapturedSpeedBand(StateControl* ctx, Cache cache, Cond cond) {
  const Player* player = PlayerOf(ctx);
  return player != nullptr && StateControl::TestSpeedBand(ctx, cache, cond, player->capturedStickMagnitude);
}

// The stored heading is measured from her present yaw, so the angle changes as she turns even
// though the captured heading does not.
bool Condition_CapturedHeading(StateControl* ctx, Cache cache, Cond cond) {
  const Player* player = PlayerOf(ctx);
  return player != nullptr && Sector(ctx, cache, cond, player->capturedStickHeading - Yaw(ctx), false);
}

// Selectors 410 and 411 ask for a heading sector, 412 and 413 for a side. Any other selector is
// false without consulting the negate flag.
bool Condition_BalanceHeading(StateControl* ctx, Cache cache, Cond cond) {
  float a = WrapAnglePi(ctx->work.marks.balance.angle);
  // The test for 0 comes after the wrap, so an angle that wraps to exactly 0 is biased as well.
  if (a == 0.0f) a = kBalanceBias;
  switch (cond->Selector()) {
    case 410: case 411: return Sector(ctx, cache, cond, a, false);
    case 412: case 413: return StateControl::TestSideSector(ctx, cache, cond, a);
    default: return false;
  }
}

// Needs a current target as well as a player; without the target check targetPoint would be
// measured with nothing behind it.
bool Condition_FacingToTarget(StateControl* ctx, Cache cache, Cond cond) {
  const Player* player = PlayerOf(ctx);
  if (player == nullptr || player->GetTarget() == nullptr) return NotApplicable(cond);
  return Sector(ctx, cache, cond, WrapAnglePi(Yaw(ctx) - HeadingTo(ctx, player->targetPoint)), true);
}

// Goes by targetPoint alone and does not ask for a current target, unlike
// Condition_FacingToTarget. A missing player is plain false here.
bool Condition_StickToTargetPoint(StateControl* ctx, Cache cache, Cond cond) {
  const Player* player = PlayerOf(ctx);
  if (player == nullptr) return false;
  return Sector(ctx, cache, cond, WrapAnglePi(player->stickHeading - HeadingTo(ctx, player->targetPoint)), true);
}

bool Condition_CapturedToTargetPoint(StateControl* ctx, Cache cache, Cond cond) {
  const Player* player = PlayerOf(ctx);
  if (player == nullptr) return false;
  const float angle = WrapAnglePi(player->capturedStickHeading - HeadingTo(ctx, player->targetPoint));
  return Sector(ctx, cache, cond, angle, false);
}

// Subtracts the other way round from Condition_FacingToTarget: with yaw 0.5 and the point at
// heading 1.5 this gives 1.0 and that one -1.0. Swapping the terms would exchange the left and
// right sectors.
bool Condition_TargetPointFromFacing(StateControl* ctx, Cache cache, Cond cond) {
  const Player* player = PlayerOf(ctx);
  if (player == nullptr) return false;
  return Sector(ctx, cache, cond, WrapAnglePi(HeadingTo(ctx, player->targetPoint) - Yaw(ctx)), false);
}

bool Condition_CameraFromFacing(StateControl* ctx, Cache cache, Cond cond) {
  PlayerCameraState camera;
  // The owner check must stay in front of the camera read, which takes the owner by reference. A
  // camera that cannot be read makes the condition not applicable.
  if (ctx->owner == nullptr || !GetPlayerCameraReads().Read(*ctx->owner, &camera)) return NotApplicable(cond);
  return Sector(ctx, cache, cond, WrapAnglePi(HeadingOf(camera.viewDirection) - Yaw(ctx)), false);
}

bool Condition_RelativeStickAngle(StateControl* ctx, Cache cache, Cond cond) {
  const Player* player = PlayerOf(ctx);
  if (player == nullptr) return false;
  // The sign is kept, so a quarter turn one way is 90 and the other way -90; the operand is
  // compared in degrees.
  const float degrees = WrapAnglePi(player->stickHeadingOffset) * kDegreesPerRadian;
  const int16_t entry = cond->HandlerEntry();
  // Entries other than 108 and 109 fall to mode 0.
  const int32_t mode = entry == kEntryRelativeAtLeast ? 1 : entry == kEntryRelativeAtMost ? 2 : 0;
  return StateControl::CompareFloat(ctx, cache, cond, degrees, mode);
}

bool Condition_StickVectorSector(StateControl* ctx, Cache cache, Cond cond) {
  const Player* player = PlayerOf(ctx);
  if (player == nullptr) return false;
  // The stick is turned into her own frame before the test, so the sectors move with her and not
  // with the world.
  const Vector3 v = player->forceTable.ToPlayerFrame(BoundStickVector(ctx, kStickAlternate));
  return StateControl::TestMoveSector(ctx, cache, cond, &v, true);
}

bool Condition_FacingRequestToStick(StateControl* ctx, Cache cache, Cond cond) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return false;
  float angle = 0.0f;
  // At rest the stick has no usable heading, so the angle stays 0 and the sector test still runs,
  // as though the request and the stick agreed.
  if (StickMagnitude(ctx) != 0.0f) {
    angle = WrapAnglePi(RequestYaw(*player) - HeadingOf(BoundStickVector(ctx, kStickAlternate)));
  }
  return Sector(ctx, cache, cond, angle, false);
}

// Gives the signed turn still left between her yaw and the request;
// Condition_FacingRequestYawApart measures the same difference without its sign.
bool Condition_FacingRequestToYaw(StateControl* ctx, Cache cache, Cond cond) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return false;
  return Sector(ctx, cache, cond, WrapAnglePi(RequestYaw(*player) - Yaw(ctx)), false);
}

bool Condition_FacingRequestYawApart(StateControl* ctx, Cache, Cond cond) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return false;
  const float apart = std::fabs(WrapAnglePi(RequestYaw(*player) - Yaw(ctx)));
  // The operand is in whole degrees. An operand of 90 becomes about 1.571, so a difference of -1.7
  // radians, taken as 1.7, passes; a difference equal to the limit passes too.
  const float limit = static_cast<float>(StateControlCondition::OperandInt(cond, ctx)) * kRadiansPerDegree;
  return cond->Negate(apart >= limit);
}

// Four entries share one comparison and differ only in whose velocity they measure. An entry
// outside the switch compares a speed of 0.
bool Condition_MoveSpeed(StateControl* ctx, Cache cache, Cond cond) {
  const Player* player = PlayerOf(ctx);
  if (player == nullptr) return false;
  float speed = 0.0f;
  switch (cond->HandlerEntry()) {
    case kEntryBodySpeed: {
      Vector3 v{};
      ctx->owner->GetVelocity(v);
      speed = v.Length();
      break;
    }
    case kEntryTotalSpeed: speed = player->GetTotalVelocity().Length(); break;
    // Forward is negative y in her frame: a y of -3 gives a speed of 3, and moving backwards gives
    // a negative number.
    case kEntryForwardSpeed: speed = -player->forceTable.ToPlayerFrame(player->GetTotalVelocity()).y; break;
    case kEntryMotionSpeed: speed = GetPlayerConditionWorld().MotionVector(*ctx->owner).Length(); break;
    default: break;
  }
  return StateControl::CompareFloat(ctx, cache, cond, speed, 1);
}

bool Condition_SideOfStick(StateControl* ctx, Cache cache, Cond cond) {
  const Player* player = PlayerOf(ctx);
  if (player == nullptr) return false;
  // The starting value, which stands when property 182 is absent, when the selector is in neither
  // group, or when the bound stick is near zero.
  float a = WrapAnglePi(player->stickHeadingOffset);
  if (activity::HasValue(ctx, kEntryBoundStick)) {
    const Vector3 stick = BoundStickVector(ctx, kStickByDefault);
    switch (cond->Selector()) {
      // These selectors take the side of the bound stick relative to her own frame.
      case 410: case 411: case 412: case 413: case 422: case 423: {
        const Vector3 local = player->forceTable.ToPlayerFrame(stick);
        if (!local.IsNearZero()) a = WrapAnglePi(HeadingOf(local));
        break;
      }
      // These selectors take the side of the bound stick relative to the direction of her target
      // point, so the same stick can give a different side from the group above.
      case 414: case 415: case 416: case 417:
        if (!stick.IsNearZero()) a = WrapAnglePi(HeadingOf(stick) - HeadingTo(ctx, player->targetPoint));
        break;
      default: break;
    }
  }
  return StateControl::TestSideSector(ctx, cache, cond, a);
}

// A missing player and a dead link give the same answer, because LinkSector also ends in
// NotApplicable.
bool Condition_FacingToGrabLink(StateControl* ctx, Cache cache, Cond cond) {
  const Player* player = PlayerOf(ctx);
  if (player == nullptr) return NotApplicable(cond);
  return LinkSector(ctx, cache, cond, player->locomotion.grabLink, Yaw(ctx));
}

bool Condition_FacingToCoverLink(StateControl* ctx, Cache cache, Cond cond) {
  const Player* player = PlayerOf(ctx);
  if (player == nullptr) return NotApplicable(cond);
  return LinkSector(ctx, cache, cond, player->locomotion.coverLink, Yaw(ctx));
}

// The stick's heading is the one kept on the player, so property 182 has no effect on this
// condition.
bool Condition_StickToGrabLink(StateControl* ctx, Cache cache, Cond cond) {
  const Player* player = PlayerOf(ctx);
  if (player == nullptr) return NotApplicable(cond);
  return LinkSector(ctx, cache, cond, player->locomotion.grabLink, player->stickHeading);
}

bool Condition_StickToCoverLink(StateControl* ctx, Cache cache, Cond cond) {
  const Player* player = PlayerOf(ctx);
  if (player == nullptr) return NotApplicable(cond);
  return LinkSector(ctx, cache, cond, player->locomotion.coverLink, player->stickHeading);
}

// Entries 93 and 94 make the same call; they part inside HeadingToSegment, which folds the angle
// for 93 only. Entry 112 alone uses the target's segment, and the others the grab link's.
bool Condition_HeadingToSegment(StateControl* ctx, Cache cache, Cond cond) {
  const Player* player = PlayerOf(ctx);
  if (player == nullptr) return NotApplicable(cond);
  switch (cond->HandlerEntry()) {
    case kEntryStickToSegment:
    case kEntryStickAlongSegment: return HeadingToSegment(ctx, cache, cond, player->stickHeading, false);
    case kEntryFacingToSegment: return HeadingToSegment(ctx, cache, cond, Yaw(ctx), false);
    case kEntryFacingToTargetSegment: return HeadingToSegment(ctx, cache, cond, Yaw(ctx), true);
    default: return NotApplicable(cond);
  }
}

bool Condition_HeadingToNearerSegmentEnd(StateControl* ctx, Cache cache, Cond cond) {
  const Player* player = PlayerOf(ctx);
  const int16_t entry = cond->HandlerEntry();
  if (player == nullptr || (entry != kEntryStickToEnd && entry != kEntryFacingToEnd)) return NotApplicable(cond);
  // Entry 106 measures the bound stick and entry 107 her yaw.
  const float x = entry == kEntryStickToEnd ? BoundHeading(ctx) : Yaw(ctx);
  const Markup* target = player->GetTarget();
  // Off a beam this is the ordinary segment test, folded because the entry is not 94. A null
  // target also goes this way, and comes back as not applicable once SegmentOf finds nothing.
  if (target == nullptr || !target->HasType(kBalanceBeamType)) return HeadingToSegment(ctx, cache, cond, x, true);
  // On a beam: the beam heading nearer to x, the second one reversed when the first is farther.
  const BalanceRecord& beam = ctx->work.marks.balance;
  // A tie goes to the first heading.
  const bool firstNearer = std::fabs(WrapAnglePi(x - beam.headings[0])) <= std::fabs(WrapAnglePi(x - beam.headings[1]));
  // With x = 0.2 and headings 1.0 and 0.5 the second is nearer, 0.3 against 0.8. Turned half round
  // it is 3.64, and x less that wraps to about 2.84.
  const float h = firstNearer ? beam.headings[0] : beam.headings[1] + kPi;
  return Sector(ctx, cache, cond, WrapAnglePi(x - h), true);
}

// The direction comes from the target's attachment if she has a target, otherwise from the grab
// link, and last from the secondary link.
bool Condition_CameraToMarkupDirection(StateControl* ctx, Cache cache, Cond cond) {
  const Player* player = PlayerOf(ctx);
  PlayerCameraState camera;
  if (player == nullptr || !GetPlayerCameraReads().Read(*ctx->owner, &camera)) return NotApplicable(cond);
  Vector3 v{};
  if (player->GetTarget() != nullptr) {
    v = player->markupAttachment.direction;
  } else {
    const MarkupLink& grab = player->locomotion.grabLink;
    // The secondary link is only a stand-by for a dead grab link, and its own markup is checked
    // next because it may be dead too.
    const MarkupLink& link = grab.LiveMarkup() != nullptr ? grab : player->locomotion.secondaryLink;
    const Markup* markup = link.LiveMarkup();
    if (markup == nullptr) return NotApplicable(cond);
    v = markup->GetSegmentDirection(static_cast<int32_t>(link.position), 0.0f);
  }
  // A rising direction is reversed so that a sloped markup gives one heading whichever way its
  // points run: (1, 0, 0.5) becomes (-1, 0, -0.5). A level one keeps its direction.
  if (v.z > 0.0f) v = activity::Negate(v);
  const Vector3 flat{v.x, v.y, 0.0f, 0.0f};
  // A vertical direction has no heading to compare with the camera's, so the angle is 0 and the
  // test still runs.
  const float angle = flat.IsNearZero() ? 0.0f : WrapAnglePi(HeadingOf(camera.viewDirection) - HeadingOf(v));
  return Sector(ctx, cache, cond, angle, false);
}

bool Condition_StickFromTravel(StateControl* ctx, Cache cache, Cond cond) {
  const Player* player = PlayerOf(ctx);
  Vector3 travel{};
  if (player == nullptr || !GetPlayerConditionWorld().TravelDirection(*ctx->owner, &travel)) return NotApplicable(cond);
  // The stick is subtracted from the travel heading: travel at 1.0 and stick at 0.25 give 0.75.
  return Sector(ctx, cache, cond, WrapAnglePi(HeadingOf(travel) - BoundHeading(ctx)), false);
}

bool Condition_StickToProbeHit(StateControl* ctx, Cache cache, Cond cond) {
  const Player* player = PlayerOf(ctx);
  const int16_t entry = cond->HandlerEntry();
  PlayerWallHit hit{};
  // The world is asked for a hit only once the player and the entry are known to be valid, since
  // the call dereferences the owner.
  if (player == nullptr || (entry != kEntryStickToHitPoint && entry != kEntryStickAgainstWall) ||
      !GetPlayerConditionWorld().LastWallHit(*ctx->owner, &hit)) {
    return NotApplicable(cond);
  }
  // Entry 105 turns the wall's normal round, so a stick pushed straight into the wall gives an
  // angle of 0. Entry 104 aims at the place that was hit.
  const float h = entry == kEntryStickToHitPoint ? HeadingTo(ctx, hit.point) : HeadingOf(activity::Negate(hit.normal));
  return Sector(ctx, cache, cond, WrapAnglePi(BoundHeading(ctx) - h), true);
}

bool Condition_TravelToLinkDirection(StateControl* ctx, Cache cache, Cond cond) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return false;
  const MarkupLink& grab = player->locomotion.grabLink;
  const Markup* markup = grab.LiveMarkup();
  // Without a live grab link the angle stays 0 and is still tested, so this condition can match
  // with no link at all.
  float angle = 0.0f;
  if (markup != nullptr) {
    const Vector3 along = GetTraversalHost().MarkupMoveDirection(*ctx->owner, *markup,
                                                                  static_cast<int32_t>(grab.position), grab.point);
    angle = WrapAnglePi(HeadingOf(player->GetTotalVelocity()) - HeadingOf(along));
  }
  // Entry 99 asks only which side her travel falls on; the other entries ask for a heading sector
  // of the same angle.
  if (cond->HandlerEntry() == kEntryTravelSide) return StateControl::TestSideSector(ctx, cache, cond, angle);
  return Sector(ctx, cache, cond, angle, false);
}

// Both ends of the measured line can change: the origin moves to the camera in aim target mode,
// and the reference becomes the melee opponent when there is one.
bool Condition_StickToTargetPointFromView(StateControl* ctx, Cache cache, Cond cond) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return false;
  Vector3 origin = ctx->owner->position;
  PlayerCameraState camera;
  // The camera is read only in that mode, and a failed read leaves her own position as the origin.
  if (player->combat != nullptr && (player->combat->flags & PlayerCombat::kAimTargetMode) != 0 &&
      GetPlayerCameraReads().Read(*ctx->owner, &camera)) {
    origin = camera.position;
  }
  // Her melee opponent is her combat object's melee target.
  const Instance* opponent = player->combat != nullptr ? player->combat->GetSenseTarget(1) : nullptr;
  const Vector3& reference = opponent != nullptr ? opponent->position : player->targetPoint;
  return Sector(ctx, cache, cond, WrapAnglePi(player->stickHeading - HeadingBetween(origin, reference)), true);
}

bool Condition_TargetMarkupCount(StateControl* ctx, Cache cache, Cond cond) {
  const Player* player = PlayerOf(ctx);
  if (player == nullptr) return false;
  // The count is kept in the cache, so a check that finds it valid skips the target and slope
  // tests and goes straight to the selector.
  if (!StateControl::CacheValid(ctx, cache)) {
    const Markup* target = player->GetTarget();
    // A missing target, or one that is neither flagged nor near level, is stored as 0 segments, so
    // the selector is tested against 0 and the condition is not dropped as not applicable.
    const bool counted =
        target != nullptr && ((target->flags & kCountedMarkup) != 0 || GetTraversalHost().IsNearLevel(*target));
    StateControl::FillCache(ctx, cache, counted ? static_cast<uint32_t>(player->CountTargetSegments()) : 0u);
  }
  return StateControl::TestCountSelector(ctx, cache, cond);
}

bool Condition_GrabLinkApproach(StateControl* ctx, Cache cache, Cond cond) {
  const Player* player = PlayerOf(ctx);
  const Markup* markup = player != nullptr ? player->locomotion.grabLink.LiveMarkup() : nullptr;
  if (markup == nullptr) return NotApplicable(cond);
  const MarkupLink& grab = player->locomotion.grabLink;
  Vector3 origin = ctx->owner->position;
  Vector3 c = grab.point;
  // With a target the line runs from the target point to the link's stored point. Without one it
  // runs from her position to a point worked out anew for the link.
  if (player->GetTarget() != nullptr) {
    origin = player->targetPoint;
  } else {
    // Met from the markup's direction there turned half round: from the side she hangs on.
    const Vector3 toward = markup->GetSegmentDirection(static_cast<int32_t>(std::floor(grab.position)), kPi);
    c = GetTraversalHost().ComputeLinkPoint(*ctx->owner, *markup, grab.position, toward);
  }
  // The offset goes into her frame, so the move sectors tell where the link lies from her facing.
  const Vector3 v = player->forceTable.ToPlayerFrame(activity::Sub(c, origin));
  return StateControl::TestMoveSector(ctx, cache, cond, &v, false);
}

bool Condition_StickAgainstProbes(StateControl* ctx, Cache cache, Cond cond) {
  const Player* player = PlayerOf(ctx);
  if (player == nullptr) return false;
  // The four flags are stored together, so one measurement can serve different selectors while the
  // cache is valid.
  if (!StateControl::CacheValid(ctx, cache)) StateControl::FillCache(ctx, cache, ProbesAgainstStick(ctx, *player));
  const uint32_t flag = ProbeFlagOfSelector(cond->Selector());
  // A selector with no flag is false even when negated, because the return comes before Negate.
  if (flag == 0) return false;
  return cond->Negate((cache->value & flag) != 0);
}

}  // namespace zyn
