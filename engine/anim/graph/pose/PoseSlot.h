#pragma once
// How a node or the animated component holds a pose buffer, and every way poses are
// combined. A slot is empty, holds a buffer, or holds a buffer with a pose; any combine
// makes it hold a pose, the first write into a slot without one sets instead of adding.
//
//   zyn::PoseSlot pose;
//   pose.Acquire(skeleton.GetBoneCount());                  // from the pose heap
//   pose.Reset(1.0f);                                       // neutral, weight 1
//   pose.Combine(clipPose, &skeleton, zyn::PoseSlot::kAdd, nullptr, 0.5f);
//   pose.Release();
//
// Every kernel runs four bones per iteration over 16-byte lanes, in the same operation
// order as a plain per-float loop, so both give the same bits.

#include <cstddef>
#include <cstdint>

#include "engine/anim/graph/pose/PoseBuffer.h"
#include "engine/anim/graph/pose/Skeleton.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Quaternion.h"

namespace zyn {

class PoseSlot {
 public:
  /// Combine modes.
  enum Mode : uint32_t { kBlend = 0, kAdd = 1, kSubtract = 2, kAddRelativeToRest = 3 };
  /// Special bone index meaning none.
  static constexpr int32_t kNoSpecialBone = -1;

  PoseSlot() = default;
  PoseSlot(const PoseSlot&) = delete;
  PoseSlot& operator=(const PoseSlot&) = delete;

  /// Bytes of caller memory a placed buffer of `boneCount` bones needs.
  static constexpr size_t ExternalSize(uint32_t boneCount) {
    return sizeof(PoseBuffer) + sizeof(AnimBoneTransform) * boneCount + (alignof(PoseBuffer) - 1);
  }

  /// Takes a heap buffer of `boneCount` bones and holds it.
  void Acquire(uint32_t boneCount);
  /// Forgets an external buffer, or gives a heap buffer back; the slot must hold one.
  void Release();
  /// Release when a buffer is held.
  void ReleaseIfAny();
  /// Places a buffer of `boneCount` bones in caller memory of ExternalSize bytes.
  void PlaceExternal(uint32_t boneCount, void* memory);
  /// Makes the slot hold a buffer of `boneCount` bones: placed in `memory` when given (what
  /// was held is released first), else the held one when its count matches, else a heap one.
  void EnsureSize(uint32_t boneCount, void* memory);
  /// Copies another slot's pose (sizing this one to it), or releases this buffer when the
  /// source holds none.
  void Copy(const PoseSlot& source, void* memory);
  /// Every bone neutral with weight w (rotation 0, translation 0, scale w), root motion zero.
  void Reset(float weight);

  /// Adds the skeleton's rest pose with weight w over the ranges (null: every bone).
  void AddRestPose(const BoneWeightRange* ranges, const Skeleton& skeleton, float weight);
  /// Combines `source` into this pose in `mode` over the ranges with weight x.
  void Combine(const PoseSlot& source, const Skeleton* skeleton, uint32_t mode, const BoneWeightRange* ranges,
               float weight);
  /// Moves this pose toward `source` by x (rotations unwrapped first on bone 1 and the
  /// special bone); the holds-pose mark is left as it was.
  void Interpolate(const PoseSlot& source, const Skeleton* skeleton, const BoneWeightRange* ranges, float weight);
  /// Makes the pose of bone matrices: `boneMatrices` holds one world matrix per bone of the
  /// skeleton, with the instance's matrix stored just before the first; null only resets.
  /// Takes a heap buffer of the skeleton's bone count when the slot has none.
  void CaptureFromMatrices(const Skeleton& skeleton, const Matrix* boneMatrices);
  /// Position and rotation of a bone in the frame of the root bone.
  void GetBoneInRootSpace(const Skeleton& skeleton, uint32_t bone, Vector3* position, Quaternion* rotation) const;
  /// The root-space answer placed by an instance's position and rotation.
  void GetBoneInWorldSpace(const Skeleton& skeleton, uint32_t bone, const Vector3& instancePosition,
                           const Quaternion& instanceRotation, Vector3* position, Quaternion* rotation) const;

  /// The buffer, or null.
  PoseBuffer* Buffer() const { return buffer_; }
  /// The transforms, or null without a buffer.
  AnimBoneTransform* Transforms() const { return buffer_ != nullptr ? buffer_->transforms : nullptr; }
  /// Bones of the buffer, 0 without one.
  uint32_t BoneCount() const { return buffer_ != nullptr ? buffer_->boneCount : 0; }
  bool IsExternal() const { return external_ != 0; }
  bool HoldsPose() const { return holdsPose_ != 0; }
  void SetHoldsPose(bool holds) { holdsPose_ = holds ? 1 : 0; }
  int32_t SpecialBone() const { return specialBone_; }
  void SetSpecialBone(int32_t bone) { specialBone_ = bone; }

 private:
  PoseBuffer* buffer_ = nullptr;
  uint8_t external_ = 0;
  uint8_t holdsPose_ = 0;
  int32_t specialBone_ = kNoSpecialBone;
};

/// Turns rotation vector `a` by whole turns so that it lies within half a turn of `b`
/// (lane w unchanged); a zero `a` takes b's direction.
void UnwrapRotation(Vector4* a, const Vector4& b);

/// Calls fn(weight, first, end) for each range of a list (null: the default list) that
/// starts below the bone count, with end = min(last + 1, boneCount).
template <class Fn>
void ForEachBoneRange(const BoneWeightRange* ranges, uint32_t boneCount, Fn fn) {
  if (ranges == nullptr) ranges = kDefaultBoneRanges;
  for (const BoneWeightRange* range = ranges; range->first != kBoneRangeEnd; ++range) {
    if (range->first < 0 || static_cast<uint32_t>(range->first) >= boneCount) return;
    const int32_t past = range->last + 1;
    const uint32_t end =
        past < 0 ? 0 : (static_cast<uint32_t>(past) < boneCount ? static_cast<uint32_t>(past) : boneCount);
    fn(range->weight, static_cast<uint32_t>(range->first), end);
  }
}

}  // namespace zyn
