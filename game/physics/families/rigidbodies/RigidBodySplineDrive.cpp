// The spline drive of rigid-body objects: a target-drive joint that aims body B at the
// object's translation spline. Inside each physics step the joint only takes the aim the
// object gave after the last step and posts the splines' advance by the step as a command,
// which the main thread runs after the step: game code never runs inside the step, and the
// joint aims one step late.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/physics/families/ObjectSplineParts.h"
#include "game/physics/families/rigidbodies/RigidBodyJointUnits.h"
#include "game/physics/families/rigidbodies/RigidBodyObject.h"
#include "game/physics/families/rigidbodies/RigidBodyObjectState.h"

namespace zyn {

namespace {

/// A tangent component this close to zero counts as zero when following the nearest point.
constexpr float kTangentZero = 6.1e-5f;
/// Squared tangent length above which the tangent gives the direction.
constexpr float kTangentMinimum = 0.001f;

constexpr SplineChannel kChannels[kSplineChannels] = {SplineChannel::kTranslation, SplineChannel::kRotation,
                                                     SplineChannel::kThird};

// The spline whose position says where the drive is: translation, else rotation, else third.
bool PrimarySpline(ObjectSplineParts& splines, Instance& object, SplineChannel* out) {
  for (SplineChannel channel : kChannels) {
    if (splines.Has(object, channel)) {
      *out = channel;
      return true;
    }
  }
  return false;
}

struct SplineEnds {
  bool atStart = false;
  bool atEnd = false;
};

SplineEnds SplineEndsOf(ObjectSplineParts& splines, Instance& object) {
  SplineChannel primary;
  if (!PrimarySpline(splines, object, &primary)) return {};
  const float position = splines.Position(object, primary);
  return SplineEnds{position == 0.0f, position == splines.End(object, primary)};
}

uint8_t SplineStateOf(const SplineEnds& ends) {
  if (ends.atStart) return kSplineAtStart;
  return ends.atEnd ? kSplineAtEnd : kSplineBetween;
}

Vector3 UnitTangent(const Vector3& v) {
  const float squared = v.LengthSquared();
  if (squared == 0.0f) return v;
  const float k = 1.0f / std::sqrt(squared);
  return Vector3{v.x * k, v.y * k, v.z * k, 0.0f};
}

float BoundOrUnbounded(float value) { return value >= 0.0f ? value : FLT_MAX; }

/// The splines' advance a drive takes after a physics step, and the joint it aims.
struct SplineAdvance {
  PhysicsJoint* joint;
  float step;
};

// After the step, on the main thread: the object's splines advance by the step and give the
// aim of the next one. Nothing when the object, its state or the drive's joint is gone.
void AdvanceSplineDrive(const InstanceHandle* handles, uint32_t, const void* payload) {
  const SplineAdvance& advance = *static_cast<const SplineAdvance*>(payload);
  Instance* object = GetInstance(handles[0]);
  RigidBodyObjectState* state = object != nullptr ? FindRigidBodyObjectState(object) : nullptr;
  if (state == nullptr || state->Joint(state->splineJointIndex) != advance.joint) return;
  RigidBodyObject::AimSplineDrive(*object, *state, *advance.joint, advance.step);
}

}  // namespace

void RigidBodyObject::CreateSplineJoint(PhysicsJoint& joint, Instance& object, PhysicsBody& bodyB, uint32_t index) {
  RigidBodyObjectState& state = *FindRigidBodyObjectState(&object);
  RigidBodyJointOverride copy;
  const RigidBodyJointOverride* override = state.data.FindOverride(index, &copy);
  state.splineMode = override != nullptr ? override->splineMode : uint8_t{kSplineForward};
  const float speed = override != nullptr ? override->splineSpeed : 0.0f;
  const float force = override != nullptr ? override->splineForce : -1.0f;
  state.splinePlayback = override != nullptr ? override->splinePlayback : 0;
  ObjectSplineParts& splines = ObjectSplinePartsSlot().Get();
  splines.SetPlayMode(object, SplinePlayModeFor(state.splinePlayback));
  state.splineSpeed = speed * kRigidBodyPerSecond;
  state.splineJointIndex = static_cast<uint8_t>(index);
  state.splineMaxForce = BoundOrUnbounded(force);
  for (SplineChannel channel : kChannels) {
    if (splines.Has(object, channel)) splines.SetPosition(object, channel, splines.Position(object, channel));
  }
  const Vector3 start = splines.Has(object, SplineChannel::kTranslation) ? splines.Point(object) : bodyB.position;
  state.splineState = SplineStateOf(SplineEndsOf(splines, object));
  joint.SetupTargetDrive(&bodyB, start, &SplineJointTarget);
  // The first step aims at where the splines start.
  AimSplineDrive(object, state, joint, 0.0f);
}

void RigidBodyObject::SplineJointTarget(JointTarget* target, PhysicsJoint* joint, float step) {
  const auto* user = static_cast<const RigidBodyJointUser*>(joint->user);
  Instance& object = *user->object;
  const RigidBodyObjectState* state = FindRigidBodyObjectState(&object);
  if (state == nullptr) return;
  *target = state->splineAim;
  const SplineAdvance advance{joint, step};
  joint->bodyB->world->Commands().PostGame(&AdvanceSplineDrive, &object.handle, 1, &advance, sizeof advance);
}

void RigidBodyObject::AimSplineDrive(Instance& object, RigidBodyObjectState& state, PhysicsJoint& joint,
                                     float step) {
  JointTarget* target = &state.splineAim;
  const auto* user = static_cast<const RigidBodyJointUser*>(joint.user);
  RigidBodyJointOverride copy;
  const RigidBodyJointOverride* override = state.data.FindOverride(user->jointIndex, &copy);
  ObjectSplineParts& splines = ObjectSplinePartsSlot().Get();
  const SplineEnds ends = SplineEndsOf(splines, object);
  target->lowerBound = -state.splineMaxForce;
  target->upperBound = state.splineMaxForce;
  target->maxForce = override != nullptr ? BoundOrUnbounded(override->splineBound1) : FLT_MAX;
  target->maxTorque = override != nullptr ? BoundOrUnbounded(override->splineBound2) : FLT_MAX;
  if (state.splineMode == kSplineForward || state.splineMode == kSplineBackward) {
    const float delta = state.splineMode == kSplineForward ? step : -step;
    for (SplineChannel channel : kChannels) {
      if (splines.Has(object, channel)) splines.SetPosition(object, channel, splines.Position(object, channel) + delta);
    }
  }
  if (splines.Has(object, SplineChannel::kTranslation)) {
    const Vector3 tangent = splines.Tangent(object);
    if (state.splineMode == kSplineFollowNearest) {
      Vector3 anchor;
      joint.GetAnchorBWorld(&anchor);
      target->position = splines.NearestPoint(object, anchor);
      const bool zero = std::fabs(tangent.x) < kTangentZero && std::fabs(tangent.y) < kTangentZero &&
                        std::fabs(tangent.z) < kTangentZero;
      target->direction = zero ? tangent : UnitTangent(tangent);
      target->speed = state.splineSpeed;
      if (ends.atStart) {
        target->upperBound = FLT_MAX;
        target->speed = std::max(target->speed, 0.0f);
      }
      if (ends.atEnd) {
        target->lowerBound = -FLT_MAX;
        target->speed = std::min(target->speed, 0.0f);
      }
    } else {
      target->position = splines.Point(object);
      const float squared = tangent.LengthSquared();
      target->speed = std::sqrt(squared);
      target->direction = squared > kTangentMinimum ? UnitTangent(tangent) : Vector3{0.0f, 1.0f, 0.0f, 0.0f};
    }
  } else {
    target->position = state.origin;
    target->speed = 0.0f;
    target->direction = Vector3{};
  }
  target->orientation = splines.Has(object, SplineChannel::kRotation) ? splines.Rotation(object)
                                                                       : Quaternion{0.0f, 0.0f, 0.0f, 1.0f};
  if (state.splinePlayback == 0) {
    if (state.splineMode == kSplineForward && ends.atEnd) state.splineMode = kSplineBackward;
    if (state.splineMode == kSplineBackward) {
      if (!ends.atStart) {
        state.splineState = ends.atEnd ? kSplineAtEnd : kSplineBetween;
        return;
      }
      state.splineMode = kSplineForward;
    }
  }
  state.splineState = SplineStateOf(ends);
}

}  // namespace zyn
