/*
 * Allocates the bones, channel map, pose and extra-track area once and reuses them for every
 * request. The frame count then picks the route: a one-frame clip returns after the single-frame
 * calls, while others go through each pairing of flags and frame and end in the root sampler. The
 * clip must already have passed its load check, and no decoded value is compared here.
 */
#pragma once
// Decodes an accepted clip every way the animation system does (every frame kind, loop, fill,
// accumulate, extra tracks, the one-frame path, the root sampler) over a made-up skeleton of
// `boneCount` bones, so a read outside the clip's bytes shows.

#include <cstdint>
#include <vector>

#include "engine/anim/graph/clips/AnimClip.h"
#include "engine/anim/graph/clips/AnimClipDecode.h"

namespace fuzz {

inline void DecodeEveryWay(const zyn::AnimClip& clip, uint32_t boneCount) {
  std::vector<zyn::SkeletonSegment> bones(boneCount);
  for (uint32_t i = 0; i < boneCount; ++i) {
    bones[i] = {};
    bones[i].pivot[0] = 1.0f;
    bones[i].pivot[1] = 0.5f * i;
    bones[i].parent = static_cast<int32_t>(i) - 1;
  }
  std::vector<uint16_t> map(clip.channelCount);
  // Channels 6, 13, 20 and so on stay unmapped. The others cycle through 0 to boneCount, so with
  // 12 bones channel 12 gets 12, one past the last bone.
  for (uint32_t c = 0; c < clip.channelCount; ++c) map[c] = c % 7 == 6 ? zyn::kUnmappedChannel : static_cast<uint16_t>(c % (boneCount + 1));
  std::vector<zyn::AnimBoneTransform> pose(boneCount);
  std::vector<uint8_t> area(zyn::AnimExtraTrackArea::SizeFor(boneCount) + 16);
  // Rounding up to a 16-byte boundary skips at most 15 bytes, so the 16 spare ones keep the full
  // SizeFor inside the vector.
  auto* extras = reinterpret_cast<zyn::AnimExtraTrackArea*>((reinterpret_cast<uintptr_t>(area.data()) + 15) & ~uintptr_t{15});
  if (clip.frameCount == 1) {
    std::vector<float> weights(boneCount, 1.0f);
    zyn::DecodeSingleFrameClip(boneCount, clip, map.data(), weights.data(), bones.data(), 1.0f, pose.data(), false);
    if (clip.extraTrackCount != 0) zyn::DecodeSingleFrameExtraTracks(boneCount, clip, extras);
    return;
  }
  const uint8_t flagSets[] = {0, zyn::kAnimRequestLoop | zyn::kAnimRequestFill, zyn::kAnimRequestAccumulate};
  for (uint8_t flags : flagSets) {
    // A 6-frame clip is asked for frames -3, 0, 1, 5 and 11.
    for (int32_t frame : {-3, 0, 1, clip.frameCount - 1, clip.frameCount + 5}) {
      zyn::AnimDecompressRequest request = {};
      request.boneCount = boneCount;
      request.flags = flags;
      request.clip = &clip;
      request.weight = 1.0f;
      request.frame = frame;
      request.fraction = 0.5f;
      zyn::CopyBoneWeightRanges(request.ranges, nullptr);
      zyn::SetAllBones(request.drawableBones);
      zyn::Vector4 rootT, rootR;
      zyn::DecodeClipFrame(request, map.data(), bones.data(), pose.data(), extras, &rootT, &rootR);
    }
  }
  zyn::Quaternion rotation;
  zyn::Vector4 translation;
  for (float time : {-1.0f, 0.5f, 37.0f, 1e9f}) zyn::SampleClipRoot(&rotation, &translation, clip, time * clip.frameDuration);
}

}  // namespace fuzz
