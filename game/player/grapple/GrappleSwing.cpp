/*
 * Works from the velocity kept in her grapple activity state: one handler turns it into a launch
 * velocity in her own frame, another turns her to its heading. The anchor test reads the rope
 * instead. The velocity is only read here, so it must be up to date before the first two handlers
 * run.
 */
#include "game/player/grapple/GrappleSwing.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Euler.h"
#include "engine/instance/Instance.h"
#include "game/physics/families/ropes/GrappleRope.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/grapple/GrappleActivityState.h"
#include "game/player/grapple/GrappleLinks.h"
#include "game/player/grapple/RopeHandlers.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace {

// The launch values and their tuning sets: six floats each (forward or side low, up low,
// forward or side high, up high, forward or side factor, up factor).
constexpr uint32_t kLaunchForward = 830, kLaunchForwardHigh = 831, kLaunchSide = 832, kLaunchSideMirrored = 833;
constexpr uint32_t kLastLaunchValue = 835;
constexpr uint32_t kSetForward = 2792, kSetForwardHigh = 2816, kSetSide = 2840, kSetOther = 3000;
constexpr uint32_t kFloat = 4;

struct LaunchSet {
  float low, upLow, high, upHigh, factor, upFactor;
};

// Reads six consecutive floats in the order of LaunchSet's fields, so the fields must keep that
// order; the set at 2792 fills 24 bytes and ends where the one at 2816 begins.
LaunchSet ReadSet(const Player& player, uint32_t offset) {
  return {activity::TuningFloat(player, offset),
          activity::TuningFloat(player, offset + kFloat),
          activity::TuningFloat(player, offset + 2 * kFloat),
          activity::TuningFloat(player, offset + 3 * kFloat),
          activity::TuningFloat(player, offset + 4 * kFloat),
          activity::TuningFloat(player, offset + 5 * kFloat)};
}

float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

}  // namespace

void Grapple_SetLaunchVelocity(StateControl* ctx, const StateControlValue* value) {
  if (value == nullptr || value->type != StateControlValue::kEnum) return;
  Player* player = activity::PlayerOf(ctx);
  const GrappleActivityState* state = GetGrappleState(ctx);
  if (player == nullptr || state == nullptr || FindGrapple(ctx).item == nullptr) return;
  const uint32_t v = value->payload;
  Vector3 launch = {};
  if (v >= kLaunchForward && v <= kLastLaunchValue) {
    const Instance& owner = *ctx->owner;
    // The grapple velocity in her frame: x to her side, y forward, z up.
    const Vector3& g = state->velocity;
    const Vector3 p = {Dot(g, activity::RightOf(owner)), Dot(g, activity::ForwardOf(owner)),
                       Dot(g, activity::UpOf(owner)), 0.0f};
    // Horizontal speed without a sign: the swing's direction is dropped here, and the value alone
    // decides which axis the launch takes.
    const float e = std::sqrt(p.x * p.x + p.y * p.y);
    const bool side = v == kLaunchSide || v == kLaunchSideMirrored;
    const uint32_t offset = v == kLaunchForward       ? kSetForward
                            : v == kLaunchForwardHigh ? kSetForwardHigh
                            : side                    ? kSetSide
                                                      : kSetOther;
    const LaunchSet set = ReadSet(*player, offset);
    // With factor 1.5, low 200 and high 600, a speed of 300 launches at 450 and one of 500 is cut
    // from 750 to 600. Low must not exceed high, as std::clamp requires.
    const float along = std::clamp(e * set.factor, set.low, set.high);
    launch.z = std::clamp(p.z * set.upFactor, set.upLow, set.upHigh);
    (side ? launch.x : launch.y) = along;
    // Mirrored after the clamp, so the set's limits bound the size of the side speed: 450 becomes
    // -450.
    if (v == kLaunchSideMirrored) launch.x = -launch.x;
  }
  // An enumerated value outside 830 to 835 arrives here with a zero launch, which replaces the
  // stored velocity; the heading is taken all the same.
  player->launchVelocity = launch;
  player->launchHeading = ctx->owner->rotation.z;
}

void Grapple_FaceVelocity(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  const GrappleActivityState* state = GetGrappleState(ctx);
  if (player == nullptr || state == nullptr) return;
  const float h = HeadingOf({state->velocity.x, state->velocity.y, 0.0f, 0.0f});
  const Euler& r = ctx->owner->rotation;
  // The turn is relative, so her present angles are subtracted: pitch and roll end at zero and yaw
  // at h.
  player->RotateBy({-r.x, -r.y, h - r.z, kEulerOrderDefault}, kGrappleTurnSource);
}

bool Grapple_IsAnchorAbove(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const GrappleLinks g = FindGrapple(ctx);
  const bool above =
      g.rope != nullptr && g.attached != nullptr && g.rope->anchorPoint.z > Grapple::OwnerBodyPoint(*ctx->owner).z;
  return GrappleBoolTest(cond, above);
}

}  // namespace zyn
