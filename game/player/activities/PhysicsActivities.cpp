/*
 * Computes the player's jumps, falls, collision pushes, landing impulses and depth in water, and
 * hands the results to her force table, motion sources, animation layer or position. The grab link
 * ties the jump handlers together: targeted jumps and the fall handlers write its jump velocity,
 * and a take-off of kind 1 launches with it, so the writer has to run first. World z points up and
 * gravity is negative. Limits and optional behaviour come from the current state's entries,
 * several with character tuning as the fallback.
 */
#include "game/player/activities/PhysicsActivities.h"

#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Matrix.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/markup/PlayerJumpSearch.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/activities/movement/JumpTuning.h"
#include "game/player/activities/movement/PlayerFall.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/player/services/PlayerAnimRootMotion.h"
#include "game/player/services/input/PlayerControlState.h"
#include "game/player/services/world/PlayerGroundProbes.h"
#include "game/player/services/world/PlayerLocomotionWorld.h"
#include "game/player/services/world/PlayerPhysicsWorld.h"
#include "game/player/services/input/StateControlOwner.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/statecontrol/StateControlRunCounters.h"
#include "game/player/traversal/search/TraversalSearch.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace physics_activities {

using namespace activity;

constexpr uint32_t kWorldFrame = PlayerForceTable::kFrameWorld;
constexpr uint32_t kOwnFrame = PlayerForceTable::kFramePlayer;
constexpr uint32_t kGravity = PlayerForceTable::kGravitySlot;

constexpr int16_t kEntryRefreshTarget = 120;
constexpr int16_t kEntryResetFall = 243;
constexpr int16_t kEntryFallFactor = 539;
constexpr int16_t kEntryWaterSpeed = 540;
constexpr int16_t kEntryWaterDepth = 553;
constexpr int16_t kEntryPushWithCarried = 542;
constexpr int16_t kEntryTravelExtension = 218;
/// A state whose animation record plays an animation of her table.
constexpr uint16_t kPlaysAnimation = 1;
/// Displacements this small in every axis have no direction to extend along.
constexpr float kNoTravel = 1.0f / 16384.0f;
constexpr uint32_t kFirstLayer = 0;
/// A motion target reached at the end of the layer's current animation.
constexpr float kAtAnimationEnd = -1.0f;
constexpr int16_t kEntryHitHorizontalLimit = 573;
constexpr int16_t kEntryHitVerticalLimit = 574;

constexpr int32_t kJumpButton = 215;
constexpr int32_t kCollideTraversalType = 39;
/// A target higher than this above her is aimed at directly, a lower one halfway.
constexpr float kDirectAimRise = 50.0f;
/// The sink's target without a depth: far below her.
constexpr float kSinkWithoutDepth = 10000.0f;
constexpr float kQuarterTurn = 1.5707964f;
constexpr float kHalfTurn = 3.14159265f;

// Character tuning offsets.
constexpr uint32_t kTuningWaterSpeed = 816;
constexpr uint32_t kTuningSinkingLimit = 820;
constexpr uint32_t kTuningGroundElement = 1804;  // i16
constexpr uint32_t kTuningLandingPushScale = 4608;
constexpr uint32_t kTuningLandingPushStrength = 4612;

// Take-off kinds.
enum TakeOff : int32_t {
  // Values without a case, such as 0 or 6, take the default in TakeOffVelocity: the launch turned
  // to the predicted heading. Kinds 3 and 8 give the same velocity.
  kFromLinkVelocity = 1,
  kFromMotionSource = 2,
  kBodyVelocity = 3,
  kAddBodyVelocity = 4,
  kAddFlatBodyVelocity = 5,
  kAlongMarkup = 7,
  kBodyVelocityToo = 8,
};
constexpr uint32_t kTakeOffSource = 4;

Vector3 Plus(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, 0.0f}; }

// True only for an explicit false. A missing entry or one of another type does not count, so the
// behaviour it guards stays on by default.
bool HoldsBoolFalse(const StateControl* ctx, int16_t id) {
  const StateControlValue* v = ctx->Entry(id).value;
  return v != nullptr && v->type == StateControlValue::kBool && (v->payload & 0xFF) == 0;
}

// A number (not a truth value) in the entry.
bool HoldsNumber(const StateControl* ctx, int16_t id, float* out) {
  const StateControlValue* v = ctx->Entry(id).value;
  if (v == nullptr) return false;
  switch (v->type) {
    case StateControlValue::kFloat:
    case StateControlValue::kFloatAlt:
    case StateControlValue::kInt:
    case StateControlValue::kIntAlt: *out = StateControlValue::ToFloat(v, ctx); return true;
    default: return false;
  }
}

void RefreshTarget(StateControl* ctx) { GetPlayerJumpSearch().RefreshTarget(*ctx->owner); }

// The launch along her markup (the target's, else the one she holds) at her place on it: rows
// right, along (rising) and up of that segment.
Vector3 AlongMarkup(const Player& player, const Vector3& launch) {
  const Markup* m = TargetMarkup(player);
  if (m == nullptr) m = player.markup;
  Vector3 a, b;
  // The whole part of attachParameter picks the segment: 3.7 means segment 3. Without a markup or
  // that segment the launch is returned unturned.
  if (m == nullptr || !m->GetSegment(static_cast<int32_t>(player.attachParameter), &a, &b)) return launch;
  Vector3 s = NormalOrZero(Sub(b, a));
  // A segment that points down is reversed, so a positive launch.y climbs whichever way the markup
  // runs.
  if (s.z < 0.0f) s = Negate(s);
  const Vector3 r = Cross(s, Vector3{0.0f, 0.0f, 1.0f, 0.0f});
  // For a level segment along +y, r is +x and u is +z, so a launch of (1, 5, 2) stays (1, 5, 2).
  // On a vertical segment r and u are zero and only the launch.y part remains.
  const Vector3 u = Cross(r, s);
  return {launch.x * r.x + launch.y * s.x + launch.z * u.x, launch.x * r.y + launch.y * s.y + launch.z * u.y,
          launch.x * r.z + launch.y * s.z + launch.z * u.z, 0.0f};
}

Vector3 TakeOffVelocity(Player& player, const JumpTuning& j, const Vector3& rotated) {
  const PlayerForceTable& table = player.forceTable;
  const Vector3 body = Scale(table.GetBodyVelocity(kWorldFrame), player.momentumScale);
  switch (j.takeOffKind) {
    case kFromLinkVelocity: return table.ToWorld(player.locomotion.grabLink.jumpVelocity);
    case kFromMotionSource: {
      const float step = FrameStep();
      // Dividing by the frame step turns a displacement into a velocity: 0.2 over a step of 0.5
      // gives 0.4. A step of 0 uses a factor of 1 to avoid the division.
      return Scale(player.GetSourceVector(kTakeOffSource), step > 0.0f ? 1.0f / step : 1.0f);
    }
    case kBodyVelocity:
    case kBodyVelocityToo: return body;
    case kAddBodyVelocity: return Plus(rotated, body);
    // Her vertical speed is left out, so a fall or rise before the take-off does not change the
    // jump's height.
    case kAddFlatBodyVelocity: return Plus(rotated, Vector3{body.x, body.y, 0.0f, 0.0f});
    // launchY is negated because AlongMarkup takes positive y as climbing.
    case kAlongMarkup: return AlongMarkup(player, {j.launchX, -j.launchY, j.launchZ, 0.0f});
    default: return rotated;
  }
}

// The fall velocity in her frame, forward-positive, into the grab link.
void StoreFallVelocity(StateControl* ctx, Player& player) {
  const Vector3 proxy = GetPlayerPhysicsWorld().ProxyVelocity(*ctx->owner);
  Vector3 v = player.forceTable.ToPlayerFrame(Scale(proxy, ReadFloat(ctx, kEntryFallFactor, 1.0f)));
  v.y = -v.y;
  player.locomotion.grabLink.jumpVelocity = v;
}

// Her water surface (false when unknown) and the wave offset at her.
bool WaterLevel(StateControl* ctx, const Player& player, float* surface, float* wave) {
  *surface = player.locomotion.waterSurface;
  // This returns before wave is written, so callers may use the two values only after true. A
  // failed wave lookup counts as flat water.
  if (*surface == PlayerLocomotion::kNoWaterSurface) return false;
  *wave = 0.0f;
  if (!GetPlayerLocomotionWorld().WaterWaveOffset(*ctx->owner, wave)) *wave = 0.0f;
  return true;
}

float WaterSpeed(StateControl* ctx, const Player& player) {
  // Only the size of the speed counts; the callers choose the direction.
  return std::fabs(ReadFloat(ctx, kEntryWaterSpeed, TuningFloat(player, kTuningWaterSpeed)));
}

}  // namespace physics_activities

// Finds the velocity whose arc has its highest point exactly at to, for a negative g. With g =
// -10, a rise of 20 and a distance of 30, vz is sqrt(20 * 20) = 20, the climb lasts 2, and vh is
// 30 * 10 / 20 = 15. A point level with or below the start gives a zero velocity.
Vector3 PlayerPhysics::LaunchToPoint(const Vector3& from, const Vector3& to, float g) {
  using namespace physics_activities;
  const Vector3 d = Sub(to, from);
  Vector3 h = {d.x, d.y, 0.0f, 0.0f};
  const float length = h.LengthXY();
  if (length > 0.0f) h = Scale(h, 1.0f / length);
  if (!(d.z > 0.0f)) return {};
  const float vz = std::sqrt(d.z * (-2.0f * g));
  // Written as a negated comparison so that it also catches the NaN that the root gives for a
  // positive g.
  if (!(vz > 0.0f)) return {};  // no gravity to arc under: no launch reaches the top there
  const float vh = length * -g / vz;
  return {h.x * vh, h.y * vh, vz, 0.0f};
}

void PlayerPhysics::JumpToTarget(StateControl* ctx, float drop) {
  using namespace physics_activities;
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  const JumpTuning* j = JumpTuningOf(ctx);
  const InstanceHandle& handle = player->jumpTarget;
  Instance* target = handle.IsSet() ? FindInstance(handle.slotIndex, handle.uniqueId) : nullptr;
  if (j == nullptr || target == nullptr) return;
  const Vector3 a = ctx->owner->position;
  const float heading = HeadingOf(NormalOrZero(Sub(target->position, a)));
  const Vector3 p = {target->position.x, target->position.y, target->position.z + drop, 0.0f};
  const float rise = p.z - a.z;
  // Returning here leaves the link's earlier velocity and heading in place.
  if (rise <= 0.0f) return;
  // With a rise of 40 and a target 100 away, the arc peaks 20 up and 50 out. Above a rise of 50 it
  // peaks at the target point itself.
  const Vector3 aim = rise > kDirectAimRise ? p : Vector3{(a.x + p.x) * 0.5f, (a.y + p.y) * 0.5f, (a.z + p.z) * 0.5f, 0.0f};
  MarkupLink& link = player->locomotion.grabLink;
  link.jumpVelocity = player->forceTable.ToPlayerFrame(LaunchToPoint(a, aim, j->gravity));
  // JumpToTarget_Exit turns her to this heading when the state ends.
  link.heading = heading;
  ++GetStateControlRunCounters().jumpsTaken;
}

void JumpToTarget_Enter44(StateControl* ctx) { PlayerPhysics::JumpToTarget(ctx, kJumpTargetDrop44); }
void JumpToTarget_Enter45(StateControl* ctx) { PlayerPhysics::JumpToTarget(ctx, kJumpTargetDrop45); }

void Physics_ApplyJumpVelocity_Enter(StateControl* ctx) {
  using namespace physics_activities;
  Player* player = PlayerOf(ctx);
  const JumpTuning* j = JumpTuningOf(ctx);
  if (player == nullptr || j == nullptr || player->controlKind == Player::kControlRemote) return;
  Instance& owner = *ctx->owner;
  const int32_t device = GetPlayerControlState().InputDevice(owner);
  if (device >= 0) {
    // Dropped and then raised, so the flag passes through 0 even if it was already 1. A negative
    // device has no flag to set.
    GetPlayerPhysicsWorld().SetButtonFlag(device, kJumpButton, 0);
    GetPlayerPhysicsWorld().SetButtonFlag(device, kJumpButton, 1);
  }
  player->currentJump = *j;
  if (ReadBool(ctx, kEntryResetFall, false)) PlayerFall::ResetReference(ctx);
  PlayerForceTable& table = player->forceTable;
  table.ConvertBodyFrame(kWorldFrame);
  // The refresh comes before the heading prediction and the take-off, because a launch along
  // markup looks up her target again.
  if (!HoldsBoolFalse(ctx, kEntryRefreshTarget)) RefreshTarget(ctx);

  MarkupLink& link = player->locomotion.grabLink;
  const float heading = MarkupPrediction::PredictHeading(owner, &link, j->headingKind, 0.0f, 0.0f, 0.0f);
  link.predictedHeading = heading;
  const Vector3 rotated = LaunchAlongHeading(*j, heading);
  // This has to be computed before SetBodyVelocity, since several take-off kinds build on the
  // velocity she still has.
  const Vector3 v = TakeOffVelocity(*player, *j, rotated);

  table.SetBodyVelocity(v, kWorldFrame, "SC Activity Physics_ApplyJumpVelocity: Takeoff!");
  table.ClearSlot(kGravity, "SC Activity Physics_ApplyJumpVelocity: No Previous Gravity");
  // A launch from JumpToTarget was worked out with its tuning's gravity. It peaks at the point
  // aimed for only if this slot carries the same value.
  table.SetForce(kGravity, kWorldFrame, 0.0f, 0.0f, j->gravity,
                 "SC Activity Physics_ApplyJumpVelocity: Gravity from Jump Velocity Tuning", 1.0f);
  ++GetStateControlRunCounters().takeOffs;
}

void Physics_FallVelocity_Enter(StateControl* ctx) {
  using namespace physics_activities;
  if (Player* player = PlayerOf(ctx)) StoreFallVelocity(ctx, *player);
}

void Physics_SetFallVelocity_Exit(StateControl* ctx) {
  using namespace physics_activities;
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  StoreFallVelocity(ctx, *player);
  const Vector3& v = player->locomotion.grabLink.jumpVelocity;
  // StoreFallVelocity negated y for the link, so it is negated back before the force table takes
  // it in her frame.
  player->forceTable.SetBodyVelocity({v.x, -v.y, v.z, 0.0f}, kOwnFrame, "Physics_SetFallVelocity");
}

void Physics_ApplyCollideForce_PreEnter(StateControl* ctx) {
  using namespace physics_activities;
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  Instance& owner = *ctx->owner;
  Vector3 v = GetPlayerPhysicsWorld().LastHitVelocity(owner, player->data.F32(PlayerRecordField::kMass));
  const float c = ReadFloat(ctx, kEntryHitVerticalLimit, 0.0f);
  if (c > 0.0f && v.z > c) {
    // The speed taken off the vertical goes into the horizontal, keeping the length; a push
    // straight up has no horizontal to take it and is only capped.
    const float horizontal = v.LengthSquaredXY();
    if (horizontal > 0.0f) {
      // For a push of (3, 0, 5) and a limit of 4, r is (25 - 16) / 9 + 1 = 2. The horizontal speed
      // grows from 3 to about 4.24, and the squared length stays 18 + 16 = 34. It needs the
      // uncapped v.z, so the cap follows.
      const float r = std::fmax((v.z * v.z - c * c) / horizontal + 1.0f, 0.0f);
      v.x *= std::sqrt(r);
      v.y *= std::sqrt(r);
    }
    v.z = c;
  }
  const float m = ReadFloat(ctx, kEntryHitHorizontalLimit, 0.0f);
  const float h = v.LengthXY();
  // Applied after the vertical limit, so it also trims speed moved over from the vertical, and the
  // length is then no longer kept. A limit of 0, or a missing entry, turns either cap off.
  if (m > 0.0f && h > m) {
    v.x *= m / h;
    v.y *= m / h;
  }
  // A push with no horizontal part leaves her facing as it is.
  const Vector3 flat = {v.x, v.y, 0.0f, 0.0f};
  float heading = flat.IsNearZero() ? owner.rotation.z : HeadingOf(NormalOrZero(flat));
  // A push from the front makes her face against it instead of spinning round, so she never turns
  // more than a quarter turn. Facing 0 with a push heading of 3.0, she gets 3.0 + 3.14, wrapped to
  // about -0.14.
  if (std::fabs(WrapAnglePi(heading - owner.rotation.z)) > kQuarterTurn) heading = WrapAnglePi(heading + kHalfTurn);
  player->facing.FaceHeading(heading);
  player->forceTable.SetBodyVelocity(v, kWorldFrame, "SC Activity Physics_ApplyCollideForce: Hit Something");
  // Physics_LandingPush_Enter reads the carried velocity instead of the body velocity when entry
  // 542 is true.
  player->SetCarriedVelocity(v);
  RefreshTarget(ctx);
  MarkupLink& link = player->locomotion.grabLink;
  // Set after RefreshTarget, so the collision's type, tuning and heading are the last values
  // written here.
  link.traversalType = kCollideTraversalType;
  link.traversalTuning = GetPlayerJumpSearch().GetMarkupKindTuning(owner, kCollideTraversalType);
  link.heading = heading;
}

void Physics_LandingPush_Enter(StateControl* ctx) {
  using namespace physics_activities;
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  Instance& owner = *ctx->owner;
  PlayerProbeResult ground;
  if (!GetPlayerGroundProbes().RefreshElement(owner, TuningI16(*player, kTuningGroundElement), false, &ground)) return;
  const InstanceHandle& held = ground.hitInstance;
  Instance* support = held.IsSet() ? FindInstance(held.slotIndex, held.uniqueId) : nullptr;
  if (support == nullptr) return;
  // The strength divides the push: without one there is no push to scale.
  const float strength = TuningFloat(*player, kTuningLandingPushStrength);
  if (!(strength > 0.0f)) return;
  const Vector3 v = ReadBool(ctx, kEntryPushWithCarried, false) ? player->GetCarriedVelocity()
                                                                 : player->forceTable.GetBodyVelocity(kWorldFrame);
  Vector3 b = {};
  const RigidbodyComponent* rigid = FindRigidbodyComponent(support);
  // A support without a rigid body counts as standing still, as b stays zero.
  if (rigid != nullptr && rigid->body != nullptr) rigid->body->GetPointVelocity(&b, owner.position);
  const float down = v.z - b.z;
  // Only her speed towards the support pushes it. At -6 on a support moving at -2, down is -4; a
  // support that sinks as fast as she does gets no push.
  if (!(down < 0.0f)) return;
  const float weight = player->data.F32(PlayerRecordField::kMass);
  // With down at -4, a mass of 80, a scale of 2 and a strength of 4, the impulse is -4 * (80 * 2 /
  // 4) = -160. The strength also travels with the message.
  const Vector3 impulse = {0.0f, 0.0f, down * (weight * TuningFloat(*player, kTuningLandingPushScale) / strength), 0.0f};
  const InstanceHandle self = HandleOf(&owner);
  player->QueuePhysicsMessage(PhysicsMessage::Init(PhysicsMessage::kImpulse, held, self, self, impulse, strength));
}

void Anim_ExtendTravel_Enter(StateControl* ctx) {
  using namespace physics_activities;
  float extra = 0.0f;
  const StateControlState* state = ctx->currentState;
  if (!HoldsNumber(ctx, kEntryTravelExtension, &extra) || state == nullptr || state->animKind != kPlaysAnimation) return;
  Instance& owner = *ctx->owner;
  StateAnimLayer* layer = GetStateControlOwner().Layer(owner, kFirstLayer);
  if (layer == nullptr) return;
  Quaternion rootRotation;
  Vector3 travel;
  GetPlayerAnimRootMotion().RootMotion(owner, state->animArgument, &rootRotation, &travel);
  // The flip has to happen before the world transform, while x is still the animation's own
  // sideways axis.
  if (layer->Flag20()) travel.x = -travel.x;  // a mirrored animation
  Matrix world;
  owner.GetWorldMatrix(world);
  travel = TransformVector(travel, world);
  travel.w = 0.0f;
  if (std::fabs(travel.x) < kNoTravel && std::fabs(travel.y) < kNoTravel && std::fabs(travel.z) < kNoTravel) return;
  // The extra length follows the direction of travel: a travel of (0, 4, 0) with an extra of 2
  // moves the target 6 along y. A negative extra shortens the move.
  const Vector3 target = Plus(Plus(layer->MotionTargetPosition(), travel), Scale(NormalOrZero(travel), extra));
  layer->SetMotionTargetPosition(target, kAtAnimationEnd);
}

void Water_SinkToDepth_Update(StateControl* ctx) {
  using namespace physics_activities;
  Player* player = PlayerOf(ctx);
  float surface = 0.0f, wave = 0.0f;
  if (player == nullptr || !WaterLevel(ctx, *player, &surface, &wave)) return;
  Vector3& position = ctx->owner->position;
  float depth = 0.0f;
  const float target =
      HoldsNumber(ctx, kEntryWaterDepth, &depth) ? surface - std::fabs(depth) + wave : position.z - kSinkWithoutDepth;
  const float diff = target - position.z;
  if (diff >= 0.0f) return;  // sinking never raises her
  const float speed = -WaterSpeed(ctx, *player) * FrameStep();
  // Both values are negative here, so fmax takes the smaller move and she cannot overshoot. With
  // the target at 97.5 and her at 99, diff is -1.5: a speed of -2 moves her -1.5, and one of -0.5
  // moves her -0.5.
  position.z += std::fmax(speed, diff);
}

void Water_HoldDepth_Update(StateControl* ctx) {
  using namespace physics_activities;
  Player* player = PlayerOf(ctx);
  float surface = 0.0f, wave = 0.0f;
  if (player == nullptr || !player->locomotion.inWater || (player->hangOptions & Player::kNoWaterDepthHold) != 0 ||
      !WaterLevel(ctx, *player, &surface, &wave)) {
    return;
  }
  Instance& owner = *ctx->owner;
  float depth = 0.0f;
  // Depths are negative offsets from the surface here, whatever sign the entry has. Without an
  // entry the offset is 0, the surface itself.
  if (HoldsNumber(ctx, kEntryWaterDepth, &depth)) depth = -std::fabs(depth);
  float swimDepth = 0.0f;
  // The deeper offset wins: -5 replaces -3, while -2 does not.
  if (GetPlayerPhysicsWorld().SwimDepth(owner, &swimDepth) && swimDepth < depth) depth = swimDepth;
  const float diff = surface + depth + wave - owner.position.z;
  if (diff == 0.0f) return;
  const float frameStep = FrameStep();
  float step;
  if (diff > 0.0f) {
    // Rising is limited by the water speed and stops at the target. With a diff of 1.5, a speed of
    // 2 and a step of 0.5, she rises 1.0.
    step = std::fmin(WaterSpeed(ctx, *player) * frameStep, diff);
  } else {
    if (frameStep <= 0.0f) return;  // a stopped frame moves nothing
    step = std::fmax(diff, TuningFloat(*player, kTuningSinkingLimit) / frameStep);
  }
  const Vector3 move = {0.0f, 0.0f, step, 0.0f};
  // The same vector is entered for the forces source and carried out under it, so a change to one
  // call belongs in the other too.
  player->AddSourceVector(move, kSourceForces);
  player->MoveBy(move, kSourceForces);
}

}  // namespace zyn
