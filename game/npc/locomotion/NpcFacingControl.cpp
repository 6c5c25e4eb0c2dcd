/*
 * Turns an NPC's body while a state asks for it, either at once or by a limited angle per frame.
 * The numbered handlers pass a kind to SnapFacing or TurnFacing, which find the NPC, check the
 * state's tick window and work out a direction or point. Snapping builds a full rotation and hands
 * it to CorrectRotation; turning goes through the component's TurnTowards calls with the rate in
 * radians. SnapFacing passes some kinds on to TurnFacing. The Enter handlers must run before
 * RestoreFacing, because the saved mode travels between them in the state control, and the
 * explosive handlers also set the desired facing that TurnFacing later reads.
 */
#include "game/npc/locomotion/NpcFacingControl.h"
#include "game/npc/locomotion/NpcFacingSources.h"

#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcGeometry.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/locomotion/NpcBodyAxes.h"
#include "game/player/statecontrol/StateControl.h"
#include "platform/processor/PortableMath.h"

namespace npc_facing {

namespace {

constexpr float kFacingRadiansPerDegree = 0.017453292f;
constexpr float kMsToSeconds = 0.001f;
/// Properties of the facing states.
constexpr int16_t kStartTick = 262;
constexpr int16_t kEndTick = 263;
constexpr int16_t kSnapFrontOrBack = 264;
constexpr int16_t kSnapEighths = 265;
constexpr int16_t kLead = 266;
constexpr int16_t kTurnRate = 322;
constexpr int16_t kSnappingAllowed = 332;
constexpr int16_t kOnNavHelper = 291;
/// The rate-limited control's rate without a property (degrees a frame), and the bounds of
/// the explosive facing's.
constexpr float kDefaultTurnRate = 4.0f;
constexpr float kLeastExplosiveRate = 10.0f;
constexpr float kMostExplosiveRate = 360.0f;
/// A desired facing at most this long (squared, horizontally) is none.
constexpr float kLeastDesiredFacingSquared = 0.1f;
/// The snapping sectors, degrees.
constexpr float kBack = 90.0f;
constexpr float kEighthTurn = 45.0f;
constexpr float kFrontEighths = 135.0f;
constexpr zyn::Vector3 kModelForward = {0.0f, -1.0f, 0.0f, 0.0f};

NpcComponent* FacingNpc(zyn::StateControl* ctx) {
  // A null result makes both controls do nothing, which covers a network client as well as an
  // owner without an NPC component or instance.
  if (ctx == nullptr || !RunsNpcMovement()) return nullptr;
  NpcComponent* npc = GetInstanceNpcComponent(ctx->owner);
  return npc != nullptr && npc->instance != nullptr ? npc : nullptr;
}

int32_t IntProperty(const zyn::StateControl* ctx, int16_t id, int32_t absent) {
  int32_t value = absent;
  // The getter's return value decides, so an absent property gives the caller's default whatever
  // the getter did to the local.
  return ctx->GetPropertyInt(id, &value) ? value : absent;
}

float FloatProperty(const zyn::StateControl* ctx, int16_t id, float absent) {
  float value = absent;
  return ctx->GetPropertyFloat(id, &value) ? value : absent;
}

bool BoolProperty(const zyn::StateControl* ctx, int16_t id, bool absent) {
  uint8_t value = 0;
  return ctx->GetPropertyBool(id, &value) ? value != 0 : absent;
}

// The gate both controls share: the state's ticks lie between its start and end (the snapping
// control acts on the end tick itself, the rate-limited one no longer).
bool InWindow(const zyn::StateControl* ctx, bool endInclusive) {
  const int32_t t = static_cast<int32_t>(ctx->timeInState);
  if (t < IntProperty(ctx, kStartTick, 0)) return false;
  // A missing end reads as -1, and any negative end leaves the window open. With start 10 and end
  // 20, snapping acts on ticks 10 to 20 and turning on 10 to 19.
  const int32_t end = IntProperty(ctx, kEndTick, -1);
  if (end >= 0 && (endInclusive ? t > end : t >= end)) return false;
  return true;
}

zyn::Instance* AimedAt(const NpcComponent& npc) {
  // The attack target takes precedence over the general target; the result is null when the NPC
  // has neither, so callers check it.
  zyn::Instance* target = npc.GetAttackTarget();
  return target != nullptr ? target : npc.GetTarget();
}

// The target's position led by its velocity for `seconds` (none for a lead of 0 or less).
zyn::Vector3 Led(zyn::Instance& target, float seconds) {
  zyn::Vector3 at = target.position;
  if (seconds > 0.0f) {
    zyn::Vector3 velocity = {};
    target.GetVelocity(velocity);
    // Straight-line prediction: a target moving at 4 units a second along x with a lead of 0.5
    // seconds is aimed at 2 units ahead.
    at = {at.x + velocity.x * seconds, at.y + velocity.y * seconds, at.z + velocity.z * seconds, 0.0f};
  }
  return at;
}

zyn::Vector3 TurnedAboutUp(const zyn::Vector3& v, float degrees) {
  const float a = degrees * kFacingRadiansPerDegree;
  const float s = zyn::Sin(a), c = zyn::Cos(a);
  // A positive angle turns counterclockwise seen from above, the same sense in which
  // HeadingDegrees grows; Snapped relies on the two agreeing.
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z, 0.0f};
}

// Heading 0 is along negative y and 90 along positive x. FaceExplosive uses the inverse, (sin h,
// -cos h), so the two must change together.
float HeadingDegrees(const zyn::Vector3& v) { return zyn::FastAtan2(v.x, -v.y) / kFacingRadiansPerDegree; }

// Snapped to front or back, or in 45-degree steps, as the state asks.
zyn::Vector3 Snapped(const zyn::StateControl* ctx, const zyn::Vector3& dir, const zyn::Vector3& forward) {
  // The difference is wrapped because headings jump at the half turn: 170 minus -170 is 340, which
  // becomes -20 and counts as in front.
  const float a = zyn::WrapAnglePi((HeadingDegrees(dir) - HeadingDegrees(forward)) * kFacingRadiansPerDegree) /
                  kFacingRadiansPerDegree;
  if (BoolProperty(ctx, kSnapFrontOrBack, false)) {
    // For a target 120 degrees to one side, the direction is reversed to -60, so the body turns
    // its back to the target by the shorter way. Exactly 90 still counts as front, exactly -90 as
    // back.
    return a <= -kBack || a > kBack ? TurnedAboutUp(dir, 2.0f * kBack) : dir;
  }
  if (BoolProperty(ctx, kSnapEighths, false)) {
    if (a > kFrontEighths || a <= -kFrontEighths) return TurnedAboutUp(dir, 2.0f * kBack);
    if (a > kEighthTurn) return TurnedAboutUp(dir, kEighthTurn);
    if (a > -kFrontEighths && a <= -kEighthTurn) return TurnedAboutUp(dir, -kEighthTurn);
  }
  return dir;
}

// The shortest rotation from unit `a` to unit `b` (a half turn about the vertical for opposites).
zyn::Quaternion ShortestArc(const zyn::Vector3& a, const zyn::Vector3& b) {
  constexpr float kOpposite = -0.999999f;
  constexpr float kHalfTurn = 3.14159265f;
  const float d = a.x * b.x + a.y * b.y + a.z * b.z;
  // For opposite vectors the cross product and 1 + d both approach zero, leaving nothing to
  // normalize, so the half turn is given explicitly.
  if (d < kOpposite) return zyn::Quaternion::FromAxisAngle({0.0f, 0.0f, 1.0f, 0.0f}, kHalfTurn);
  const zyn::Vector3 c = zyn::Cross(a, b);
  // Normalizing (cross, 1 + dot) yields the half-angle quaternion without trigonometry. For
  // vectors 90 degrees apart it is a unit axis with w 1, which normalizes to 0.707 each, the sine
  // and cosine of 45 degrees. Both inputs must have unit length.
  zyn::Quaternion q = {c.x, c.y, c.z, 1.0f + d};
  q.Normalize();
  return q;
}

zyn::Vector3 ToFlat(const NpcComponent& npc, const zyn::Vector3& point) {
  // Dropping the height difference keeps a target above or below from tilting the body.
  return {point.x - npc.instance->position.x, point.y - npc.instance->position.y, 0.0f, 0.0f};
}

}  // namespace

void SnapFacing(zyn::StateControl* ctx, int32_t kind) {
  NpcComponent* npc = FacingNpc(ctx);
  if (npc == nullptr || !InWindow(ctx, true) || !BoolProperty(ctx, kSnappingAllowed, true)) return;
  zyn::Instance& body = *npc->instance;
  zyn::Vector3 forward = BodyForward(body);
  // The forward axis is flattened so that the arc to a flat direction is a pure turn about the
  // vertical. When it points almost straight up or down, z is kept, since flattening would leave
  // next to nothing to normalize.
  if (!IsNearZeroXY(forward)) forward.z = 0.0f;
  forward.NormalizeOrZero();

  zyn::Vector3 dir = {};
  switch (kind) {
    case kAttackTarget: {
      // A state with a positive turn rate is rate-limited even through the snapping entry.
      // TurnFacing then checks the window again with its exclusive end, so nothing turns on the
      // end tick.
      if (FloatProperty(ctx, kTurnRate, -1.0f) > 0.0f) {
        TurnFacing(ctx, kAttackTarget);
        return;
      }
      zyn::Instance* target = AimedAt(*npc);
      if (target == nullptr) return;
      // The lead property is read as milliseconds here: 500 gives half a second of the target's
      // velocity.
      dir = ToFlat(*npc, Led(*target, static_cast<float>(IntProperty(ctx, kLead, 0)) * kMsToSeconds));
      break;
    }
    case kDamageSource: {
      zyn::Instance* damager = zyn::GetInstance(npc->lastDamage.damager);
      if (damager == nullptr) return;
      dir = ToFlat(*npc, Led(*damager, static_cast<float>(IntProperty(ctx, kLead, 0)) * kMsToSeconds));
      break;
    }
    case kDesiredFacing:
      TurnFacing(ctx, kDesiredFacing);
      return;
    case kHitDirection:
    case kFamilyElement:
    case kTurret:
      // These directions come from the installed NpcFacingSources service; when it reports none,
      // the body keeps its facing.
      if (!GetNpcFacingSources().Direction(*npc, kind, &dir)) return;
      dir.z = 0.0f;
      break;
    default:
      break;
  }
  dir = Snapped(ctx, dir, forward);
  // Kinds without a case above leave dir at zero and end here, as does a target standing at the
  // body's own horizontal position.
  if (dir.LengthSquared() <= zyn::kSmallestUsableLengthSquared) return;
  dir.NormalizeOrZero();
  const zyn::Quaternion arc = ShortestArc(forward, dir);
  zyn::Quaternion current;
  current.FromEuler(body.rotation);
  zyn::Quaternion turned;
  // The arc is combined with the current rotation instead of replacing it, so a tilt the body
  // already has enters the result.
  zyn::QuaternionMultiply(&turned, arc, current);
  npc->CorrectRotation(turned, kNpcSourceSnapFacing, "State Control (rotation)");
}

void TurnFacing(zyn::StateControl* ctx, int32_t kind) {
  NpcComponent* npc = FacingNpc(ctx);
  if (npc == nullptr || !InWindow(ctx, false)) return;
  float rate = FloatProperty(ctx, kTurnRate, kDefaultTurnRate);
  zyn::Instance& body = *npc->instance;
  switch (kind) {
    case kNavHelperTarget: {
      if (!BoolProperty(ctx, kOnNavHelper, false)) return;
      const zyn::Vector3& target = npc->locomotion.traversalTarget;
      const zyn::Vector3& p = npc->locomotion.motion.currentLink.start;
      // The dot product is positive until the body passes the target along the link. With the
      // start at x 0 and the target at x 10, a body at 4 gives 60 and turns; one at 12 gives -20
      // and is left alone, so it does not swing back.
      const float along = (target.x - p.x) * (target.x - body.position.x) + (target.y - p.y) * (target.y - body.position.y);
      if (along > 0.0f) npc->TurnTowardsPoint(target, rate * kFacingRadiansPerDegree, nullptr, kNpcSourceRateLimitedTurn);
      return;
    }
    case kDesiredFacing: {
      // The clamp also lifts the default: without a rate property, 4 becomes 10 degrees a frame.
      rate = std::fmin(std::fmax(rate, kLeastExplosiveRate), kMostExplosiveRate);
      const zyn::Vector3& wanted = npc->desiredFacing;
      if (wanted.LengthSquaredXY() > kLeastDesiredFacingSquared)
        npc->TurnTowardsDirection(wanted, rate * kFacingRadiansPerDegree, nullptr, kNpcSourceRateLimitedTurn);
      return;
    }
    case kHelperPreOrient: {
      if (npc->locomotion.motion.kind != NpcLocomotion::kLinkTraversal) return;
      const zyn::Vector4 v = zyn::VariableRef(body.handle, "npc_custom_nav_helper_pre_orient_pos").GetVector();
      // Using the body's own height makes this a level turn.
      const zyn::Vector3 p = {v.x, v.y, body.position.z, 0.0f};
      npc->TurnTowardsPoint(p, rate * kFacingRadiansPerDegree, nullptr, kNpcSourceRateLimitedTurn);
      npc->SetTurnAngle(npc->GetFacingAngleTo(p), false, false);
      return;
    }
    case kAlongNavHelper:
      TurnNpcAlongNavHelper(*npc, rate);
      break;
    default:
      break;
  }
  // The attack-target kind has no case of its own and is handled here.
  zyn::Instance* target = AimedAt(*npc);
  if (target == nullptr) return;
  const zyn::Vector3 at = Led(*target, static_cast<float>(IntProperty(ctx, kLead, 0)) / kNpcTicksPerSecond);
  npc->TurnTowardsPoint(at, rate * kFacingRadiansPerDegree, nullptr, kNpcSourceRateLimitedTurn);
}

void SaveFacingMode(zyn::StateControl* ctx) {
  if (ctx == nullptr) return;
  const NpcComponent* npc = GetInstanceNpcComponent(ctx->owner);
  const zyn::NavMover* mover = npc != nullptr ? npc->locomotion.mover.get() : nullptr;
  // The 0 stored without a mover is also the free mode, so RestoreFacing asks for free movement in
  // that case.
  ctx->savedFacing = mover != nullptr ? mover->GetFacingMode() : 0;
}

namespace {

// Entries 197 and 198: the desired facing is the heading toward the explosive, or away from it.
void FaceExplosive(zyn::StateControl* ctx, bool away) {
  // The mode is saved before the NPC checks, so the Exit handler finds a fresh value even when no
  // facing is set.
  SaveFacingMode(ctx);
  NpcComponent* npc = ctx != nullptr ? GetInstanceNpcComponent(ctx->owner) : nullptr;
  if (npc == nullptr || npc->instance == nullptr) return;
  zyn::Instance& body = *npc->instance;
  const float heading = HeadingDegrees(BodyForward(body)) * kFacingRadiansPerDegree;
  // The angle is relative to the body's heading and is read once, on entry; the stored facing does
  // not follow later changes. At heading 0 with an angle of 90 the facing is (1, 0), or (-1, 0)
  // when turning away.
  const float toExplosive = zyn::VariableRef(body.handle, "npc_angle_to_explosive").GetFloat() * kFacingRadiansPerDegree;
  const float h = heading + toExplosive;
  zyn::Vector3 v = {zyn::Sin(h), -zyn::Cos(h), 0.0f, 0.0f};
  if (away) v = {-v.x, -v.y, -v.z, 0.0f};
  if (!(std::fabs(v.x) < zyn::kNearZeroLane && std::fabs(v.y) < zyn::kNearZeroLane && std::fabs(v.z) < zyn::kNearZeroLane))
    v.NormalizeOrZero();
  npc->desiredFacing = v;
}

}  // namespace

void FaceAwayFromExplosive(zyn::StateControl* ctx) { FaceExplosive(ctx, true); }
void FaceTowardExplosive(zyn::StateControl* ctx) { FaceExplosive(ctx, false); }

void RestoreFacing(zyn::StateControl* ctx) {
  if (ctx == nullptr) return;
  if (NpcComponent* npc = GetInstanceNpcComponent(ctx->owner)) RestoreNpcFacingMode(*npc, ctx->savedFacing);
}

void Snap189(zyn::StateControl* ctx) { SnapFacing(ctx, kAttackTarget); }
void Turn190(zyn::StateControl* ctx) { TurnFacing(ctx, kAttackTarget); }
void Snap191(zyn::StateControl* ctx) { SnapFacing(ctx, kDamageSource); }
void Snap192(zyn::StateControl* ctx) { SnapFacing(ctx, kHitDirection); }
void Turn193(zyn::StateControl* ctx) { TurnFacing(ctx, kHelperPreOrient); }
void Snap194(zyn::StateControl* ctx) { SnapFacing(ctx, kTurret); }
void Turn195(zyn::StateControl* ctx) { TurnFacing(ctx, kNavHelperTarget); }
void Turn196(zyn::StateControl* ctx) { TurnFacing(ctx, kAlongNavHelper); }
void Snap197(zyn::StateControl* ctx) { SnapFacing(ctx, kDesiredFacing); }
void Snap199(zyn::StateControl* ctx) { SnapFacing(ctx, kFamilyElement); }

}  // namespace npc_facing

void RestoreNpcFacingMode(NpcComponent& npc, int32_t saved) {
  constexpr int32_t kFree = 0, kOriented = 1, kFacePoint = 2, kFreeToo = 3;
  switch (saved) {
    case kFree:
    case kFreeToo:
      npc.SetOrientedMovement(false, false, 0);
      break;
    case kOriented:
      npc.SetOrientedMovement(true, false, 0);
      break;
    case kFacePoint:
      // Just the mode was saved, not the point, so the NPC faces whatever facingTarget holds when
      // the state is left.
      npc.FaceTowards(npc.locomotion.facingTarget, false);
      break;
    default:
      break;
  }
}

void TurnNpcAlongNavHelper(NpcComponent& npc, float rate) {
  if (npc.instance == nullptr || npc.locomotion.motion.kind != NpcLocomotion::kLinkTraversal) return;
  const zyn::InstanceHandle self = npc.instance->handle;
  const zyn::Vector4 from = zyn::VariableRef(self, "npc_custom_nav_helper_start_position").GetVector();
  const zyn::Vector4 to = zyn::VariableRef(self, "npc_custom_nav_helper_transition_position").GetVector();
  zyn::Vector3 d = {to.x - from.x, to.y - from.y, 0.0f, 0.0f};
  // Start and transition positions that coincide horizontally define no direction, so no turn is
  // issued.
  if (IsNearZeroXY(d)) return;
  d.NormalizeOrZero();
  npc.TurnTowardsDirection(d, rate * 0.017453292f, nullptr, kNpcSourceRateLimitedTurn);
}

zyn::ServiceSlot<NpcFacingSources>& NpcFacingSourcesSlot() {
  // Declared before the slot, which is constructed from it, so that it exists first and is
  // destroyed last.
  static LeastNpcFacingSources least;
  static zyn::ServiceSlot<NpcFacingSources> slot(least);
  return slot;
}
