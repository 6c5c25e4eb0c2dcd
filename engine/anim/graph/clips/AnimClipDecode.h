#pragma once
// Decoding a checked clip into a pose: the one path that the decompression job and inline
// evaluation share, so both give the same bits on any CPU.
//
//   zyn::AnimDecompressRequest request = {};
//   request.boneCount = skeleton.GetBoneCount();
//   request.flags = zyn::kAnimRequestFill;
//   request.clip = clip; request.weight = 1.0f; request.frame = 3; request.fraction = 0.5f;
//   zyn::CopyBoneWeightRanges(request.ranges, nullptr);
//   zyn::SetAllBones(request.drawableBones); ... request.bonesPresent from the channel map
//   zyn::DecodeClipFrame(request, channelToBone, skeleton.GetBones(), pose, nullptr, nullptr, nullptr);

#include <cstdint>

#include "engine/anim/graph/clips/AnimClip.h"
#include "engine/anim/graph/pose/PoseBuffer.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"
#include "engine/core/skinning/SkeletonSegment.h"

namespace zyn {

struct AnimClipDecodeTable;

/// Request flags.
enum AnimRequestFlags : uint8_t {
  kAnimRequestCarried = 1 << 0,     // kept for the caller, not read by the decoder
  kAnimRequestLoop = 1 << 1,        // frame 0 interpolates from the last frame, carrying the root
  kAnimRequestFill = 1 << 2,        // bones of weighted ranges the clip lacks get the neutral transform
  kAnimRequestAccumulate = 1 << 3,  // add into the pose instead of storing
};

/// Ranges a request holds, beside its terminator.
inline constexpr uint32_t kMaxRequestRanges = 9;
/// Words of a 256-bit bone set.
inline constexpr uint32_t kBoneSetWords = 8;
/// Map entry of a channel whose bone the skeleton lacks.
inline constexpr uint16_t kUnmappedChannel = 0xFFFF;

/// What to decode: a runtime record, never stored.
struct AnimDecompressRequest {
  uint32_t boneCount;                          // bones of the target skeleton, at most 250
  uint8_t flags;                               // AnimRequestFlags
  const AnimClip* clip;
  float weight;
  int32_t frame;
  float fraction;
  BoneWeightRange ranges[kMaxRequestRanges + 1];
  uint32_t drawableBones[kBoneSetWords];       // a bone is decoded only when its bit is set
  uint32_t bonesPresent[kBoneSetWords];        // bones some channel of the clip drives
  const AnimClipDecodeTable* table;            // null: the clip's kept table (main thread), else one
                                               // built for this decode
};

/// Floats the extra tracks of a clip write beside a pose: eight custom vectors, one vector per
/// bone and a mask of each. Laid out right behind the pose in a decompression output area.
struct alignas(16) AnimExtraTrackArea {
  Vector4 custom[kAnimCustomVectors];
  uint8_t customMask;      // bit i: custom vector i written
  uint8_t boneMask;        // components of the per-bone vectors written (1 x, 2 y, 4 z, 8 w)
  Vector4* Bones() { return reinterpret_cast<Vector4*>(this + 1); }
  const Vector4* Bones() const { return reinterpret_cast<const Vector4*>(this + 1); }
  /// Bytes of an area for `bones` bones.
  static uint32_t SizeFor(uint32_t bones) { return sizeof(AnimExtraTrackArea) + bones * sizeof(Vector4); }
};

/// Sets every bit of a bone set.
void SetAllBones(uint32_t* bones);
/// True when bone b's bit is set.
inline bool HasBone(const uint32_t* bones, uint32_t b) { return (bones[b >> 5] >> (b & 31)) & 1; }

/// Expands a range list (null: the default list) into one weight per bone, 0 where no range reaches.
void ExpandBoneWeights(const BoneWeightRange* ranges, float* weights, uint32_t count);
/// Copies up to nine ranges (null: the default list), clamps every last bone to 249 and ends the list.
void CopyBoneWeightRanges(BoneWeightRange* destination, const BoneWeightRange* source);

/// Decodes a clip of two or more frames into `pose` (request.boneCount transforms). `channelToBone`
/// maps channels to bones (null: no channel is mapped); `extras` receives the extra tracks when
/// the clip has some; the root outputs, when both are given, receive the first channel's
/// unweighted translation and rotation vector.
void DecodeClipFrame(const AnimDecompressRequest& request, const uint16_t* channelToBone, const SkeletonSegment* bones,
                     AnimBoneTransform* pose, AnimExtraTrackArea* extras, Vector4* rootTranslation,
                     Vector4* rootRotation);

/// Decodes a one-frame clip into `pose`, weighting each bone by weight x weights[bone]; adds when
/// `holdsPose`, else stores. Channels mapped to bones at or past `boneCount` are skipped.
void DecodeSingleFrameClip(uint32_t boneCount, const AnimClip& clip, const uint16_t* channelToBone,
                           const float* weights, const SkeletonSegment* bones, float weight, AnimBoneTransform* pose,
                           bool holdsPose);

/// Decodes the extra tracks of a one-frame clip into `extras` (for `boneCount` bones).
void DecodeSingleFrameExtraTracks(uint32_t boneCount, const AnimClip& clip, AnimExtraTrackArea* extras);

/// The first channel's root rotation and translation at `time` of a clip of two or more frames
/// (identity and zero for a one-frame clip or a time not above 0).
void SampleClipRoot(Quaternion* rotation, Vector4* translation, const AnimClip& clip, float time);

}  // namespace zyn
