/*
 * Decides where a slot's pose buffer lives and does the plain whole-pose work on it: copying,
 * neutral fill and walking a bone up to the root. The buffer comes from the pose heap or from
 * caller memory, and external_ records which, so Release knows whether to give it back. Copy sizes
 * the slot through EnsureSize, which chooses between PlaceExternal and Acquire. Reset and the bone
 * queries do not test for a buffer, so the slot must hold one first.
 */
#include "engine/anim/graph/pose/PoseSlot.h"

#include <cstring>

#include "engine/anim/graph/pose/PoseBufferHeap.h"

namespace zyn {

// One range of weight 1 from bone 0, then the end mark in `first`; ForEachBoneRange clips the last
// bone to the real count.
const BoneWeightRange kDefaultBoneRanges[2] = {{1.0f, 0, kDefaultRangeLastBone}, {0.0f, kBoneRangeEnd, 0}};

// Overwrites buffer_ as it is, so a held buffer has to be released first, as EnsureSize does.
void PoseSlot::Acquire(uint32_t boneCount) {
  buffer_ = PoseBufferHeap::Get().Take(boneCount);
  external_ = 0;
}

void PoseSlot::Release() {
  if (external_ == 0) PoseBufferHeap::Get().Give(buffer_);
  external_ = 0;
  buffer_ = nullptr;
}

void PoseSlot::ReleaseIfAny() {
  if (buffer_ != nullptr) Release();
}

void PoseSlot::PlaceExternal(uint32_t boneCount, void* memory) {
  const uintptr_t address = reinterpret_cast<uintptr_t>(memory);
  // Rounds up to the buffer's alignment: were that 16, address 0x1003 would become 0x1010.
  // ExternalSize adds alignment - 1 bytes for this shift.
  const uintptr_t aligned = (address + alignof(PoseBuffer) - 1) & ~static_cast<uintptr_t>(alignof(PoseBuffer) - 1);
  buffer_ = reinterpret_cast<PoseBuffer*>(aligned);
  buffer_->link = {};
  buffer_->transforms = reinterpret_cast<AnimBoneTransform*>(buffer_ + 1);
  buffer_->boneCount = boneCount;
  external_ = 1;
}

void PoseSlot::EnsureSize(uint32_t boneCount, void* memory) {
  // Given memory wins even over a held buffer of the right size.
  if (memory != nullptr) ReleaseIfAny();
  if (buffer_ != nullptr && buffer_->boneCount != boneCount) Release();
  if (buffer_ != nullptr) return;
  if (memory != nullptr) {
    PlaceExternal(boneCount, memory);
  } else {
    Acquire(boneCount);
  }
}

void PoseSlot::Copy(const PoseSlot& source, void* memory) {
  // Copying onto itself with `memory` given would release the buffer about to be read.
  if (&source == this) return;
  // The mark is copied even from a source without a buffer; the special bone is not copied.
  holdsPose_ = source.holdsPose_;
  if (source.buffer_ == nullptr) {
    ReleaseIfAny();
    return;
  }
  EnsureSize(source.buffer_->boneCount, memory);
  buffer_->rootTranslation = source.buffer_->rootTranslation;
  buffer_->rootRotation = source.buffer_->rootRotation;
  memcpy(static_cast<void*>(buffer_->transforms), source.buffer_->transforms,
         sizeof(AnimBoneTransform) * source.buffer_->boneCount);
}

void PoseSlot::Reset(float weight) {
  const AnimBoneTransform neutral = {{0, 0, 0, 0}, {0, 0, 0, 0}, {weight, weight, weight, weight}};
  // Locals: the stores through the array could otherwise alias the buffer's fields and force
  // their reloads every bone.
  AnimBoneTransform* transforms = buffer_->transforms;
  const uint32_t count = buffer_->boneCount;
  // Two bones a step: the loop's own count and test cost a third of a bone's stores otherwise.
#pragma GCC unroll 2
  for (uint32_t i = 0; i < count; ++i) transforms[i] = neutral;
  buffer_->rootTranslation = {0, 0, 0, 0};
  buffer_->rootRotation = {0, 0, 0, 0};
  holdsPose_ = 0;
}

// Climbs from the bone and stops below the root, whose own transform is left out. For a chain 0,
// 1, 2 and bone 2, the position is R1 * t2 + t1 and the rotation R1 * R2. The root itself gives
// zero and identity.
void PoseSlot::GetBoneInRootSpace(const Skeleton& skeleton, uint32_t bone, Vector3* position,
                                  Quaternion* rotation) const {
  const SkeletonSegment* bones = skeleton.GetBones();
  Vector3 p = {0, 0, 0, 0};
  Quaternion q;
  q.x = q.y = q.z = 0.0f;
  q.w = 1.0f;
  Quaternion r = q;
  int32_t i = static_cast<int32_t>(bone);
  if (bones[i].parent != -1) {
    for (;;) {
      const Vector3 rotated = QuaternionRotate(r, p);
      const Vector4& t = buffer_->transforms[i].translation;
      p = {rotated.x + t.x, rotated.y + t.y, rotated.z + t.z, 0.0f};
      const int32_t j = bones[i].parent;
      const Vector4& parentRotation = buffer_->transforms[j].rotation;
      r.FromRotationVector({parentRotation.x, parentRotation.y, parentRotation.z, 0.0f});
      Quaternion own;
      const Vector4& ownRotation = buffer_->transforms[i].rotation;
      own.FromRotationVector({ownRotation.x, ownRotation.y, ownRotation.z, 0.0f});
      Quaternion product;
      QuaternionMultiply(&product, own, q);
      q = product;
      i = j;
      if (bones[j].parent == -1) break;
    }
  }
  *position = p;
  *rotation = q;
}

void PoseSlot::GetBoneInWorldSpace(const Skeleton& skeleton, uint32_t bone, const Vector3& instancePosition,
                                   const Quaternion& instanceRotation, Vector3* position, Quaternion* rotation) const {
  Vector3 local;
  Quaternion localRotation;
  GetBoneInRootSpace(skeleton, bone, &local, &localRotation);
  const Vector3 turned = QuaternionRotate(instanceRotation, local);
  *position = {turned.x + instancePosition.x, turned.y + instancePosition.y, turned.z + instancePosition.z, 0.0f};
  QuaternionMultiply(rotation, instanceRotation, localRotation);
}

}  // namespace zyn
