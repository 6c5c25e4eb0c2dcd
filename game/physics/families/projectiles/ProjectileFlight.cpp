// The projectile's steps in flight: launch, homing, curving, side check and alignment.
#include <cmath>

#include "engine/collision/components/InstanceMarkers.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/FrameTimeScale.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsMath.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/families/projectiles/ProjectileComponent.h"
#include "game/physics/families/projectiles/ProjectileFamilyData.h"
#include "game/physics/families/projectiles/ProjectileParts.h"

namespace zyn {

namespace {

/// A homing correction this small in velocity is not worth a force.
constexpr float kSmallestCorrection = 0.1f;
/// The axis an aligned projectile points along its velocity.
constexpr Vector3 kProjectileForward = {0.0f, -1.0f, 0.0f, 0.0f};

Vector3 NormalisedOrZero(Vector3 v) {
  v.NormalizeOrZero();
  return v;
}

/// `v` turned about `axis` by `angle`.
Vector3 TurnedAbout(const Vector3& v, const Vector3& axis, float angle) {
  Quaternion q;
  q.SetAxisAngle(axis, angle);
  return QuaternionRotate(q, v);
}

/// The point the homing aims at: the marker's world position (the instance's without it).
Vector3 HomingPoint(Instance& target, uint32_t marker) {
  Matrix m;
  GetInstanceMarkerMatrix(&target, marker, &m, false);
  Vector3 point = m.GetTranslation();
  point.w = 0.0f;
  return point;
}

// Asks the NPC mover first and reads the instance's own velocity only when that call returns
// false.
Vector3 TargetVelocity(Instance& target, ProjectileParts& parts) {
  Vector3 velocity;
  if (!parts.NpcMoverVelocity(target, &velocity)) target.GetVelocity(velocity);
  velocity.w = 0.0f;
  return velocity;
}

}  // namespace

PhysicsBody* ProjectileComponent::BodyOf(const Instance* instance) {
  const RigidbodyComponent* rigid = FindRigidbodyComponent(instance);
  return rigid != nullptr ? rigid->body : nullptr;
}

void ProjectileComponent::SetLaunch(int32_t kind, Instance* launcherInstance, const Vector3& a, const Vector3& b) {
  launchKind = kind;
  launcher = HandleOf(launcherInstance);
  launchA = a;
  launchB = b;
  if (const PhysicsBody* body = Body()) {
    launchVelocity = body->linearVelocity;
    launchSpin = body->angularVelocity;
    return;
  }
  const float dt = GetFrameTimeScale().Get();
  // A frame of no time gives no motion to measure.
  const bool measurable = dt != 0.0f && owner != nullptr;
  // Without a body, velocity is the owner's displacement over the frame's time: 0.5 moved in a dt
  // of 0.25 gives 2. Spin is not estimated and stays zero.
  launchVelocity = measurable ? phys::Scale(phys::Sub(owner->position, owner->previousPosition), 1.0f / dt) : Vector3{};
  launchSpin = {};
}

// Aims at where the target will be, limits how far that aim may turn and pitch from the present
// heading, then pushes the body towards it at unchanged speed. The early returns add no homing
// force.
void ProjectileComponent::SteerToTarget() {
  Instance* homing = GetInstance(homingTarget);
  PhysicsBody* body = Body();
  if (homing == nullptr || body == nullptr || tuning == nullptr) return;
  ProjectileParts& parts = ProjectilePartsSlot().Get();
  const Vector3 v = body->linearVelocity;
  const float speed = v.Length();
  // A projectile at rest has no heading to correct (and no lead time).
  if (speed == 0.0f) return;
  const Vector3 targetPoint = HomingPoint(*homing, homingMarker);
  const Vector3 targetVelocity = TargetVelocity(*homing, parts);
  // Time to cover the present distance at the present speed: 20 away at speed 40 gives 0.5, so a
  // target moving at 6 is led by 3.
  const float leadTime = phys::Sub(targetPoint, body->position).Length() / speed;
  const Vector3 lead = phys::Scale(targetVelocity, leadTime);
  Vector3 aim = NormalisedOrZero(phys::Sub(phys::Add(targetPoint, lead), body->position));
  // A negative product means the aim lies behind the flight. The marker is given up, but
  // homingTarget stays set, so a later call can still steer, with marker 0.
  if (Dot3(aim, v) < 0.0f) {
    if (homingMarker != 0) parts.RemoveMarker(*homing, homingMarker);
    homingMarker = 0;
    return;
  }

  bool limited = false;
  const float aimRise = aim.z;
  const Vector3 hv = {v.x / speed, v.y / speed, 0.0f, 0.0f};
  Vector3 ha = {aim.x, aim.y, 0.0f, 0.0f};
  const float turnLimit = tuning->homingTurnLimit * kRadiansPerDegree;
  // This limit works on the horizontal heading alone: with 30 degrees allowed and the aim 50
  // degrees to the side, the heading turns by 30. The earlier aimRise is then put back as the
  // height.
  if (AngleBetweenVectors(hv, ha) > turnLimit) {
    Vector3 axis = Cross(hv, ha);
    // Opposite headings give no axis to turn about: turn about the vertical.
    if (!axis.IsNormalizable()) axis = {0.0f, 0.0f, 1.0f, 0.0f};
    ha = TurnedAbout(hv, axis, turnLimit);
    aim = NormalisedOrZero({ha.x, ha.y, aimRise, 0.0f});
    limited = true;
  }
  const float pitchLimit = tuning->homingPitchLimit * kRadiansPerDegree;
  const float flightPitch = SafeAsin(v.z / speed);
  const float aimPitch = SafeAsin(aimRise);
  if (std::fabs(aimPitch - flightPitch) > pitchLimit) {
    // ha is level, so this pitch is measured from the horizon: flying at 10 degrees towards an aim
    // at 50 with a limit of 15 gives 25.
    const float pitch = flightPitch + SignOf(aimPitch - flightPitch) * pitchLimit;
    aim = NormalisedOrZero(TurnedAbout(ha, {ha.y, -ha.x, 0.0f, 0.0f}, pitch));
    limited = true;
  }

  const Vector3 w = phys::Scale(aim, speed);
  // With a limited aim, the next step may reach or pass the target's predicted point. A step of 5
  // towards a point 3 ahead leaves -2, the product is -10, and the projectile is released instead
  // of steered.
  if (limited) {
    const float dt = GetFrameTimeScale().Get();
    const Vector3 step = phys::Scale(w, dt);
    const Vector3 targetNext = phys::Add(phys::Add(targetPoint, lead), phys::Scale(targetVelocity, dt));
    if (Dot3(step, phys::Sub(targetNext, phys::Add(body->position, step))) <= 0.0f) {
      parts.Release(*this, 0);
      return;
    }
  }
  const Vector3 change = phys::Sub(w, v);
  if (change.Length() <= kSmallestCorrection) return;
  // Scaled as a whole so the limit keeps the direction: mass 2 and change 10 give 20, and a limit
  // of 5 scales that by 0.25.
  Vector3 force = phys::Scale(change, body->mass);
  const float length = force.Length();
  if (length > tuning->homingForceLimit) force = phys::Scale(force, tuning->homingForceLimit / length);
  body->AddForce(force);
}

void ProjectileComponent::CurveToTarget() {
  Instance* homing = GetInstance(homingTarget);
  PhysicsBody* body = Body();
  // The negated comparison also turns away a NaN curveForce, which a test for zero or less would
  // let through.
  if (homing == nullptr || body == nullptr || tuning == nullptr || !(tuning->curveForce > 0.0f)) return;
  const Vector3 v = body->linearVelocity;
  // Level flight gives a zero axis: its estimate-normalised force is not finite and the body
  // refuses it, so no curve force acts.
  Vector3 axis = Cross(v, {v.x, v.y, 0.0f, 0.0f});
  axis.Normalize();
  const Vector3 toTarget = NormalisedOrZero(phys::Sub(homing->position, owner->position));
  // The axis is horizontal and square to the flight, but its sign follows v.z, so the target's
  // side must choose the direction. Velocity (3, 0, 4) gives +y; a target towards -y flips the
  // push.
  const float side = Dot3(axis, toTarget) >= 0.0f ? 1.0f : -1.0f;
  body->AddForce(phys::Scale(axis, side * tuning->curveForce * body->mass));
}

// Releases the projectile once it and the hit target lie on opposite sides of the attached
// instance. On a line with that instance at 0, the target at 5 and the projectile at -1, the
// product is 1 times -5.
void ProjectileComponent::CheckAttachmentSide() {
  const Instance* hit = GetInstance(hitTarget);
  const Instance* attached = GetInstance(attachedTo);
  if (hit == nullptr || attached == nullptr || owner == nullptr || (flags & kReleased) != 0) return;
  const Vector3 toProjectile = phys::Sub(attached->position, owner->position);
  const Vector3 toHit = phys::Sub(attached->position, hit->position);
  if (Dot3(toProjectile, toHit) < 0.0f) ProjectilePartsSlot().Get().Release(*this, 1);
}

void ProjectileComponent::AlignToVelocity() {
  PhysicsBody* body = Body();
  if (kind != kProjectileAlignsToVelocity || tuning == nullptr || tuning->alignToVelocity == 0 || body == nullptr) {
    return;
  }
  Quaternion q;
  q.FromTwoVectors(kProjectileForward, body->linearVelocity);
  body->SetOrientation(q);
}

// Appends without looking for duplicates, so setting the same instance twice lists its handle
// twice.
void ProjectileComponent::SetTarget(Instance* instance) {
  target = instance;
  targets.push_back(HandleOf(instance));
}

}  // namespace zyn
