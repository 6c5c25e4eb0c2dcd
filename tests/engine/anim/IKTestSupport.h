/*
 * Builds a small straight leg for the IK tests, with the bone, chain and limit records owned by
 * vectors and the solve data pointing into them. The constructor fills the records, wires the
 * pointers and then runs forward kinematics, so a test starts with valid world positions.
 */
#pragma once
// IK fixtures: a root and a three-joint leg with one CCD chain, as the solver reads them.

#include <initializer_list>
#include <vector>

#include "engine/anim/ik/IKRecords.h"

namespace test {

inline zyn::Quaternion Identity() { return {0, 0, 0, 1}; }

// A root and a three-joint leg: hip (bone 1), knee (2), ankle (3), each a unit below the last.
struct Leg {
  // data and limitSet hold raw pointers into this object's members, so a copy would point at the
  // original.
  Leg(const Leg&) = delete;
  Leg& operator=(const Leg&) = delete;
  std::vector<zyn::IKBone> bones = std::vector<zyn::IKBone>(4);
  std::vector<uint8_t> dirty = std::vector<uint8_t>(16, 0);
  std::vector<zyn::IKChain> chains = std::vector<zyn::IKChain>(1);
  std::vector<zyn::IKJointLimit> limits;
  zyn::IKJointLimitSet limitSet = {};
  zyn::IKSolveData data = {};

  Leg() {
    for (int32_t b = 0; b < 4; ++b) {
      zyn::IKBone& bone = bones[b];
      bone = {};
      bone.worldRotation = bone.localRotation = bone.animatedRotation = bone.savedRotation = Identity();
      bone.resultRotation = Identity();
      // The hip sits on the root, which puts the four bones at y 0, 0, -1 and -2.
      bone.localOffset = {0.0f, b >= 2 ? -1.0f : 0.0f, 0.0f, 0.0f};
      bone.parent = b - 1;
      // Negative means no limit of the bone's own: with data.maxSpeed at 3, the bone is held to 3.
      bone.maxSpeed = -1.0f;
      bone.resultWeight = 1.0f;
      dirty[b] = b >= 1;
    }
    zyn::IKChain& chain = chains[0];
    chain = {};
    chain.distance = -1.0f;
    chain.state = zyn::kIKChainActive;
    chain.blendWeight = 1.0f;
    chain.blendCurve = 2;
    // An index into joints, while endBone is a bone index; joint j is bone j + 1, so joint 2 is
    // bone 3.
    chain.endJoint = 2;
    chain.endBone = 3;
    chain.lastBone = 3;
    chain.jointCount = 3;
    chain.solverKind = zyn::kIKSolverCcd;
    chain.limitSet = -1;
    chain.weight = 1.0f;
    for (int j = 0; j < 3; ++j) chain.joints[j] = {static_cast<uint16_t>(j + 1), 1.0f, 1};
    data.chains = chains.data();
    data.chainCount = 1;
    data.iterations = 4;
    data.tolerance = 0.01f;
    data.bones = bones.data();
    data.dirty = dirty.data();
    data.boneCount = 4;
    data.maxSpeed = -1.0f;
    data.timeStep = 1.0f;
    data.secondPass = 1;
    zyn::IKForwardKinematics(&data, 1, 3);
  }
  void AddLimit(int16_t bone, uint32_t kind, zyn::Vector3 axis, std::initializer_list<float> angles) {
    zyn::IKJointLimit limit = {};
    limit.boneId = bone;
    limit.kind = kind;
    limit.axis[0] = axis.x;
    limit.axis[1] = axis.y;
    limit.axis[2] = axis.z;
    int i = 0;
    // The list must fit limit.angles; a shorter one leaves the rest at zero.
    for (float a : angles) limit.angles[i++] = a;
    limits.push_back(limit);
    // Taken anew after push_back, which may move the vector's storage.
    limitSet = {limits.data(), static_cast<int32_t>(limits.size())};
    data.limitSets = &limitSet;
    data.limitSetCount = 1;
    chains[0].limitSet = 0;
  }
  float EffectorError() const { return zyn::Distance(bones[3].worldPosition, chains[0].targetPosition); }
};

}  // namespace test
