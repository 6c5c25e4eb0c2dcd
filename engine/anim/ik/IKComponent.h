#pragma once
// The IK chains of one instance: made from the object type's IK set-up, switched on and off
// by the chain users between frames, solved once a frame on the job workers.
//
//   auto ik = zyn::IKComponent::Create(setup, setupBytes, bones, boneCount, matrices);  // null: refused, logged
//   int32_t leg = ik->FindChain(1);
//   ik->SwitchChainOn(leg, 4.0f, 0);
//   ik->SetChainTarget(leg, target, instanceFrame);
//   ... each frame:
//   if (ik->Prepare(matrices, dt)) ik->Submit(&chain);
//   chain.WaitAll(); ik->Solved();
//   ik->WriteBack(matrices);
//
// Matrices are the instance's bone matrices from bone 0 on. Chain operations between Submit and
// Solved are fatal: the job owns the records then.

#include <cstdint>
#include <memory>

#include "engine/anim/ik/IKRecords.h"
#include "engine/anim/ik/IKSetupData.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/jobs/JobChain.h"

namespace zyn {

/// What a chain user asks of a chain (the part of the target descriptor the component reads).
struct IKTarget {
  uint32_t positionKind;     // 0 a point in the instance's frame, 1 a world point, 2 and 3 aims,
                             // 4 a bone of `instance`, 5 a transform matrix of `instance`
  Vector3 point;
  uint32_t orientationKind;  // 0 none, 1 turned by the instance, 2 world, 3 a bone of `instance`,
                             // 4 the end bone's local rotation, 5 a transform matrix of `instance`
  Matrix matrix;
  int32_t bone = -1;         // kinds 3-5: the bone followed (negative: the target stays)
  InstanceHandle instance = {0, 0};
};

class IKComponent {
 public:
  /// A component for a skeleton of `boneCount` bones whose current matrices are `matrices`;
  /// null, with a log line, when the set-up or the skeleton fails its check.
  static std::unique_ptr<IKComponent> Create(const IKSetupData* setup, uint32_t setupBytes, const SkeletonSegment* bones,
                                             uint32_t boneCount, const Matrix* matrices);

  /// Index of the chain with this id, or -1.
  int32_t FindChain(uint32_t id) const;
  /// The 10-byte default target record of the chain's descriptor (null for a bad index).
  const uint8_t* GetChainDefaultTarget(int32_t chain) const;
  /// Sets the chain's target; kind 0 points and kind 1 goals are turned by `instanceFrame`.
  void SetChainTarget(int32_t chain, const IKTarget& target, const Matrix& instanceFrame);
  /// State 0.
  bool IsChainOn(int32_t chain) const;
  /// False and zeros when the chain is not on; else its blend.
  bool GetChainBlend(int32_t chain, bool* blendingIn, bool* blendingOut, float* weight) const;
  /// Blends the chain on over `time` frames (0: at once); false when an exclusion group forbids it.
  bool SwitchChainOn(int32_t chain, float time, uint32_t curve);
  /// Switches the chain on at full weight; false when forbidden.
  bool SwitchChainOnNow(int32_t chain);
  /// False when a chain listed before it in one of its exclusion groups is on; otherwise switches
  /// the other chains of its groups off and answers true.
  bool CanSwitchChainOn(int32_t chain);
  /// Blends the chain off over `time` frames (0: at once).
  void SwitchChainOff(int32_t chain, float time, uint32_t curve);
  /// Switches the chain off at once.
  void SwitchChainOffNow(int32_t chain);
  /// SwitchChainOn and one more user on success.
  bool AcquireChain(int32_t chain, float time, uint32_t curve);
  /// One user less (never below 0); the last switches the chain off.
  void ReleaseChain(int32_t chain, float time, uint32_t curve);
  /// A reach limit above 0 that the distance reached.
  bool IsChainBeyondReach(int32_t chain) const;
  /// The effector bone.
  int32_t GetChainEndBone(int32_t chain) const;
  /// Makes the joint with `bone` the effector; false (nothing changes) when no joint has it.
  bool SetChainEndBone(int32_t chain, int32_t bone);
  /// The set's speeds for the component and its bones.
  void ApplySpeedLimitSet(int32_t set);
  /// The write-back writes nothing until enabled again.
  void DisableWriteBack();
  /// The next write-back is skipped and the later ones write.
  void EnableWriteBackNextFrame();
  /// Later write-backs write.
  void EnableWriteBack();

  /// Moves targets that follow other instances' bones, refreshes the shared-bone flags and loads the chains' bones from `matrices`; true when
  /// some chain is not off (then Submit).
  bool Prepare(const Matrix* matrices, float timeStep);
  /// Queues the solve on `chain`.
  void Submit(JobChain* chain);
  /// After the chain's wait: the records are the component's again.
  void Solved() { submitted_ = false; }
  /// Copies solved bones into `matrices` (rotation and position, no scale); true when it wrote one.
  bool WriteBack(Matrix* matrices);
  /// Whether the next WriteBack writes (false: it only re-arms).
  bool WriteBackArmed() const { return writeBackArmed_ != 0; }

  /// The solver's view of the records, for tests and the owner's checks.
  const IKSolveData& Data() const { return data_; }

 private:
  IKComponent() = default;
  void SetUpChains();
  void LoadBones(const Matrix* matrices);
  void AnalyseSharedBones();
  void FollowTargets();
  IKChain* ChainAt(int32_t chain);
  const IKChain* ChainAt(int32_t chain) const;
  void SetBoneResults(const IKChain& chain, float weight, bool forgetSaved);

  const IKSetupData* setup_ = nullptr;
  // The part of each chain's target the solver never reads: whom kinds 3-5 follow.
  struct FollowedTarget {
    uint32_t positionKind;
    uint32_t orientationKind;
    int32_t bone;
    InstanceHandle instance;
  };

  std::unique_ptr<IKChain[]> chains_;
  std::unique_ptr<FollowedTarget[]> targets_;
  std::unique_ptr<IKBone[]> bones_;
  std::unique_ptr<IKBone[]> restBones_;
  std::unique_ptr<uint8_t[]> dirty_;
  std::unique_ptr<IKJointLimitSet[]> limitSets_;
  IKSolveData data_ = {};
  uint8_t writeBackArmed_ = 1;
  uint8_t armValue_ = 0;
  bool submitted_ = false;
};

}  // namespace zyn
