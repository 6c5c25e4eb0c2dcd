#include "game/player/handlers/graph/HeadingConditions.h"

#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/activities/movement/PlayerSlope.h"
#include "game/player/conditions/StickConditions.h"
#include "game/player/handlers/attach/BalanceState.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/stick/PlayerStickInput.h"

namespace zyn {

namespace heading_conditions {

using Cache = StateControlConditionCache;
using Cond = StateControlCondition;

constexpr float kNearZero = 1.0f / 16384.0f;
/// The input action whose direction entry 80 reads when entry 182 names none.
constexpr int32_t kStickActionByDefault = 214;
/// The markup type whose segment the downhill stick test projects the stick onto.
constexpr int8_t kZiplineType = 7;
/// Markup flags that pick how the markup test turns the segment: a balance beam's two
/// headings, a segment taken along her facing, and her own side axis as the reference.
constexpr uint32_t kBeamHeadings = 0x10000u, kAlongFacing = 0x3818000u, kSideReference = 0x40004000u;
/// A dot product at least this large says a direction lies on her facing's side.
constexpr float kFacingSide = 0.1f;
constexpr Vector3 kForwardAxis = {0.0f, -1.0f, 0.0f, 0.0f};
constexpr Vector3 kSideAxis = {-1.0f, 0.0f, 0.0f, 0.0f};

/// The tests of the heading conditions, grouped by what they measure against. Only entry 80
/// tells 422 and 423 (with the own-frame tests), 424 (the world), 425-428 (the markup) and
/// 429-432 (the frame) apart; entries 85 and 86 read heading 0 for all of those.
enum class TestGroup { kOwnFrame, kOwnFrameStickOnly, kToTarget, kDownhill, kWorld, kMarkup, kFrame, kOther };

TestGroup GroupOf(int16_t test) {
  if ((test >= 410 && test <= 413) || test == 433 || test == 434) return TestGroup::kOwnFrame;
  if (test >= 414 && test <= 417) return TestGroup::kToTarget;
  if (test >= 418 && test <= 421) return TestGroup::kDownhill;
  if (test == 422 || test == 423) return TestGroup::kOwnFrameStickOnly;
  if (test == 424) return TestGroup::kWorld;
  if (test >= 425 && test <= 428) return TestGroup::kMarkup;
  if (test >= 429 && test <= 432) return TestGroup::kFrame;
  return TestGroup::kOther;
}

bool Near(float v) { return v > -kNearZero && v < kNearZero; }
bool NearZero3(const Vector3& v) { return Near(v.x) && Near(v.y) && Near(v.z); }
bool NearZeroXY(const Vector3& v) { return Near(v.x) && Near(v.y); }

/// A world direction expressed along her side, backward and up axes.
Vector3 InOwnFrame(const Instance& owner, const Vector3& v) {
  return {Dot3(v, activity::RightOf(owner)), -Dot3(v, activity::ForwardOf(owner)), Dot3(v, activity::UpOf(owner)), 0.0f};
}

/// Her target's segment at her attach parameter taken downhill; false without a target or
/// its segment.
bool TargetSegmentDownhill(const Player& player, const Markup& target, Vector3* down) {
  Vector3 p0, p1;
  if (!target.GetSegment(static_cast<int32_t>(std::floor(player.attachParameter)), &p0, &p1)) return false;
  *down = activity::Sub(p1, p0);
  if (down->z > 0.0f) *down = activity::Negate(*down);
  return true;
}

/// The heading the downhill tests measure from: down her target's segment at her attach
/// parameter, else along the level part of her support's up vector; her own heading when
/// that has no level part.
float DownhillReference(StateControl* ctx, const Player& player) {
  float reference = ctx->owner->rotation.z;
  Vector3 d = PlayerSlope::GroundNormal(ctx);
  if (const Markup* target = player.GetTarget())
    if (!TargetSegmentDownhill(player, *target, &d)) return reference;
  d.z = 0.0f;
  if (!NearZero3(d)) reference = HeadingOf(activity::NormalOrZero(d));
  return reference;
}

/// The heading from her to her target point subtracted from a world heading, wrapped.
float AgainstTargetPoint(StateControl* ctx, const Player& player, float heading) {
  return WrapAnglePi(heading - HeadingBetween(ctx->owner->position, player.targetPoint));
}

/// Her stick's current record; a resting one when she has no stick input.
const StickRecord& CurrentStick(const Player& player) {
  static const StickRecord kResting;
  return player.stickInput != nullptr ? *player.stickInput->current : kResting;
}

/// The downhill test's stick heading: the direction of input action n (her movement goal's
/// heading while it rests), projected onto a zipline's segment, less the downhill reference.
float StickAgainstDownhill(StateControl* ctx, const Player& player, const Vector3& v) {
  float a = NearZeroXY(v) ? player.moveHeading : HeadingOf(v);
  Vector3 down;
  const Markup* target = player.GetTarget();
  if (target != nullptr && target->GetTypeByte() == kZiplineType && TargetSegmentDownhill(player, *target, &down)) {
    const Vector3 u = activity::NormalOrZero(down);
    a = HeadingOf(activity::Scale(u, Dot3(v, u)));
  }
  return WrapAnglePi(a - DownhillReference(ctx, player));
}

/// The markup the markup test turns the stick against, with the parameter that belongs to it.
struct StickMarkup {
  const Markup* markup = nullptr;
  float parameter = 0.0f;
};

/// Her target markup, else candidate record 1's (while its owner is absent or live), else her
/// pending ledge markup.
StickMarkup MarkupForStick(const Player& player) {
  if (const Markup* target = player.GetTarget()) return {target, player.attachParameter};
  const TraversalTargetRecord& candidate = player.candidateTarget;
  if (candidate.markup != nullptr && (!candidate.markupOwner.IsSet() || GetInstance(candidate.markupOwner) != nullptr))
    return {candidate.markup, candidate.parameter};
  if (player.pendingLedgeMarkup != nullptr) return {player.pendingLedgeMarkup, player.pendingLedgeParameter};
  return {};
}

/// Tests 425-428: the stick turned against the markup's segment. The segment's direction K is
/// chosen by the markup's flags (a beam's heading on her facing's side, the segment along her
/// facing, or her side axis as the reference); the direction test then sees the reference
/// axis turned as K turns onto the stick. Without a stick, a markup, its segment or one of
/// those flags, the heading test on the stick's heading from her held direction.
bool StickAgainstMarkup(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond,
                        Player& player, const Vector3& v) {
  const float a =
      WrapAnglePi(player.stickInput != nullptr ? player.stickInput->GetHeadingFromHeldDirection() : 0.0f);
  const StickMarkup m = MarkupForStick(player);
  Vector3 p0, p1;
  if (NearZero3(v) || m.markup == nullptr ||
      !m.markup->GetSegment(static_cast<int32_t>(std::floor(m.parameter)), &p0, &p1))
    return StateControl::TestHeadingSector(ctx, cache, cond, a, false);
  Vector3 k = activity::Sub(p1, p0);
  k.NormalizeOrZero();
  const Vector3 f = activity::ForwardOf(*ctx->owner);
  const Vector3 s = activity::RightOf(*ctx->owner);
  Vector3 reference = kForwardAxis;
  const uint32_t flags = m.markup->flags;
  if ((flags & kBeamHeadings) != 0) {
    const BalanceState* beam = GetBalanceState(ctx);
    const Vector3 d = DirectionFromHeading(beam != nullptr ? beam->referenceHeading : 0.0f);
    const Vector3 e = DirectionFromHeading(beam != nullptr ? beam->oppositeHeading : 0.0f);
    if (Dot3(f, d) >= kFacingSide) k = d;
    else if (Dot3(f, e) >= kFacingSide) k = e;
    else if (Dot3(s, k) < 0.0f) k = activity::Negate(k);
  } else if ((flags & kAlongFacing) != 0) {
    const float along = Dot3(f, k);
    if (std::fabs(along) >= kFacingSide ? along < 0.0f : Dot3(s, k) < 0.0f) k = activity::Negate(k);
  } else if ((flags & kSideReference) != 0) {
    reference = kSideAxis;
  } else {
    return StateControl::TestHeadingSector(ctx, cache, cond, a, false);
  }
  Quaternion turn;
  turn.FromTwoVectors(k, v);
  const Vector3 d = QuaternionRotate(turn, reference);
  return StateControl::TestMoveSector(ctx, cache, cond, &d, false);
}

}  // namespace heading_conditions

namespace hc = heading_conditions;

bool Condition_StickSector(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return StateControl::TestHeadingSector(ctx, cache, cond, 0.0f, false);
  const Vector3 v = BoundStickVector(ctx, hc::kStickActionByDefault);
  const StickRecord& stick = hc::CurrentStick(*player);
  switch (hc::GroupOf(cond->Selector())) {
    case hc::TestGroup::kOwnFrame:
    case hc::TestGroup::kOwnFrameStickOnly: {
      // The only tests that record their sector.
      const Vector3 d = hc::InOwnFrame(*ctx->owner, v);
      if (!hc::NearZero3(d)) return StateControl::TestMoveSector(ctx, cache, cond, &d, true);
      return StateControl::TestHeadingSector(ctx, cache, cond, WrapAnglePi(stick.relativeToReference), true);
    }
    case hc::TestGroup::kToTarget:
      return StateControl::TestHeadingSector(ctx, cache, cond, hc::AgainstTargetPoint(ctx, *player, player->moveHeading),
                                             false);
    case hc::TestGroup::kDownhill:
      return StateControl::TestHeadingSector(ctx, cache, cond, hc::StickAgainstDownhill(ctx, *player, v), false);
    case hc::TestGroup::kWorld:
      return StateControl::TestHeadingSector(ctx, cache, cond, WrapAnglePi(stick.heading), false);
    case hc::TestGroup::kMarkup: return hc::StickAgainstMarkup(ctx, cache, cond, *player, v);
    case hc::TestGroup::kFrame:
      return StateControl::TestHeadingSector(ctx, cache, cond, WrapAnglePi(stick.relativeToFrame), false);
    case hc::TestGroup::kOther: break;
  }
  return StateControl::TestHeadingSector(ctx, cache, cond, 0.0f, false);
}

bool Condition_BodyVelocitySector(StateControl* ctx, StateControlConditionCache* cache,
                                  const StateControlCondition* cond) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return StateControl::TestHeadingSector(ctx, cache, cond, 0.0f, false);
  const Vector3 v = player->GetMoveVelocity();
  switch (hc::GroupOf(cond->Selector())) {
    case hc::TestGroup::kOwnFrame: {
      const Vector3 d = hc::InOwnFrame(*ctx->owner, v);
      if (!hc::NearZero3(d)) return StateControl::TestMoveSector(ctx, cache, cond, &d, false);
      return StateControl::TestHeadingSector(ctx, cache, cond, WrapAnglePi(HeadingOf(d)), false);
    }
    case hc::TestGroup::kToTarget:
      return StateControl::TestHeadingSector(ctx, cache, cond, hc::AgainstTargetPoint(ctx, *player, HeadingOf(v)), false);
    case hc::TestGroup::kDownhill:
      return StateControl::TestHeadingSector(ctx, cache, cond,
                                             WrapAnglePi(HeadingOf(v) - hc::DownhillReference(ctx, *player)), false);
    default: break;
  }
  return StateControl::TestHeadingSector(ctx, cache, cond, 0.0f, false);
}

bool Condition_DownhillSector(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return StateControl::TestHeadingSector(ctx, cache, cond, 0.0f, false);
  Vector3 g = PlayerSlope::DownhillDirection(ctx);
  g.z = 0.0f;
  if (!hc::NearZero3(g)) g = activity::NormalOrZero(g);
  switch (hc::GroupOf(cond->Selector())) {
    case hc::TestGroup::kOwnFrame:
      return StateControl::TestHeadingSector(ctx, cache, cond, WrapAnglePi(HeadingOf(hc::InOwnFrame(*ctx->owner, g))),
                                             false);
    case hc::TestGroup::kToTarget:
      return StateControl::TestHeadingSector(ctx, cache, cond, hc::AgainstTargetPoint(ctx, *player, HeadingOf(g)), false);
    default: break;
  }
  return StateControl::TestHeadingSector(ctx, cache, cond, 0.0f, false);
}

}  // namespace zyn
