#pragma once
// A small character for the ragdoll tests and the fuzz target: a six-segment skeleton, a host
// that keeps what activation hands it, and a builder of ragdoll descriptions over it.

#include <cstring>
#include <memory>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ragdolls/Ragdoll.h"
#include "engine/physics/ragdolls/RagdollDesc.h"
#include "engine/physics/ragdolls/RagdollHost.h"

namespace test {

/// Segments of the skeleton fixture: pelvis 0 (root at z 100), spine 1, head 2, thigh 3,
/// shin 4, foot 5.
enum SkeletonPart : int16_t { kPelvis, kSpine, kHead, kThigh, kShin, kFoot, kSkeletonParts };

/// The skeleton fixture: each segment's pivot from its parent.
inline std::vector<zyn::SkeletonSegment> MakeSkeleton() {
  struct Entry {
    int32_t parent;
    float x, y, z;
  };
  const Entry entries[kSkeletonParts] = {{-1, 0, 0, 100}, {0, 0, 0, 20}, {1, 0, 0, 20},
                                         {0, 10, 0, 0},   {3, 0, 0, -40}, {4, 0, 0, -40}};
  std::vector<zyn::SkeletonSegment> skeleton(kSkeletonParts);
  for (int i = 0; i < kSkeletonParts; ++i) {
    std::memset(&skeleton[i], 0, sizeof(zyn::SkeletonSegment));
    skeleton[i].pivot[0] = entries[i].x;
    skeleton[i].pivot[1] = entries[i].y;
    skeleton[i].pivot[2] = entries[i].z;
    skeleton[i].parent = entries[i].parent;
  }
  return skeleton;
}

/// A character standing at its rest pose, moved by `step` since the previous frame.
class FakeRagdollHost : public zyn::RagdollHost {
 public:
  explicit FakeRagdollHost(zyn::PhysicsWorld* world, zyn::Vector3 step = zyn::Vector3{0, 0, 0, 0})
      : world_(world), skeleton_(MakeSkeleton()), current_(kSkeletonParts), previous_(kSkeletonParts) {
    for (int i = 0; i < kSkeletonParts; ++i) {
      zyn::Vector3 rest{0, 0, 0, 0};
      for (int32_t s = i; s >= 0; s = skeleton_[s].parent) {
        rest.x += skeleton_[s].pivot[0];
        rest.y += skeleton_[s].pivot[1];
        rest.z += skeleton_[s].pivot[2];
      }
      current_[i].SetIdentity();
      current_[i].SetTranslation(rest);
      previous_[i].SetIdentity();
      previous_[i].SetTranslation(zyn::Vector3{rest.x - step.x, rest.y - step.y, rest.z - step.z, 0});
    }
  }

  zyn::Instance* GetInstance() override { return reinterpret_cast<zyn::Instance*>(&instanceToken); }
  zyn::PhysicsWorld* GetWorld() override { return world_; }
  void ReleaseLinkedInstance() override { ++released; }
  bool IsActivationDisabled() override { return activationDisabled; }
  bool HasRagdoll() override { return ragdoll != nullptr; }
  zyn::Ragdoll* CreateRagdoll() override {
    ragdoll = std::make_unique<zyn::Ragdoll>();
    return ragdoll.get();
  }
  void RemoveRagdoll() override { ragdoll.reset(); }
  void EnableCollision() override { ++collisionEnabled; }
  void DisableCollision() override { ++collisionDisabled; }
  void GetCollisionFilter(uint32_t out[3]) override { out[0] = out[1] = out[2] = 0; }
  void RecordBone(uint32_t index, const zyn::Vector3& halfBone, const zyn::Vector3&, const zyn::Vector3&,
                  bool driven) override {
    recordedBones.push_back(index);
    lastHalfBone = halfBone;
    if (index == 0) rootDriven = driven;
  }
  void SetComponentValue(uint32_t value) override { componentValue = value; }
  const zyn::SkeletonSegment* GetSkeleton(uint32_t* count) override {
    *count = static_cast<uint32_t>(skeleton_.size());
    return skeleton_.data();
  }
  const zyn::Matrix* GetBoneMatrices(bool previousFrame) override {
    if (!hasMatrices) return nullptr;
    return previousFrame ? previous_.data() : current_.data();
  }
  float GetFrameTime() override { return frameTime; }
  zyn::Vector3 GetPosition() override { return position; }
  void SetPosition(const zyn::Vector3& value) override { position = value; }
  zyn::Quaternion GetOrientation() override { return orientation; }
  void SetOrientation(const zyn::Quaternion& value) override { orientation = value; }

  /// This frame's matrix of a segment (tests move it to drive bones).
  zyn::Matrix& Current(int segment) { return current_[segment]; }

  int instanceToken = 0;
  bool activationDisabled = false;
  bool hasMatrices = true;
  float frameTime = 1.0f;
  zyn::Vector3 position{0, 0, 0, 0};
  std::unique_ptr<zyn::Ragdoll> ragdoll;
  int released = 0;
  int collisionEnabled = 0;
  int collisionDisabled = 0;
  zyn::Quaternion orientation{0, 0, 0, 1};
  std::vector<uint32_t> recordedBones;
  zyn::Vector3 lastHalfBone{0, 0, 0, 0};
  bool rootDriven = false;
  uint32_t componentValue = 0;

 private:
  zyn::PhysicsWorld* world_;
  std::vector<zyn::SkeletonSegment> skeleton_;
  std::vector<zyn::Matrix> current_;
  std::vector<zyn::Matrix> previous_;
};

/// Builds a ragdoll description bone by bone; the bone array lives as long as the builder.
class RagdollDescBuilder {
 public:
  RagdollDescBuilder() {
    std::memset(&desc_, 0, sizeof(desc_));
    desc_.massScale = 1.0f;
    desc_.radiusScale = 1.0f;
    desc_.maySleep = 1;
    desc_.angularSleepThreshold = 0.01f;
    desc_.linearSleepThreshold = 0.5f;
    desc_.angularDamping = 0.1f;
    desc_.linearDamping = 0.02f;
    desc_.jointGamma = 1.0f;
    desc_.motorForceScale = -1.0f;
    desc_.frictionScale = -1.0f;
    desc_.jointSolverByte = 5;
    desc_.densityFactor = 1.0f;
    desc_.componentValue = 77;
    bones_.reserve(32);
  }

  /// A bone from the start segment to the end segment (negative: the start's), mass 1000
  /// hundredths, radius 3; returned for tuning.
  zyn::RagdollBoneDesc& Bone(int16_t start, int16_t end, int32_t parent, uint32_t jointKind = 0) {
    zyn::RagdollBoneDesc bone;
    std::memset(&bone, 0, sizeof(bone));
    bone.startSegment = start;
    bone.overrideStartSegment = -1;
    bone.endSegment = end;
    bone.parent = parent;
    bone.mass = 1000.0f;
    bone.radius = 3.0f;
    bone.friction = 0.5f;
    bone.jointKind = jointKind;
    bone.axis1[0] = 1.0f;
    bone.axis2[1] = 1.0f;
    bone.limits1to4[0] = -45.0f;
    bone.limits1to4[1] = 45.0f;
    bone.limits1to4[2] = -30.0f;
    bone.limits1to4[3] = 30.0f;
    bone.limit0 = 60.0f;
    bone.motorForce = 1.0f;
    bone.jointFirst = 1.0f;
    bone.jointSecond = 1.0f;
    bone.dataWord = 1000u + static_cast<uint32_t>(bones_.size());
    bones_.push_back(bone);
    return bones_.back();
  }

  /// The usual body: pelvis root, spine on it, a leg of two bones.
  RagdollDescBuilder& Body() {
    Bone(kPelvis, kSpine, -1, 0);
    Bone(kSpine, kHead, 0, 3);
    Bone(kThigh, kShin, 0, 2);
    Bone(kShin, kFoot, 2, 1);
    return *this;
  }

  zyn::RagdollDesc& Desc() {
    desc_.bones = bones_.empty() ? nullptr : bones_.data();
    desc_.boneCount = static_cast<uint32_t>(bones_.size());
    return desc_;
  }

 private:
  zyn::RagdollDesc desc_;
  std::vector<zyn::RagdollBoneDesc> bones_;
};

}  // namespace test
