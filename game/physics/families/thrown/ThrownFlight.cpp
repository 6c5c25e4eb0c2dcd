/*
 * Steers thrown objects in flight and bounces them off surfaces. Homing reads the target handle
 * and segment from the family state, then either sets an acceleration through the parts or adds a
 * force to the physics body. Bouncing shares that state for its counter and its resting gravity.
 */
#include "game/physics/families/thrown/ThrownFlight.h"

#include <algorithm>
#include <cmath>

#include "engine/instance/Instance.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/InstancePlacementParts.h"
#include "engine/physics/PhysicsBody.h"
#include "game/physics/FamilyState.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/families/thrown/ThrownObjectFamilyData.h"
#include "game/physics/families/thrown/ThrownObjectParts.h"

namespace zyn {

namespace {

// The flyer speed (squared) below which steering uses the plain offset.
constexpr float kSlowFlyerSpeedSquared = 1.0f;


// The fast normalisation, or zero for a vector that has no direction.
Vector3 UnitOrZero(Vector3 v) {
  if (!v.IsNormalizable()) return {};
  v.Normalize();
  return v;
}

// The target segment's world position for a live target; false otherwise.
bool TargetSegmentPosition(const FamilyState& state, Vector3* out) {
  if (!state.targetHandle.IsSet()) return false;
  Instance* target = GetInstance(state.targetHandle);
  return target != nullptr && GetInstanceSegmentPosition(*target, state.targetSegment, *out);
}

}  // namespace

bool SteerFlyerToTarget(Instance& instance) {
  const FamilyState* state = FindFamilyState(&instance);
  Vector3 aim;
  if (state == nullptr || !TargetSegmentPosition(*state, &aim)) return false;
  ThrownObjectParts& parts = ThrownObjectPartsSlot().Get();
  const Vector3 d = phys::Sub(aim, instance.position);
  const Vector3 v = parts.Velocity(instance);
  const float k = state->homingStrength;
  // The double cross product is the part of d at right angles to the flight, so accelerating along
  // it turns the flyer towards the target.
  const Vector3 across = UnitOrZero(Cross(v, Cross(d, v)));
  const float along = Dot3(d, UnitOrZero(v));
  const float speedSquared = v.LengthSquared();
  Vector3 acceleration;
  // The sideways pull is k, or speedSquared / along where that is smaller. With k 20 and speed 10,
  // a target 4 ahead gives 80 < 100 and a pull of 20; one 10 ahead gives 200 and a pull of 100 /
  // 10 = 10.
  if (k * along < speedSquared) {
    acceleration = MulVectorScalar(across, k);
  } else if (speedSquared < kSlowFlyerSpeedSquared) {
    // A flyer at rest has no sideways direction, so it is pulled along the offset itself, more
    // strongly the farther the target is.
    acceleration = MulVectorScalar(d, k);
  } else {
    // along cannot be 0 here, since k * along is at least speedSquared, which is at least 1.
    acceleration = MulVectorScalar(across, speedSquared / along);
  }
  acceleration.w = 0.0f;
  parts.SetAcceleration(instance, acceleration);
  return true;
}

// Takes the velocity from the physics body when there is one, and from the movement velocity only
// for players. Other instances give false and leave out untouched.
bool GetTargetVelocity(Instance* instance, Vector3* out) {
  if (instance == nullptr) return false;
  const RigidbodyComponent* rigid = FindRigidbodyComponent(instance);
  if (rigid != nullptr && rigid->body != nullptr) {
    rigid->body->GetLinearVelocity(out);
    return true;
  }
  if ((instance->flags & Instance::kPlayerFlag) == 0) return false;
  instance->GetVelocity(*out);  // without a body this is the player's movement velocity
  return true;
}

void ApplyHomingForce(Instance& instance) {
  const FamilyState* state = FindFamilyState(&instance);
  if (state == nullptr || state->homingStrength <= 0.0f) return;
  const RigidbodyComponent* rigid = FindRigidbodyComponent(&instance);
  Vector3 aim;
  if (rigid == nullptr || rigid->body == nullptr || !TargetSegmentPosition(*state, &aim)) return;
  PhysicsBody& body = *rigid->body;
  Vector3 d = phys::Sub(aim, instance.position);
  Vector3 v;
  body.GetLinearVelocity(&v);
  if (!d.IsNearZero()) d.Normalize();
  // Without a usable velocity the push goes straight at the target.
  Vector3 force = d;
  if (!v.IsNearZero()) {
    v.Normalize();
    const float c = Dot3(d, v);
    // For unit vectors at angle a this has length 2 cos a sin a = sin 2a: strongest at 45 degrees,
    // and fading to nothing both when flying straight at the target and when it is directly to the
    // side.
    force = c > 0.0f ? MulVectorScalar(Cross(v, Cross(d, v)), 2.0f * c) : Vector3{};  // no push from behind
  }
  // Scaling by mass makes the resulting acceleration independent of how heavy the body is.
  force = MulVectorScalar(force, body.mass * state->homingStrength);
  force.w = 0.0f;
  body.AddForce(force);
}

// False means the object cannot bounce: it has no state or data, or its counted bounces are used
// up. True also covers an object too slow to bounce, whose velocity is left as it was. The normal
// n must have unit length for the reflection to be right.
bool BounceOffSurface(Instance& object, const Vector3& n, bool useSetB) {
  ThrownObjectParts& parts = ThrownObjectPartsSlot().Get();
  FamilyState* state = FindFamilyState(&object);
  const ThrownObjectFamilyData* data = parts.FamilyData(object);
  if (state == nullptr || data == nullptr) return false;
  if (state->bounceCount >= data->maxBounces) return false;
  const BounceSet set = data->Bounce(useSetB);
  const Vector3 v = parts.Velocity(object);
  if (v.LengthSquared() <= set.minimumSpeed * set.minimumSpeed) return true;  // too slow to bounce
  const float k = Dot3(v, n);
  // Turns the speed into the surface around and scales it by the restitution. For v (3, 0, -4), n
  // (0, 0, 1) and restitution 0.5, k is -4 and out is (3, 0, 2).
  Vector3 out = phys::Sub(v, MulVectorScalar(n, (1.0f + set.restitution) * k));
  if (-k > set.speedCap * set.speedCap) {  // the approach speed is compared with the cap squared
    out.NormalizeOrZero();
    out = MulVectorScalar(out, set.speedCap);
  }
  // The vector arithmetic above also touched w, so the original value is put back.
  out.w = v.w;
  parts.SetVelocity(object, out);
  Vector3 acceleration = parts.Acceleration(object);
  acceleration = {0.0f, 0.0f, set.restGravity, acceleration.w};
  parts.SetAcceleration(object, acceleration);
  state->restGravity = set.restGravity;
  // n.z is the cosine of the surface's tilt, and the clamp keeps rounding just past 1 from making
  // acos return NaN. Steeper surfaces such as walls do not use up a bounce.
  if (std::acos(std::clamp(n.z, -1.0f, 1.0f)) < kFloorBounceAngle) ++state->bounceCount;
  return true;
}

}  // namespace zyn
