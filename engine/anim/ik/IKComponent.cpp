/*
 * Holds the IK state of one skeleton and moves it between the animation's matrices and the solver
 * job. Create checks the set-up and builds bones, chains and limits, after which chains are
 * switched on and off with optional blends. In a frame, Prepare resolves targets and loads the
 * bones of the chains that are on, Submit hands the shared data block to the job, and WriteBack
 * turns the marked bones back into matrices once the job is done. Chain operations that go through
 * ChainAt are a fatal error while the submitted flag is set.
 */
#include "engine/anim/ik/IKComponent.h"

#include <cmath>
#include <cstring>

#include "engine/anim/graph/pose/BoneMatrices.h"
#include "engine/anim/ik/IKComponentJob.h"
#include "engine/anim/ik/IKInstanceParts.h"
#include "engine/core/FatalError.h"
#include "engine/core/log/Log.h"
#include "engine/core/math/MatrixInverse.h"

namespace zyn {

namespace {

// Kinds 0 and 1 are turned into a position once, when the target is set. Kinds 3 to 5 name a bone
// and are looked up again each frame by FollowTargets.
enum TargetKind : uint32_t {
  kTargetInInstanceFrame = 0,
  kTargetInWorld = 1,
  kTargetAimWithGoal = 3,
  kTargetBone = 4,
  kTargetTransformBone = 5
};
// The two bone kinds, 3 and 5, are refreshed each frame by FollowTargets, and the others are
// settled when the target is set.
enum OrientationKind : uint32_t {
  kNoGoal = 0,
  kGoalTurnedByInstance = 1,
  kGoalInWorld = 2,
  kGoalBone = 3,
  kGoalLocal = 4,
  kGoalTransformBone = 5
};
constexpr uint32_t kDirtyRounding = 16;

Quaternion RotationOf(const Matrix& m) {
  Quaternion q;
  q.FromMatrix(m);
  return q;
}

Vector3 TranslationOf(const Matrix& m) { return {m.m[3][0], m.m[3][1], m.m[3][2], 0.0f}; }

// m x inverse(parent): the bone's matrix relative to its parent.
Matrix Relative(const Matrix& m, const Matrix& parent) {
  Matrix inverse, relative;
  MatrixInverse(&inverse, parent);
  MatrixMultiply(&relative, inverse, m);
  return relative;
}

}  // namespace

std::unique_ptr<IKComponent> IKComponent::Create(const IKSetupData* setup, uint32_t setupBytes,
                                                 const SkeletonSegment* bones, uint32_t boneCount,
                                                 const Matrix* matrices) {
  // This check has to come first, because the loop below already follows the set-up's chain and
  // joint pointers. A refusal is logged and gives null, with nothing built.
  const IKSetupCheck check = CheckIKSetup(setup, setupBytes, boneCount);
  if (check != IKSetupCheck::kGood) {
    Log("IK set-up refused: %s", IKSetupCheckName(check));
    return nullptr;
  }
  if (CheckSkeleton(bones, boneCount) != SkeletonCheck::kGood || boneCount > kMaxIKBones) {
    Log("IK set-up refused: a skeleton of %u bones with a parent after its child", boneCount);
    return nullptr;
  }
  for (uint32_t c = 0; c < setup->chainCount; ++c) {
    // Loading the bones writes the first joint bone's parent.
    if (bones[setup->chains.Get()[c].joints.Get()[0].bone].parent < 0) {
      Log("IK set-up refused: chain %u starts at a root bone", c);
      return nullptr;
    }
  }
  std::unique_ptr<IKComponent> component(new IKComponent());
  IKComponent& c = *component;
  // The set-up is kept by pointer and read throughout the component's life, so it must outlive the
  // component.
  c.setup_ = setup;
  c.bones_.reset(new IKBone[boneCount]);
  c.restBones_.reset(new IKBone[boneCount]);
  // The flag array is rounded up to a multiple of 16 bytes: 17 bones get 32 bytes. The extra bytes
  // start at zero and belong to no bone.
  const uint32_t dirtyBytes = (boneCount + kDirtyRounding - 1) / kDirtyRounding * kDirtyRounding;
  c.dirty_.reset(new uint8_t[dirtyBytes]());
  for (uint32_t b = 0; b < boneCount; ++b) {
    IKBone& bone = c.bones_[b];
    bone = {};
    bone.maxSpeed = -1.0f;
    bone.parent = bones[b].parent;
    bone.worldRotation = RotationOf(matrices[b]);
    bone.worldPosition = TranslationOf(matrices[b]);
    const Matrix local = bone.parent >= 0 ? Relative(matrices[b], matrices[bone.parent]) : matrices[b];
    bone.localRotation = RotationOf(local);
    bone.localOffset = TranslationOf(local);
    bone.animatedRotation = bone.savedRotation = bone.resultRotation = bone.localRotation;
    // The pose passed to Create is kept as the rest pose, which LoadBones uses for chains that
    // start from it.
    c.restBones_[b] = bone;
  }
  // The data block points into arrays the component owns, so replacing one of them means setting
  // its pointer here again.
  c.data_.bones = c.bones_.get();
  c.data_.dirty = c.dirty_.get();
  c.data_.boneCount = static_cast<int32_t>(boneCount);
  c.data_.maxSpeed = -1.0f;
  // Must follow the bone loop and the bone count, since chain lengths, subtree ends and speed
  // limits are worked out from them.
  c.SetUpChains();
  return component;
}

void IKComponent::SetUpChains() {
  data_.iterations = static_cast<int32_t>(setup_->iterations);
  data_.tolerance = setup_->tolerance;
  const uint32_t count = setup_->chainCount;
  chains_.reset(new IKChain[count]);
  targets_.reset(new FollowedTarget[count]());
  for (uint32_t i = 0; i < count; ++i) {
    const IKChainSetup& source = setup_->chains.Get()[i];
    IKChain& chain = chains_[i];
    chain = {};
    chain.distance = -1.0f;
    chain.state = kIKChainOff;
    chain.jointCount = static_cast<int32_t>(source.jointCount);
    for (uint32_t j = 0; j < source.jointCount; ++j) {
      const IKJointSetup& joint = source.joints.Get()[j];
      chain.joints[j] = {joint.bone, joint.stiffness, joint.twoBone};
    }
    chain.solverKind = static_cast<int32_t>(source.solverKind);
    chain.jointOrder = static_cast<int32_t>(source.jointOrder);
    chain.startMode = static_cast<int32_t>(source.startMode);
    chain.limitSet = source.limitSet;
    chain.weight = source.weight;
    chain.reachLimit = source.reachLimit;
    chain.blendOutTime = source.blendOutTime;
    chain.pin = source.pin;
    chain.endJoint = chain.jointCount - 1;
    chain.endBone = chain.joints[chain.endJoint].bone;
    // The last bone ends the first bone's subtree: every later bone whose parent line meets it.
    const int32_t first = chain.joints[0].bone;
    // Parents come before their children, so a walk upwards can stop as soon as it reaches or
    // passes `first`. With first 3 and parents 4 to 3, 5 to 2 and 6 to 4, the last bone is 6. The
    // range 3 to 6 then also covers bone 5, which is not in the subtree.
    chain.lastBone = first;
    for (int32_t k = first + 1; k < data_.boneCount; ++k) {
      int32_t up = k;
      while (up != -1 && up > first) up = bones_[up].parent;
      if (up == first) chain.lastBone = k;
    }
    for (int32_t j = 0; j < chain.jointCount; ++j) chain.length += bones_[chain.joints[j].bone].localOffset.Length();
  }
  data_.chains = chains_.get();
  data_.chainCount = static_cast<int32_t>(count);
  limitSets_.reset(new IKJointLimitSet[setup_->limitSetCount]);
  for (uint32_t s = 0; s < setup_->limitSetCount; ++s) {
    // Entries are read in place from the object data, which outlives its components.
    limitSets_[s] = {setup_->limitSets.Get()[s].entries.Get(), static_cast<int32_t>(setup_->limitSets.Get()[s].count)};
  }
  data_.limitSets = limitSets_.get();
  data_.limitSetCount = static_cast<int32_t>(setup_->limitSetCount);
  // An index of -1 means the set-up starts without a speed limit set, leaving the -1 speeds
  // written by Create.
  if (setup_->speedLimitSet != -1) ApplySpeedLimitSet(setup_->speedLimitSet);
}

// Turns an index into a chain, or null when it is out of range, so a failed FindChain can be
// passed on without a separate check. The fatal error guards the chains while the job may be
// working on the same memory.
IKChain* IKComponent::ChainAt(int32_t chain) {
  if (submitted_) FatalError("An IK chain operation between the IK jobs' submit and wait\n");
  return chain >= 0 && chain < data_.chainCount ? &chains_[chain] : nullptr;
}

const IKChain* IKComponent::ChainAt(int32_t chain) const {
  if (submitted_) FatalError("An IK chain operation between the IK jobs' submit and wait\n");
  return chain >= 0 && chain < data_.chainCount ? &chains_[chain] : nullptr;
}

int32_t IKComponent::FindChain(uint32_t id) const {
  for (uint32_t i = 0; i < setup_->chainCount; ++i) {
    if (setup_->chains.Get()[i].chainId == id) return static_cast<int32_t>(i);
  }
  return -1;
}

const uint8_t* IKComponent::GetChainDefaultTarget(int32_t chain) const {
  return ChainAt(chain) != nullptr ? setup_->chains.Get()[chain].defaultTarget : nullptr;
}

// Sets what can be settled now and stores the rest for FollowTargets. A target given in the
// instance's frame is converted with the frame passed in, so it does not move with the instance
// until it is set again.
void IKComponent::SetChainTarget(int32_t index, const IKTarget& target, const Matrix& instanceFrame) {
  IKChain* chain = ChainAt(index);
  if (chain == nullptr) return;
  chain->positionKind = target.positionKind;
  chain->targetPoint = target.point;
  targets_[index] = {target.positionKind, target.orientationKind, target.bone, target.instance};
  if (target.positionKind == kTargetInInstanceFrame) {
    chain->targetPosition = TransformPoint({target.point.x, target.point.y, target.point.z, 1.0f}, instanceFrame);
  } else if (target.positionKind == kTargetInWorld) {
    chain->targetPosition = target.point;
  }
  switch (target.orientationKind) {
    case kNoGoal: chain->goalMode = 0; break;
    case kGoalTurnedByInstance: {
      Matrix rotation = instanceFrame;
      // With the translation removed, the instance only turns the goal and does not shift it.
      rotation.SetTranslation({0.0f, 0.0f, 0.0f, 0.0f});
      MatrixMultiply(&chain->goal, rotation, target.matrix);
      chain->goalMode = 1;
      break;
    }
    case kGoalInWorld: chain->goal = target.matrix; chain->goalMode = 1; break;
    case kGoalLocal: chain->goal = target.matrix; chain->goalMode = 2; break;
    // Bone kinds leave the goal and its mode as they were until FollowTargets finds the bone.
    default: break;
  }
}

bool IKComponent::IsChainOn(int32_t index) const {
  const IKChain* chain = ChainAt(index);
  return chain != nullptr && chain->state == kIKChainActive;
}

// The three outputs are written even for a bad index or a chain that is off, as false, false and
// 0.
bool IKComponent::GetChainBlend(int32_t index, bool* blendingIn, bool* blendingOut, float* weight) const {
  const IKChain* chain = ChainAt(index);
  const bool on = chain != nullptr && chain->state == kIKChainActive;
  *blendingIn = on && chain->blendDirection == kIKBlendingIn;
  *blendingOut = on && chain->blendDirection == kIKBlendingOut;
  *weight = on ? chain->blendWeight : 0.0f;
  return on;
}

void IKComponent::SetBoneResults(const IKChain& chain, float weight, bool forgetSaved) {
  for (int32_t b = chain.joints[0].bone; b < chain.lastBone; ++b) {
    bones_[b].resultWeight = weight;
    if (forgetSaved) bones_[b].savedValid = 0;
  }
}

// Starts a blend towards the IK pose. The blend weight is not reset, so a chain caught while
// blending out at 0.4 turns round from 0.4 instead of jumping.
bool IKComponent::SwitchChainOn(int32_t index, float time, uint32_t curve) {
  IKChain* chain = ChainAt(index);
  if (chain == nullptr) return false;
  // A chain already on or blending in counts as success and its blend is not restarted.
  if (chain->state == kIKChainActive && chain->blendDirection != kIKBlendingOut) return true;
  // Zero time is handled apart because the blend rate is 1 / time. A time of 4 gives a rate of
  // 0.25.
  if (time == 0.0f) return SwitchChainOnNow(index);
  if (!CanSwitchChainOn(index)) return false;
  chain->blendCurve = curve;
  chain->state = kIKChainActive;
  chain->blendDirection = kIKBlendingIn;
  chain->distance = -1.0f;
  chain->blendRate = 1.0f / time;
  // Clearing the flag makes the next LoadBones save the joints' current animated rotations in
  // place of those from an earlier use.
  for (int32_t j = 0; j < chain->jointCount; ++j) bones_[chain->joints[j].bone].savedValid = 0;
  return true;
}

bool IKComponent::SwitchChainOnNow(int32_t index) {
  IKChain* chain = ChainAt(index);
  if (chain == nullptr || !CanSwitchChainOn(index)) return false;
  chain->state = kIKChainActive;
  chain->blendDirection = kIKSteady;
  chain->blendWeight = 1.0f;
  chain->distance = -1.0f;
  SetBoneResults(*chain, 1.0f, true);
  return true;
}

// Asking has a side effect: on success, the other chains in each exclusion group that lists this
// one are switched off at once. In a group listing 2, 5, 7, chain 5 is refused while 2 is on,
// unless 2 is already blending out; otherwise 2 and 7 are both cut off. Testing all groups before
// changing any means a refusal leaves every chain as it was.
bool IKComponent::CanSwitchChainOn(int32_t index) {
  if (ChainAt(index) == nullptr) return false;
  const uint32_t groups = setup_->exclusionGroupCount;
  for (uint32_t pass = 0; pass < 2; ++pass) {
    // Pass 0 looks for a chain of higher priority that is on; pass 1 switches the others off.
    for (uint32_t g = 0; g < groups; ++g) {
      const IKExclusionGroup& group = setup_->exclusionGroups.Get()[g];
      const int32_t* listed = group.chains.Get();
      uint32_t at = 0;
      while (at < group.count && listed[at] != index) ++at;
      if (at == group.count) continue;
      for (uint32_t i = 0; i < group.count; ++i) {
        const IKChain& other = chains_[listed[i]];
        if (pass == 0 && i < at && other.state == kIKChainActive && other.blendDirection != kIKBlendingOut) return false;
        if (pass == 1 && i != at) SwitchChainOffNow(listed[i]);
      }
    }
  }
  return true;
}

void IKComponent::SwitchChainOff(int32_t index, float time, uint32_t curve) {
  IKChain* chain = ChainAt(index);
  // A chain already blending out keeps its rate and curve, so repeated calls do not restart the
  // blend.
  if (chain == nullptr || chain->state == kIKChainOff || chain->blendDirection == kIKBlendingOut) return;
  if (time == 0.0f) {
    SwitchChainOffNow(index);
    return;
  }
  chain->blendCurve = curve;
  // The state stays active during the blend, so Prepare goes on loading the chain's bones.
  chain->blendDirection = kIKBlendingOut;
  chain->blendRate = 1.0f / time;
}

void IKComponent::SwitchChainOffNow(int32_t index) {
  IKChain* chain = ChainAt(index);
  if (chain == nullptr) return;
  chain->state = kIKChainOff;
  chain->blendDirection = kIKSteady;
  chain->blendWeight = 0.0f;
  SetBoneResults(*chain, 0.0f, false);
}

// Counts users of a chain, so that it stays on until the last one releases it. A refused switch
// does not count, and such a caller must not call ReleaseChain. A second user joins the running
// chain without restarting its blend, and the count stops at 255.
bool IKComponent::AcquireChain(int32_t index, float time, uint32_t curve) {
  if (!SwitchChainOn(index, time, curve)) return false;
  IKChain* chain = ChainAt(index);
  if (chain->useCount != UINT8_MAX) ++chain->useCount;
  return true;
}

void IKComponent::ReleaseChain(int32_t index, float time, uint32_t curve) {
  IKChain* chain = ChainAt(index);
  if (chain == nullptr) return;
  // Stops at 0: a release too many must not wrap the count and keep the chain on.
  if (chain->useCount > 0) --chain->useCount;
  if (chain->useCount < 1) SwitchChainOff(index, time, curve);
}

bool IKComponent::IsChainBeyondReach(int32_t index) const {
  const IKChain* chain = ChainAt(index);
  // A limit of 0 or less turns the test off. The distance is -1 from switching on until it is
  // measured, which lies below any positive limit and so gives false.
  return chain != nullptr && chain->reachLimit > 0.0f && chain->distance >= chain->reachLimit;
}

int32_t IKComponent::GetChainEndBone(int32_t index) const {
  const IKChain* chain = ChainAt(index);
  return chain != nullptr ? chain->endBone : -1;
}

bool IKComponent::SetChainEndBone(int32_t index, int32_t bone) {
  IKChain* chain = ChainAt(index);
  if (chain == nullptr) return false;
  // Only a joint of the chain can become its end. Joint index and bone are changed together, and
  // any other bone leaves both untouched and returns false.
  for (int32_t j = 0; j < chain->jointCount; ++j) {
    if (chain->joints[j].bone == bone) {
      chain->endJoint = j;
      chain->endBone = bone;
      return true;
    }
  }
  return false;
}

// `index` must name an existing set. All bones are reset before the entries are applied, so limits
// from an earlier set do not linger on bones the new one leaves out. If a bone is listed twice,
// the later entry wins.
void IKComponent::ApplySpeedLimitSet(int32_t index) {
  const IKSpeedLimitSet& set = setup_->speedLimitSets.Get()[index];
  data_.maxSpeed = set.maxSpeed > 0.0f ? set.maxSpeed : -1.0f;
  for (int32_t b = 0; b < data_.boneCount; ++b) bones_[b].maxSpeed = -1.0f;
  for (uint32_t e = 0; e < set.count; ++e) bones_[set.entries.Get()[e].bone].maxSpeed = set.entries.Get()[e].maxSpeed;
}

void IKComponent::DisableWriteBack() {
  writeBackArmed_ = 0;
  armValue_ = 0;
}

// The next WriteBack only arms itself and returns false, and the one after it is the first to
// write matrices.
void IKComponent::EnableWriteBackNextFrame() {
  writeBackArmed_ = 0;
  armValue_ = 1;
}

void IKComponent::EnableWriteBack() { writeBackArmed_ = 1; }

// Finds bones used by two or more chains that are on. In a group with chains 0, 1 and 3 where 0
// and 3 are on, the bone and those two chains are marked and chain 1 is not. The tables are
// cleared and rebuilt in each Prepare because chains may have been switched since.
void IKComponent::AnalyseSharedBones() {
  memset(data_.sharedBone, 0, sizeof data_.sharedBone);
  memset(data_.sharedChain, 0, sizeof data_.sharedChain);
  data_.hasSharedBones = 0;
  for (uint32_t g = 0; g < setup_->boneGroupCount; ++g) {
    const IKBoneGroup& group = setup_->boneGroups.Get()[g];
    uint32_t on = 0;
    for (uint32_t e = 0; e < group.count; ++e) on += chains_[group.entries.Get()[e].chain].state != kIKChainOff;
    if (on < 2) continue;
    data_.sharedBone[group.bone] = 1;
    data_.hasSharedBones = 1;
    for (uint32_t e = 0; e < group.count; ++e) {
      const int32_t chain = group.entries.Get()[e].chain;
      if (chains_[chain].state != kIKChainOff) data_.sharedChain[chain] = 1;
    }
  }
  data_.secondPass = data_.hasSharedBones == 0;
}

void IKComponent::LoadBones(const Matrix* matrices) {
  bones_[0].worldRotation = RotationOf(matrices[0]);
  bones_[0].worldPosition = TranslationOf(matrices[0]);
  for (int32_t c = 0; c < data_.chainCount; ++c) {
    const IKChain& chain = chains_[c];
    if (chain.state == kIKChainOff) continue;
    const int32_t first = chain.joints[0].bone;
    // The index cannot be -1, because Create refuses chains that start at a root bone. The
    // parent's world transform is loaded because the chain's bones are placed relative to it.
    IKBone& parent = bones_[bones_[first].parent];
    parent.worldRotation = RotationOf(matrices[bones_[first].parent]);
    parent.worldPosition = TranslationOf(matrices[bones_[first].parent]);
    for (int32_t b = first; b <= chain.lastBone; ++b) {
      IKBone& bone = bones_[b];
      dirty_[b] = 1;
      const Matrix relative = Relative(matrices[b], matrices[bone.parent]);
      bone.animatedRotation = RotationOf(relative);
      // The saved rotation is taken once after the flag is cleared and then kept, so it does not
      // follow the animation frame by frame.
      if (bone.savedValid == 0) {
        bone.savedRotation = bone.animatedRotation;
        bone.savedValid = 1;
      }
      bone.localOffset = TranslationOf(relative);
      // Start mode 0 begins from the rest pose, 2 from the saved rotation and any other value from
      // the current animation.
      bone.localRotation = chain.startMode == 0   ? restBones_[b].localRotation
                           : chain.startMode == 2 ? bone.savedRotation
                                                  : bone.animatedRotation;
    }
    // Runs after the whole range is loaded, since the local rotations chosen above may differ from
    // the animated ones and the world transforms must agree with them.
    IKForwardKinematics(&data_, first, chain.lastBone);
  }
}

void IKComponent::FollowTargets() {
  IKInstanceParts& parts = IKInstancePartsSlot().Get();
  for (int32_t c = 0; c < data_.chainCount; ++c) {
    IKChain& chain = chains_[c];
    const FollowedTarget& target = targets_[c];
    // A target whose instance is gone, or a negative bone, stays where it was.
    if (target.bone < 0) continue;
    // An aim target fills only the goal matrix, while a bone goal also switches the goal mode on.
    // If the lookup fails, the values of the last successful frame stay.
    const bool followsBone = target.positionKind == kTargetAimWithGoal || target.positionKind == kTargetBone ||
                             target.orientationKind == kGoalBone;
    Matrix world;
    if (followsBone && parts.BoneWorldMatrix(target.instance, target.bone, &world)) {
      if (target.positionKind == kTargetBone) chain.targetPosition = TranslationOf(world);
      if (target.positionKind == kTargetAimWithGoal) chain.goal = world;
      if (target.orientationKind == kGoalBone) {
        chain.goalMode = 1;
        chain.goal = world;
      }
    }
    if (target.positionKind != kTargetTransformBone && target.orientationKind != kGoalTransformBone) continue;
    const Matrix* matrix = parts.TransformBoneMatrix(target.instance, target.bone);
    if (matrix == nullptr) continue;
    if (target.positionKind == kTargetTransformBone) chain.targetPosition = TranslationOf(*matrix);
    if (target.orientationKind == kGoalTransformBone) {
      chain.goalMode = 1;
      chain.goal = *matrix;
    }
  }
}

bool IKComponent::Prepare(const Matrix* matrices, float timeStep) {
  bool work = false;
  for (int32_t c = 0; c < data_.chainCount; ++c) work |= chains_[c].state != kIKChainOff;
  // With every chain off, nothing is loaded or marked, and false tells the caller there is no work
  // to submit.
  if (!work) return false;
  FollowTargets();
  AnalyseSharedBones();
  LoadBones(matrices);
  data_.timeStep = timeStep;
  return true;
}

void IKComponent::Submit(JobChain* chain) {
  // Set before the job is handed over, so no chain operation can slip in once it may be running.
  // The job gets the address of the component's own data, so the component must stay alive until
  // the job has finished.
  submitted_ = true;
  SubmitIKJob(chain, &data_);
}

bool IKComponent::WriteBack(Matrix* matrices) {
  // While disarmed, it writes nothing and takes over the pending arm value: 0 keeps it disarmed,
  // and 1 lets the next call write.
  if (writeBackArmed_ == 0) {
    writeBackArmed_ = armValue_;
    return false;
  }
  bool wrote = false;
  for (int32_t b = 0; b < data_.boneCount; ++b) {
    // Only bones marked by LoadBones are replaced, and clearing the mark keeps a later call from
    // writing the same result again. The new matrix is built from rotation and position alone.
    if (dirty_[b] == 0) continue;
    matrices[b].FromQuaternionTranslation(bones_[b].worldRotation, bones_[b].worldPosition);
    dirty_[b] = 0;
    wrote = true;
  }
  return wrote;
}

}  // namespace zyn
