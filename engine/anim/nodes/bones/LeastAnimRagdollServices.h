/*
 * Holds no state: a query gets a fixed answer and a command returns at once. No method reads
 * through the instance, definition or joint it is given, so null is accepted for these. The
 * answers agree with one another: no ragdoll exists, its bone count is 0, a requested joint comes
 * back null and the index queries give -1.
 */
#pragma once
// The ragdoll nodes' services until physics installs its own: no definitions, no ragdolls,
// no joints, no hits; what is sent goes nowhere.

#include "engine/anim/nodes/bones/AnimRagdollServices.h"

namespace zyn {

class LeastAnimRagdollServices final : public AnimRagdollServices {
 public:
  const void* GetRagdollDefinition(Instance*, uint32_t) override { return nullptr; }
  bool HasRagdoll(Instance*) override { return false; }
  int32_t RunningDefinition(Instance*) override { return -1; }
  int32_t DefinitionIndex(Instance*, const void*) override { return -1; }
  bool RemovesFirst(const void*) override { return false; }
  bool StartRagdoll(Instance*, const void*) override { return false; }
  void StopRagdoll(Instance*) override {}
  void RemoveFromPhysicsWorld(Instance*) override {}
  uint32_t BoneCount(Instance*) override { return 0; }
  // BoneCount gives 0, so a loop over the bones never gets here; whatever the index, the value is
  // the same.
  AnimRagdollBone Bone(Instance*, uint32_t) override { return {{}, {0, 0, 0, 1}, -1, -1, nullptr, {}}; }
  void SetBoneJoint(Instance*, uint32_t, AnimRagdollJoint) override {}
  bool FollowsRoot(Instance*) override { return false; }
  bool PlacesAllBones(Instance*) override { return false; }
  uint8_t FirstBodyFlags(Instance*) override { return 0; }
  int32_t JointType(AnimRagdollJoint) override { return 0; }
  Vector4 GetLimits(AnimRagdollJoint) override { return {0, 0, 0, 0}; }
  void SetLimits(AnimRagdollJoint, const Vector4&) override {}
  float GetStrength(AnimRagdollJoint) override { return 0.0f; }
  void SetStrengths(AnimRagdollJoint, float) override {}
  float BaseStrength(AnimRagdollJoint) override { return 0.0f; }
  float MaxVelocity(AnimRagdollJoint) override { return 0.0f; }
  AnimJointMotors GetMotors(AnimRagdollJoint) override { return {}; }
  void SetMotors(AnimRagdollJoint, const AnimJointMotors&) override {}
  // Both pointers must be valid. This is the one method that writes its outputs, so the caller
  // finds zero vectors there.
  void GetAxes(AnimRagdollJoint, Vector3* a, Vector3* b) override { *a = *b = {0, 0, 0, 0}; }
  float AxisMass(AnimRagdollJoint, const Vector3&) override { return 0.0f; }
  bool FirstBodyOrientation(AnimRagdollJoint, Quaternion*) override { return false; }
  AnimRagdollJoint AllocJoint() override { return nullptr; }
  void FreeJoint(AnimRagdollJoint) override {}
  void AnchorToWorld(AnimRagdollJoint, Instance*, const Vector3&) override {}
  // The output point stays unwritten, like the quaternion in FirstBodyOrientation, so a caller may
  // read it only after a true result.
  bool GroundRay(Instance*, const Vector3&, const Vector3&, Vector3*) override { return false; }
  void SendInstanceMessage(Instance*, uint32_t) override {}
  void SetProxyMaskBit(Instance*, uint32_t, bool) override {}
  void ApplyExternalForces(Instance*, const Vector3&) override {}
};

}  // namespace zyn
