#pragma once
// What the ragdoll nodes use of the physics world and the instance's ragdoll component: the
// ragdoll's bones and joints (limits, strengths, motors, axes, the bodies' mass about an
// axis), starting and stopping it, free joints, the ground ray and the instance's messages.
// The physics and ragdoll subsystems install their own; until then no instance has a ragdoll.
//
//   zyn::AnimRagdollServices& physics = zyn::AnimRagdollServicesSlot().Get();
//   if (physics.HasRagdoll(instance)) physics.SetStrengths(joint, 0.6f * base);

#include <cstdint>

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

/// A physics joint, as the physics world hands it out.
using AnimRagdollJoint = void*;

/// One bone of a running ragdoll.
struct AnimRagdollBone {
  Vector3 position;     // of its body
  Quaternion orientation;
  int32_t parent;        // ragdoll bone, -1 for the root
  int32_t skeletonBone;
  AnimRagdollJoint joint;  // to the parent body, or null
  Vector3 localOffset;     // the body's centre from its joint point, in the body's frame
};

/// A joint's three angular motors.
struct AnimJointMotors {
  uint8_t enabled[3];
  float velocity[3];
  float strength[3];
};

/// Instance messages the ragdoll nodes send.
inline constexpr uint32_t kEvActionLeaveRagdoll = 0x0DDD8892u;
inline constexpr uint32_t kEvActionBecomeRagdoll = 0x1F62583Au;
/// The instance's proxy-component mask bit that marks a running ragdoll.
inline constexpr uint32_t kRagdollProxyMaskBit = 5;

class AnimRagdollServices {
 public:
  virtual ~AnimRagdollServices() = default;

  /// The instance's ragdoll definition `index` (92-byte records of its object or model data), or null.
  virtual const void* GetRagdollDefinition(Instance* instance, uint32_t index) = 0;
  /// Whether the instance has a ragdoll component (a running ragdoll).
  virtual bool HasRagdoll(Instance* instance) = 0;
  /// The definition index the component runs (-1 unset), and the index of `definition`.
  virtual int32_t RunningDefinition(Instance* instance) = 0;
  virtual int32_t DefinitionIndex(Instance* instance, const void* definition) = 0;
  /// Whether the instance leaves the physics world before the definition starts.
  virtual bool RemovesFirst(const void* definition) = 0;
  /// Starts the ragdoll from the definition; false when it does not start.
  virtual bool StartRagdoll(Instance* instance, const void* definition) = 0;
  virtual void StopRagdoll(Instance* instance) = 0;
  virtual void RemoveFromPhysicsWorld(Instance* instance) = 0;
  virtual uint32_t BoneCount(Instance* instance) = 0;
  virtual AnimRagdollBone Bone(Instance* instance, uint32_t index) = 0;
  /// Makes `joint` the bone's joint (null: none).
  virtual void SetBoneJoint(Instance* instance, uint32_t index, AnimRagdollJoint joint) = 0;
  /// The component's follow flag (the instance moves with the ragdoll's root) and its
  /// all-bones flag (every bone is placed from its body, not only the first).
  virtual bool FollowsRoot(Instance* instance) = 0;
  virtual bool PlacesAllBones(Instance* instance) = 0;
  /// The first ragdoll body's flag byte.
  virtual uint8_t FirstBodyFlags(Instance* instance) = 0;

  virtual int32_t JointType(AnimRagdollJoint joint) = 0;
  /// Lower and upper limit of axis 0, then of axis 1.
  virtual Vector4 GetLimits(AnimRagdollJoint joint) = 0;
  virtual void SetLimits(AnimRagdollJoint joint, const Vector4& limits) = 0;
  /// The first of the joint's three maximum strengths; SetStrengths writes all three.
  virtual float GetStrength(AnimRagdollJoint joint) = 0;
  virtual void SetStrengths(AnimRagdollJoint joint, float strength) = 0;
  virtual float BaseStrength(AnimRagdollJoint joint) = 0;
  virtual float MaxVelocity(AnimRagdollJoint joint) = 0;
  virtual AnimJointMotors GetMotors(AnimRagdollJoint joint) = 0;
  virtual void SetMotors(AnimRagdollJoint joint, const AnimJointMotors& motors) = 0;
  virtual void GetAxes(AnimRagdollJoint joint, Vector3* axis0, Vector3* axis1) = 0;
  /// The sum over the joint's bodies of dot(axis, mass matrix x axis).
  virtual float AxisMass(AnimRagdollJoint joint, const Vector3& axis) = 0;
  /// The orientation of the joint's first body; false when it has none.
  virtual bool FirstBodyOrientation(AnimRagdollJoint joint, Quaternion* orientation) = 0;
  /// A free joint of the physics world, or null when none is free.
  virtual AnimRagdollJoint AllocJoint() = 0;
  virtual void FreeJoint(AnimRagdollJoint joint) = 0;
  /// Anchors the joint between the world and the instance's first ragdoll body at `point`.
  virtual void AnchorToWorld(AnimRagdollJoint joint, Instance* instance, const Vector3& point) = 0;

  /// A ray straight from `from` to `to` ignoring the instance; false without a hit.
  virtual bool GroundRay(Instance* instance, const Vector3& from, const Vector3& to, Vector3* hit) = 0;
  virtual void SendInstanceMessage(Instance* instance, uint32_t message) = 0;
  virtual void SetProxyMaskBit(Instance* instance, uint32_t bit, bool on) = 0;
  /// Sends "evObjectApplyExternalForces" with the instance's position and the force.
  virtual void ApplyExternalForces(Instance* instance, const Vector3& force) = 0;
};

ServiceSlot<AnimRagdollServices>& AnimRagdollServicesSlot();

}  // namespace zyn
