/*
 * Turns two world directions, her movement velocity and the slope's downhill direction, into a
 * heading and hands it to the state control's sector tests. The condition's selector decides what
 * the direction is measured against: her own axes, the line to her target point or, for the
 * velocity alone, a downhill reference. Each path ends in a StateControl sector test, with heading
 * 0 when there is no player or the selector has no case of its own.
 */
#include "game/player/handlers/HeadingConditions.h"

#include "engine/core/math/Angles.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/activities/PlayerSlope.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace heading_conditions {

using Cache = StateControlConditionCache;
using Cond = StateControlCondition;

// Compared strictly and per component, not against the length: with a limit of about 0.000061,
// (0.00005, 0, 0) counts as zero and (0.0001, 0, 0) does not.
constexpr float kNearZero = 1.0f / 16384.0f;

enum class TestGroup { kOwnFrame, kToTarget, kDownhill, kOther };

// Selectors 433 and 434 lie apart from 410 to 413 but are measured the same way. Numbers outside
// the listed ranges become kOther, which both conditions test as heading 0.
TestGroup GroupOf(int16_t test) {
  if ((test >= 410 && test <= 413) || test == 433 || test == 434) return TestGroup::kOwnFrame;
  if (test >= 414 && test <= 417) return TestGroup::kToTarget;
  if (test >= 418 && test <= 421) return TestGroup::kDownhill;
  return TestGroup::kOther;
}

bool Near(float v) { return v > -kNearZero && v < kNearZero; }
bool NearZero3(const Vector3& v) { return Near(v.x) && Near(v.y) && Near(v.z); }

/// A world direction expressed along her side, backward and up axes.
Vector3 InOwnFrame(const Instance& owner, const Vector3& v) {
  // The forward part is negated, so a velocity of 3 straight ahead comes out as (0, -3, 0).
  return {Dot3(v, activity::RightOf(owner)), -Dot3(v, activity::ForwardOf(owner)), Dot3(v, activity::UpOf(owner)), 0.0f};
}

/// The heading the downhill tests measure from: down her target's segment at her attach
/// parameter (taken downhill), else along the level part of her support's up vector; her own
/// heading when that has no level part.
float DownhillReference(StateControl* ctx, const Player& player) {
  float reference = ctx->owner->rotation.z;
  Vector3 d = PlayerSlope::GroundNormal(ctx);
  if (const Markup* target = player.GetTarget()) {
    Vector3 p0, p1;
    // The cast drops the fraction, so an attach parameter of 2.7 reads segment 2. A failed lookup
    // gives her own heading, not the support's slope.
    if (!target->GetSegment(static_cast<int32_t>(player.attachParameter), &p0, &p1)) return reference;
    d = activity::Sub(p1, p0);
    // The sign of z must be read before z is cleared below. A segment climbing from z 5 to z 7 has
    // d.z = 2 and is reversed to point down.
    if (d.z > 0.0f) d = activity::Negate(d);
  }
  d.z = 0.0f;
  if (!NearZero3(d)) reference = HeadingOf(activity::NormalOrZero(d));
  return reference;
}

/// The heading from her to her target point subtracted from a world heading, wrapped.
float AgainstTargetPoint(StateControl* ctx, const Player& player, float heading) {
  // Wrapping keeps the difference within half a turn: 3.0 minus -3.0 is 6.0, which becomes about
  // -0.28.
  return WrapAnglePi(heading - HeadingBetween(ctx->owner->position, player.targetPoint));
}

}  // namespace heading_conditions

namespace hc = heading_conditions;

bool Condition_BodyVelocitySector(StateControl* ctx, StateControlConditionCache* cache,
                                  const StateControlCondition* cond) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return StateControl::TestHeadingSector(ctx, cache, cond, 0.0f, false);
  const Vector3 v = player->GetMoveVelocity();
  switch (hc::GroupOf(cond->Selector())) {
    case hc::TestGroup::kOwnFrame: {
      const Vector3 d = hc::InOwnFrame(*ctx->owner, v);
      // A real velocity is tested as a vector; only one near zero on all three axes is reduced to
      // a heading.
      if (!hc::NearZero3(d)) return StateControl::TestMoveSector(ctx, cache, cond, &d, false);
      return StateControl::TestHeadingSector(ctx, cache, cond, WrapAnglePi(HeadingOf(d)), false);
    }
    case hc::TestGroup::kToTarget:
      return StateControl::TestHeadingSector(ctx, cache, cond, hc::AgainstTargetPoint(ctx, *player, HeadingOf(v)), false);
    case hc::TestGroup::kDownhill:
      return StateControl::TestHeadingSector(ctx, cache, cond,
                                             WrapAnglePi(HeadingOf(v) - hc::DownhillReference(ctx, *player)), false);
    case hc::TestGroup::kOther: break;
  }
  return StateControl::TestHeadingSector(ctx, cache, cond, 0.0f, false);
}

bool Condition_DownhillSector(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return StateControl::TestHeadingSector(ctx, cache, cond, 0.0f, false);
  Vector3 g = PlayerSlope::DownhillDirection(ctx);
  g.z = 0.0f;
  // A direction with no level part skips normalising and goes on as it is, near zero.
  if (!hc::NearZero3(g)) g = activity::NormalOrZero(g);
  switch (hc::GroupOf(cond->Selector())) {
    case hc::TestGroup::kOwnFrame:
      return StateControl::TestHeadingSector(ctx, cache, cond, WrapAnglePi(HeadingOf(hc::InOwnFrame(*ctx->owner, g))),
                                             false);
    case hc::TestGroup::kToTarget:
      return StateControl::TestHeadingSector(ctx, cache, cond, hc::AgainstTargetPoint(ctx, *player, HeadingOf(g)), false);
    // The downhill selectors 418 to 421 land here as well, so this condition tests them as heading
    // 0.
    default: break;
  }
  return StateControl::TestHeadingSector(ctx, cache, cond, 0.0f, false);
}

}  // namespace zyn
