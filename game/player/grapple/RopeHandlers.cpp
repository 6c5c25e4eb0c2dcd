/*
 * Carries the grapple rope's motion into the player and answers the conditions that choose her
 * next move on it. The velocity update stores the rope's velocity in her grapple state and drives
 * her body with it, and the detach later launches her from that stored value. The orientation
 * handlers follow the chosen wall slot's direction and wind up the swing value as it turns, while
 * the release exit tears down the joint and body. The conditions measure anchor, lead point,
 * angle, length and tilt; the lead point test also writes the lead direction that the rope angle
 * test reads.
 */
#include "game/player/grapple/RopeHandlers.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimSteering.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/world/markup/Markup.h"
#include "game/components/families/gear/GearGrapple.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/physics/families/ropes/GrappleRope.h"
#include "game/physics/multibody/MultibodySystem.h"
#include "game/player/Player.h"
#include "game/player/PlayerFamily.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/grapple/GrappleActivityState.h"
#include "game/player/grapple/GrappleLimits.h"
#include "game/player/grapple/GrappleLinks.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "game/player/handlers/markup/SharedTraversal.h"
#include "game/player/services/input/PlayerControlState.h"
#include "game/player/services/world/PlayerRopeHooks.h"
#include "game/player/services/input/StateControlOwner.h"
#include "game/player/statecontrol/StateControl.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace rope_handlers {

// Her query that answers her grapple item.
constexpr uint32_t kQueryGrappleItem = 385;
// A component this near zero counts as none.
constexpr float kNearZero = 1.0f / 16384.0f;
// The control whose active bit keeps her give-up flag, and her controllers' truth values that
// hold the grapple velocity back.
constexpr int32_t kControlGiveUp = 216;
constexpr int16_t kEntryHoldVelocity = 371, kEntryHoldVelocityToo = 568;
// Entry 138's truth values: the rope turns her while the layer blends; while it does not.
constexpr int16_t kEntryTurnWhileBlending = 328, kEntryTurnWhileSettled = 329;
constexpr uint32_t kFirstLayer = 0;
constexpr float kEaseShare = 0.25f;
constexpr float kMinTurn = 0.1f;
constexpr float kSwingStep = 56.88889f, kSwingFloor = 341.33334f;
// The rope release: the message its anchor hears, with its data; the link's two values.
constexpr EventId kAnchorReleased = 0xdbc7a0b8u;
constexpr uintptr_t kAnchorReleasedData = 1;
constexpr int32_t kLinkFirst = -1, kLinkSecond = 1;
constexpr float kNormalSpeed = 1.0f;
// Condition 293: how far ahead of her the lead point lies.
constexpr float kLeadDistance = 100.0f;
// Condition 296: the reach beyond length limit 1, the climb offset's tuning and margin, and how
// long after the rope's last change the reach check may run.
constexpr float kHighReach = 120.0f, kClimbMargin = 5.0f;
constexpr uint32_t kTuningClimbOffset = 2592;
constexpr uint32_t kReachHoldOffMs = 500;
constexpr uint32_t kHighBit = 1, kReachBit = 2;
// The bone whose world position is hers in the anchor conditions.
constexpr int32_t kBodyBone = 1;
// Condition 311: the kind that compares with the angle limits, its tests, and the default of
// limit 2.
constexpr uint32_t kAngleLimitKind = 30;
constexpr int16_t kTestAngleLimit1 = 836, kTestAngleLimit2 = 837;
constexpr float kDefaultAngleLimit2 = 90.0f;
// Condition 527: the swing limits and tilt angles (tuning byte offsets) and the anchor's object
// flag that lets a fast swing pass.
constexpr uint32_t kTuningSwingHorizontal = 4500, kTuningSwingVertical = 4504, kTuningSwingAngular = 4520;
constexpr uint32_t kTuningTiltFirst = 4516, kTuningTiltSecond = 4508, kTuningTiltThird = 4512;
constexpr uint32_t kAnchorTakesFastSwing = 0x40000000;

// The bound itself does not count as near zero, and w is ignored.
bool NearZero(const Vector3& v) {
  return std::fabs(v.x) < kNearZero && std::fabs(v.y) < kNearZero && std::fabs(v.z) < kNearZero;
}

float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vector3 Cross(const Vector3& a, const Vector3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}

float Length(const Vector3& v) { return std::sqrt(Dot(v, v)); }

/// A cached value: measured once per evaluation tick.
template <class Measure>
uint32_t Cached(StateControl* ctx, StateControlConditionCache* cache, Measure measure) {
  // The measure runs just when the cache is stale, so anything it writes besides its result
  // happens on that run alone. Callers cache the raw measurement and apply the condition's
  // selector and negation afterwards.
  if (!StateControl::CacheValid(ctx, cache)) StateControl::FillCache(ctx, cache, measure());
  return cache->value;
}

/// The rope direction entry 138 follows: the chosen target slot's direction, negated, while
/// the slot is valid; zero otherwise or without the grapple attached.
Vector3 RopeDirection(StateControl* ctx) {
  // The zero vector doubles as "no direction": Rope_Orient_Enter and Rope_Orient_Update both
  // return early on it.
  const GrappleLinks g = FindGrapple(ctx);
  if (g.item == nullptr || g.attached == nullptr) return {};
  const GrappleTargetSlot* slot = GetGrappleTargetSlot(ctx);
  return slot != nullptr && slot->valid != 0 ? activity::Negate(slot->direction) : Vector3{};
}

bool FirstLayerBlending(const StateControl* ctx) {
  StateAnimLayer* layer = ctx->owner != nullptr ? GetStateControlOwner().Layer(*ctx->owner, kFirstLayer) : nullptr;
  // An owner without the layer counts as settled, not as blending.
  return layer != nullptr && layer->IsBlending();
}

/// Entry 138's Enter step.
void OrientEnter(StateControl* ctx, GrappleActivityState& state, Player& player, const Vector3& r) {
  const bool turn = activity::ReadBool(ctx, kEntryTurnWhileBlending, true);
  activity::ReadBool(ctx, kEntryTurnWhileSettled, true);
  if (turn || !FirstLayerBlending(ctx)) {
    // Taking the current heading as the reference makes the next turn measured in
    // Rope_Orient_Update start from zero.
    state.ropeHeading = HeadingOf(r);
  } else {
    player.facing.SetModeWord(0);
  }
}

/// The axis of the body's rotation that lines up best with `up`, turned to point along it.
Vector3 BestAxis(const Quaternion& orientation, const Vector3& up) {
  const Vector3 axes[3] = {QuaternionRotate(orientation, {1, 0, 0, 0}), QuaternionRotate(orientation, {0, 1, 0, 0}),
                           QuaternionRotate(orientation, {0, 0, 1, 0})};
  Vector3 best = axes[0];
  float bestDot = Dot(axes[0], up);
  for (const Vector3& axis : axes) {
    const float d = Dot(axis, up);
    // Sizes are compared so that an axis pointing down can win. Dots of 0.1, -0.98 and 0.17 choose
    // the second axis, which is then negated to give 0.98; a body lying upside down therefore
    // reads as upright. On a tie the earlier axis stays.
    if (std::fabs(d) > std::fabs(bestDot)) {
      best = axis;
      bestDot = d;
    }
  }
  return bestDot < 0.0f ? activity::Negate(best) : best;
}

float SinDegrees(float degrees) { return Sin(degrees * kRadiansPerDegree); }

}  // namespace rope_handlers

namespace rh = rope_handlers;

// Height plays no part, and the limit itself passes: offsets of 30 and 40 make 50, within reach
// however high the anchor is.
bool Player::CheckRopeReach(const Vector3& point, const Vector3& anchor) {
  const float dx = anchor.x - point.x, dy = anchor.y - point.y;
  return std::sqrt(dx * dx + dy * dy) <= rh::kHighReach;
}

// A missing grapple, rope or anchor body answers false.
bool Grapple_CheckAnchorReach(Instance& player) {
  const GrappleLinks g = FindGrappleOf(&player);
  const PhysicsBody* anchor = g.item != nullptr && g.rope != nullptr ? g.rope->GetAnchorBody() : nullptr;
  return anchor != nullptr && Player::CheckRopeReach(Grapple::OwnerBodyPoint(player), anchor->position);
}

namespace Grapple {

Vector3 OwnerBodyPoint(const Instance& owner) {
  const TransformComponent* transform = TransformComponent::Of(&owner);
  // Bone 1 can be read only when the instance has at least two matrices; otherwise the instance's
  // own position stands in. Row 3 of the bone matrix holds its translation.
  if (transform == nullptr || transform->current == nullptr ||
      transform->matrixCount <= static_cast<uint32_t>(rh::kBodyBone))
    return owner.position;
  const Matrix& m = transform->GetBoneMatrix(rh::kBodyBone);
  return {m.m[3][0], m.m[3][1], m.m[3][2], 0.0f};
}

// The rope's user body comes first, then her own world velocity, then the fallback. A user body at
// rest therefore gives zero, not the fallback, which applies just when there is no user body to
// ask and she stands still.
void GetRopeVelocity(Instance* owner, Vector3* out) {
  *out = {};
  const Player* player = Player::Of(owner);
  if (player == nullptr) return;
  const GrappleRope* rope = nullptr;
  // The query answers are addresses carried as integers: her instance names the item, and the item
  // names its rope. A zero at either step leaves the rope null.
  if (auto* item = reinterpret_cast<Instance*>(Instance::Query(owner, rh::kQueryGrappleItem)))
    rope = reinterpret_cast<const GrappleRope*>(Instance::Query(item, kGrappleQueryRope));
  if (rope != nullptr && rope->userBody != nullptr) {
    *out = rope->userBody->linearVelocity;
    out->w = 0.0f;
    return;
  }
  const Vector3 body = player->GetWorldVelocity();
  *out = rh::NearZero(body) ? player->grapple.fallbackVelocity : body;
}

}  // namespace Grapple

namespace Rope {

float SignedAngleXY(const Vector3& a, const Vector3& reference, const Vector3& b) {
  if (rh::NearZero(b)) return 0.0f;
  const float degrees = AngleBetweenVectors(a, b) * activity::kDegreesPerRadian;
  // The sign tells which side of the reference b lies on, not a direction of turn. An angle of 30
  // degrees comes back as -30 when b points along the reference's side or exactly across it, and
  // as 30 otherwise.
  return rh::Dot(b, reference) >= 0.0f ? -degrees : degrees;
}

}  // namespace Rope

// Uses the velocity last stored in the state and does not ask the rope, so it works once the rope
// is no longer linked. The reset has to come first, since it zeroes the body velocity that the
// second call sets.
void Grapple_Detach(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  const GrappleActivityState* state = GetGrappleState(ctx);
  if (player == nullptr || state == nullptr) return;
  player->forceTable.SetGravityAndBodyVelocity(PlayerForceTable::kFrameWorld, kDefaultGravity, 0.0f, 0.0f, 0.0f,
                                               "Grapple Detach: Clear Old Physics values");
  const Vector3 v = {state->velocity.x, state->velocity.y, state->velocity.z, 0.0f};
  player->forceTable.SetBodyVelocity(v, PlayerForceTable::kFramePlayer, "Grapple Detach: Apply Detach Velocities");
}

void Grapple_Velocity_Update(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  GrappleActivityState* state = GetGrappleState(ctx);
  if (player == nullptr || state == nullptr || FindGrapple(ctx).item == nullptr) return;
  // This runs before the hold check below, so letting go of the control clears the give-up flag
  // even while her velocity is held back.
  const bool giveUpHeld = ReadControl(*ctx->owner, rh::kControlGiveUp).IsDown();
  if ((state->flags & GrappleActivityState::kGiveUp) != 0 && !giveUpHeld)
    state->flags &= ~GrappleActivityState::kGiveUp;
  bool hold = false, holdToo = false;
  player->GetStateControlBool(rh::kEntryHoldVelocity, &hold, Player::kMergedController);
  player->GetStateControlBool(rh::kEntryHoldVelocityToo, &holdToo, Player::kMergedController);
  // Holding freezes both the stored and the previous velocity and sends nothing to the force
  // table, so a detach during a hold uses the value from before it.
  if (hold || holdToo) return;
  // Must precede the next call, which overwrites velocity in place.
  state->previousVelocity = state->velocity;
  Grapple::GetRopeVelocity(ctx->owner, &state->velocity);
  player->forceTable.SetBodyVelocity(state->velocity, PlayerForceTable::kFrameWorld, "Grapple velocity");
}

void Rope_Orient_Enter(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  GrappleActivityState* state = GetGrappleState(ctx);
  const Vector3 r = rh::RopeDirection(ctx);
  if (player == nullptr || state == nullptr || rh::NearZero(r)) return;
  rh::OrientEnter(ctx, *state, *player, r);
}

void Rope_Orient_Update(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  GrappleActivityState* state = GetGrappleState(ctx);
  const Vector3 r = rh::RopeDirection(ctx);
  if (player == nullptr || state == nullptr || rh::NearZero(r)) return;
  const bool blending = rh::FirstLayerBlending(ctx);
  const bool turnBlending = activity::ReadBool(ctx, rh::kEntryTurnWhileBlending, true);
  const bool turnSettled = activity::ReadBool(ctx, rh::kEntryTurnWhileSettled, true);
  // Each entry enables one phase of the layer. With the blending entry true and the settled one
  // false, the handler works just while the layer blends; with both false it does nothing.
  if ((!turnBlending && blending) || (!turnSettled && !blending)) return;
  PlayerGrappleRecord& rope = player->grapple;
  // With the blending entry false, the check above has let through just a settled layer. A spin
  // already under way then only has its reference heading refreshed, so easing in this mode needs
  // a spin of zero, and the winding below needs the blending entry true.
  if (!turnBlending && rope.ropeSpinAngle != 0.0f) {
    rh::OrientEnter(ctx, *state, *player, r);
    return;
  }
  // Ease the stored direction toward the rope's and steer the animation along it.
  const float h = HeadingOf(r);
  // A frame step of 1 moves a quarter of the way. A step of 4 or more is held to 1, which lands on
  // the goal and does not overshoot it.
  const float t = std::clamp(activity::FrameStep() * rh::kEaseShare, 0.0f, 1.0f);
  const Vector3 toward = activity::NormalOrZero(DirectionFromHeading(h));
  // A straight blend of two vectors that is not normalised again, so the stored direction grows
  // shorter than a unit while it crosses a wide turn.
  state->ropeDirection = activity::AddScaled(activity::Scale(state->ropeDirection, 1.0f - t), toward, t);
  state->ropeDirection.w = 0.0f;
  AnimSteeringDirection() = player->forceTable.ToPlayerFrame(state->ropeDirection);
  // A turn of the rope about its anchor winds the swing up; turns too small or too large
  // (d is taken as wrapped, across the pi seam too) leave it.
  const float d = WrapAnglePi(h - state->ropeHeading);
  const float spin = rope.ropeSpinAngle;
  // The swing value is scaled by d / spin below, so a zero spin has to leave before that division.
  if (d == 0.0f || spin == 0.0f) return;
  const float size = std::fabs(d);
  // A rejected turn leaves ropeHeading as it was, so small turns add up: two of 0.06 the same way
  // make 0.12 on the second frame, which passes. A turn of a quarter circle or more is ignored
  // until the heading comes back within range of the stored one.
  if (!(size > rh::kMinTurn && size < kHalfPi)) return;
  const float swing = rope.ropeSwingValue;
  const float ceiling = std::max(swing + rh::kSwingStep, rh::kSwingFloor);
  // The swing grows in proportion to the spin. From swing 400 and spin 2, a turn of 0.5 asks for
  // 500 but is held to the ceiling of about 456.89; from swing 100 it gives 125, under the ceiling
  // of about 341.33. A turn against the spin lowers the value, down to zero at the least. The old
  // spin is needed here, so it is updated afterwards.
  rope.ropeSwingValue = std::clamp(swing + d * (swing / spin), 0.0f, ceiling);
  rope.ropeSpinAngle = spin + d;
  state->ropeHeading = h;
}

void Rope_Release_Exit(StateControl* ctx) {
  GrappleActivityState* state = GetGrappleState(ctx);
  if (state != nullptr) {
    PhysicsWorld* world = GetMultibodyClient().World();
    // The joint goes before the body it holds. Both pointers are cleared even without a world, so
    // a second exit finds nothing left to free.
    if (world != nullptr && state->ropeConstraint != nullptr) world->FreeJoint(state->ropeConstraint);
    if (world != nullptr && state->ropeBody != nullptr) world->RemoveBody(state->ropeBody);
    state->ropeConstraint = nullptr;
    state->ropeBody = nullptr;
    state->ropeActive = 0;
    // The handle may name an anchor that has since gone; the message and the link notice are then
    // skipped, but the handle is still cleared.
    if (Instance* anchor = GetInstance(state->ropeAnchor)) {
      if (EventManager* events = GetEventManager())
        events->SendMessage(anchor, rh::kAnchorReleased, rh::kAnchorReleasedData);
      GetPlayerRopeHooks().NotifyAnchorLink(*anchor, rh::kLinkFirst, rh::kLinkSecond);
    }
    state->ropeAnchor = {0, 0};
  }
  StateAnimLayer* layer = ctx->owner != nullptr ? GetStateControlOwner().Layer(*ctx->owner, rh::kFirstLayer) : nullptr;
  // Undoes the playback speed that the swing's rope blend sets on this layer. It happens even when
  // there is no grapple state.
  if (layer != nullptr) layer->SetChannelSpeed(rh::kNormalSpeed);
}

bool Grapple_IsAnchorShortOfLeadPoint(StateControl* ctx, StateControlConditionCache* cache,
                                      const StateControlCondition* cond) {
  const bool holds = rh::Cached(ctx, cache, [ctx]() -> uint32_t {
                       const GrappleLinks g = FindGrapple(ctx);
                       Player* player = activity::PlayerOf(ctx);
                       GrappleActivityState* state = GetGrappleState(ctx);
                       if (g.rope == nullptr || player == nullptr || state == nullptr) return 0;
                       const PlayerGrappleRecord& swing = player->grapple;
                       // A markup without a named owner counts as live; one whose named owner is
                       // gone does not, and its pointer is then not followed.
                       const bool ownerLive = (!swing.swingOwner.IsSet()) ||
                                              GetInstance(swing.swingOwner) != nullptr;
                       if (swing.swingMarkup == nullptr || !ownerLive) return 0;
                       // The parameter is cut to a whole index, so 2.7 reads the normal at 2.
                       Vector3 d = swing.swingMarkup->GetNormal(static_cast<int32_t>(swing.swingParameter));
                       d.z = 0.0f;
                       d = activity::NormalOrZero(d);
                       const Vector3 lead = activity::AddScaled(ctx->owner->position, d, rh::kLeadDistance);
                       Vector3 w = activity::Sub(g.rope->anchorPoint, lead);
                       w.z = 0.0f;
                       w = activity::NormalOrZero(w);
                       // True when the anchor lies behind the lead point, seen along d. With her
                       // at 0 and d along x, the lead point is at 100: an anchor at 60 holds, one
                       // at 130 does not. An anchor straight above the lead point gives a zero w
                       // and does not hold.
                       if (rh::Dot(d, w) >= 0.0f) return 0;
                       // Written only when the condition holds, so an earlier lead stays in place
                       // after a failure. Grapple_CompareRopeAngle measures against this
                       // direction.
                       state->lead = {1, player->attachPoint, d};
                       return 1;
                     }) != 0;
  return GrappleBoolTest(cond, holds);
}

bool Grapple_IsAnchorHighAbove(StateControl* ctx, StateControlConditionCache* cache,
                               const StateControlCondition* cond) {
  const uint32_t bits = rh::Cached(ctx, cache, [ctx]() -> uint32_t {
    const GrappleLinks g = FindGrapple(ctx);
    const Player* player = activity::PlayerOf(ctx);
    if (g.rope == nullptr || player == nullptr) return 0;
    const Vector3& anchor = g.rope->anchorPoint;
    const Instance& owner = *ctx->owner;
    const float m = Grapple::GetLengthLimit1(g.item, g.attached) + rh::kHighReach;
    const Vector3 w = Grapple::OwnerBodyPoint(owner);
    // With a length limit 1 of 200, her body point must lie more than 320 below the anchor.
    if (!(w.z < anchor.z - m)) return 0;
    const float q = rh::Length(activity::Sub(w, anchor));
    const float t = w.z - owner.position.z;
    const float climbOffset = activity::TuningFloat(*player, rh::kTuningClimbOffset);
    const float o = anchor.z - (owner.position.z + climbOffset + rh::kClimbMargin);
    // Compares the climb's height with the rope's straight length, less what she can reach above
    // her body point. With t = 50 and q = 400, o must exceed 330. Sideways distance lengthens q
    // but not o, so a long slanting rope fails where a steep one passes.
    if (!(o > q - (rh::kHighReach - t))) return 0;
    uint32_t result = rh::kHighBit;
    // The rope must have gone unchanged for more than half a second before the horizontal reach
    // counts.
    const bool settled = GetShellNeighbour().GameClockMs() - g.rope->changeMs > rh::kReachHoldOffMs;
    if (settled && Player::CheckRopeReach(w, anchor))
      result |= rh::kReachBit;
    return result;
  });
  const int16_t test = cond->Selector();
  const bool high = (bits & rh::kHighBit) != 0;
  // Selector 1 asks for the high bit and 0 for its absence; any other value asks for the reach
  // bit. That bit is set only together with the high bit, so a reach answer also means the anchor
  // is high above.
  const bool answer = test == 1 ? high : test == 0 ? !high : (bits & rh::kReachBit) != 0;
  return cond->Negate(answer);
}

bool Grapple_CompareRopeAngle(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  const auto value = static_cast<int32_t>(rh::Cached(ctx, cache, [ctx]() -> uint32_t {
    const GrappleLinks g = FindGrapple(ctx);
    const GrappleActivityState* state = GetGrappleState(ctx);
    if (g.rope == nullptr || state == nullptr) return 0;
    const Vector3 rope = activity::Sub(g.rope->anchorPoint, ctx->owner->position);
    const Vector3 lead = state->lead.flag != 0 ? state->lead.direction : Vector3{};
    // The fraction is dropped, so 44.9 degrees counts as 44 and does not meet a limit of 44.5.
    // Without a lead the direction is zero and so is the angle.
    const auto degrees = static_cast<int32_t>(Rope::SignedAngleXY(rope, rope, lead));
    // The sign is removed before caching, so both comparisons below work on a value of zero or
    // more.
    return static_cast<uint32_t>(degrees < 0 ? -degrees : degrees);
  }));
  if (cond->operandKind != rh::kAngleLimitKind)
    return StateControl::CompareInt(ctx, cache, cond, value, StateControl::kCompareAtLeast);
  const GrappleLinks g = FindGrapple(ctx);
  // A selector that names neither limit leaves this at zero, which any measured angle meets.
  float limit = 0.0f;
  if (cond->Selector() == rh::kTestAngleLimit1) {
    limit = Grapple::GetAngleLimit1(g.item, g.attached);
  } else if (cond->Selector() == rh::kTestAngleLimit2) {
    limit = Grapple::GetAngleLimit2(g.item, g.attached);
    // A zero limit 2 means none was given and becomes 90 degrees; limit 1 has no such default, so
    // a zero there is met at once.
    if (limit == 0.0f) limit = rh::kDefaultAngleLimit2;
  }
  return cond->Negate(limit <= static_cast<float>(value));
}

bool Grapple_IsWithinLengthLimit1(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const GrappleLinks g = FindGrapple(ctx);
  // A rope exactly as long as the limit passes, here and in the test against limit 2. No rope
  // answers false in both, before the condition's own test is applied.
  const bool within = g.rope != nullptr && Grapple::GetLengthLimit1(g.item, g.attached) >= g.rope->totalLength;
  return GrappleBoolTest(cond, within);
}

bool Grapple_IsBeyondLengthLimit2(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const GrappleLinks g = FindGrapple(ctx);
  const bool beyond = g.rope != nullptr && Grapple::GetLengthLimit2(g.item, g.attached) <= g.rope->totalLength;
  return GrappleBoolTest(cond, beyond);
}

bool Rope_IsSwingBeyondLimits(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const GrappleActivityState* state = GetGrappleState(ctx);
  const Player* player = activity::PlayerOf(ctx);
  if (state == nullptr || player == nullptr) return false;
  // An anchor that is gone gives the swing nothing to be measured against: the condition does
  // not hold, whatever its test.
  const bool anchorNamed = state->ropeAnchor.IsSet();
  const Instance* anchor = GetInstance(state->ropeAnchor);
  // Returns before the selector and Negate, so the inverted forms of the condition do not hold
  // either. An anchor that was never named goes on instead, with beyond left false.
  if (anchorNamed && anchor == nullptr) return false;
  bool beyond = false;
  if (const PhysicsBody* b = state->ropeBody; b != nullptr && anchor != nullptr) {
    Vector3 p, v;
    b->LocalToWorldPoint(&p, state->ropeLocalAttach);
    // Measured at the attach point, so the body's spin adds to its speed there.
    b->GetPointVelocity(&v, p);
    // Vertical speed is compared with its sign: rising can exceed the limit, while falling does
    // not trip it.
    const bool fast = std::sqrt(v.x * v.x + v.y * v.y) > activity::TuningFloat(*player, rh::kTuningSwingHorizontal) ||
                      v.z > activity::TuningFloat(*player, rh::kTuningSwingVertical) ||
                      rh::Length(b->angularVelocity) > activity::TuningFloat(*player, rh::kTuningSwingAngular);
    if (fast) {
      // An anchor carrying the flag accepts a fast swing outright, and the tilt tests are not made
      // for it.
      beyond = anchor->objectData == nullptr || (anchor->objectData->flagWord & rh::kAnchorTakesFastSwing) == 0;
    } else {
      // The body's axis nearest the anchor's up: its whole tilt against the first angle, then
      // its tilt toward the anchor's forward against the second and away against the third.
      Matrix frame;
      frame.FromEuler(anchor->rotation);
      const Vector3 up = {frame.m[2][0], frame.m[2][1], frame.m[2][2], 0.0f};
      const Vector3 forward = {-frame.m[1][0], -frame.m[1][1], -frame.m[1][2], 0.0f};
      const Vector3 axis = rh::BestAxis(b->orientation, up);
      // Both vectors are units, so the cross product's length is the sine of the angle between
      // them, and limits are compared as sines. A tilt of 30 degrees gives 0.5, beyond a limit of
      // 25 (0.42). The nearest axis is at most about 54.7 degrees from up, so the sine keeps
      // rising with the tilt over the whole range.
      const float tilt = rh::Length(rh::Cross(axis, up));
      const float lean = rh::Dot(axis, forward);
      beyond = tilt > rh::SinDegrees(activity::TuningFloat(*player, rh::kTuningTiltFirst)) ||
               (lean >= 0.0f ? lean > rh::SinDegrees(activity::TuningFloat(*player, rh::kTuningTiltSecond))
                             : -lean > rh::SinDegrees(activity::TuningFloat(*player, rh::kTuningTiltThird)));
    }
  }
  // Selector 0 asks whether the swing is within its limits, and Negate may then invert that answer
  // once more.
  return cond->Negate(cond->Selector() == 0 ? !beyond : beyond);
}

}  // namespace zyn
