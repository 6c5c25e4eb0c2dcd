// Animation clips: the input is a clip record whose block pointers are offsets from its start
// (0: none), placed in game-heap memory of exactly its size and fixed up as the loader's
// relocations would. A clip the load check accepts must decode (every frame kind, loop, fill,
// accumulate, extra tracks, one-frame path, root sampler) within its bytes.
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/anim/graph/AnimClip.h"
#include "engine/anim/graph/AnimClipDecode.h"
#include "fuzz/LowBlock.h"
#include "tools/packer/AnimClipWriter.h"

namespace {

void DecodeEveryWay(const zyn::AnimClip& clip, uint32_t boneCount) {
  std::vector<zyn::SkeletonSegment> bones(boneCount);
  for (uint32_t i = 0; i < boneCount; ++i) {
    bones[i] = {};
    bones[i].pivot[0] = 1.0f;
    bones[i].pivot[1] = 0.5f * i;
    bones[i].parent = static_cast<int32_t>(i) - 1;
  }
  std::vector<uint16_t> map(clip.channelCount);
  for (uint32_t c = 0; c < clip.channelCount; ++c) map[c] = c % 7 == 6 ? zyn::kUnmappedChannel : static_cast<uint16_t>(c % (boneCount + 1));
  std::vector<zyn::AnimBoneTransform> pose(boneCount);
  std::vector<uint8_t> area(zyn::AnimExtraTrackArea::SizeFor(boneCount) + 16);
  auto* extras = reinterpret_cast<zyn::AnimExtraTrackArea*>((reinterpret_cast<uintptr_t>(area.data()) + 15) & ~uintptr_t{15});
  if (clip.frameCount == 1) {
    std::vector<float> weights(boneCount, 1.0f);
    zyn::DecodeSingleFrameClip(boneCount, clip, map.data(), weights.data(), bones.data(), 1.0f, pose.data(), false);
    if (clip.extraTrackCount != 0) zyn::DecodeSingleFrameExtraTracks(boneCount, clip, extras);
    return;
  }
  const uint8_t flagSets[] = {0, zyn::kAnimRequestLoop | zyn::kAnimRequestFill, zyn::kAnimRequestAccumulate};
  for (uint8_t flags : flagSets) {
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 16) return 0;
  fuzz::LowBlock block(data, size);
  const uint32_t bytes = static_cast<uint32_t>(size);
  if (bytes >= sizeof(zyn::AnimClip)) {
    packer::PlaceAnimClip(block.get(), static_cast<uint32_t>(reinterpret_cast<uintptr_t>(block.get())));
  }
  const auto* clip = reinterpret_cast<const zyn::AnimClip*>(block.get());
  if (zyn::CheckAnimClip(clip, bytes) != zyn::AnimClipCheck::kGood) return 0;
  // The unread byte at 0x37 picks the skeleton's size.
  DecodeEveryWay(*clip, 1 + clip->unread37 % zyn::kMaxClipChannels);
  return 0;
}
