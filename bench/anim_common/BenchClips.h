#pragma once
// What the animation benchmarks build their scenes from: clips loaded into the animation table
// as loaded clips are (every bone's rotation vector and translation as full-rate curves, the
// decode table kept) and a straight chain of bones.
//
//   bench::TableClip walk(900, 32, 60, [](uint32_t bone, uint32_t frame, uint32_t lane) { ... });

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/anim/graph/clips/AnimClip.h"
#include "engine/anim/graph/clips/AnimClipDecodeTable.h"
#include "engine/core/skinning/SkeletonSegment.h"
#include "engine/resource/AnimationTable.h"
#include "tools/packer/anim/AnimClipWriter.h"

namespace bench {

/// The value of one curve key: bone, frame, lane (three rotation then three translation lanes).
using ClipKeys = std::function<float(uint32_t bone, uint32_t frame, uint32_t lane)>;

class TableClip {
 public:
  static constexpr uint32_t kLanes = 6;
  static constexpr uint16_t kRotationAndTranslation = 0x0077;

  TableClip(uint16_t tableId, uint16_t frames, uint32_t bones, const ClipKeys& key) : id(tableId) {
    packer::AnimClipWriter writer;
    writer.animationId = id;
    writer.frameCount = frames;
    for (uint32_t b = 0; b < bones; ++b) {
      std::vector<packer::ClipCurve> curves;
      for (uint32_t lane = 0; lane < kLanes; ++lane) {
        std::vector<float> keys(frames);
        for (uint32_t f = 0; f < frames; ++f) keys[f] = key(b, f, lane);
        curves.push_back(packer::ClipCurve::Full(keys));
      }
      writer.channels.push_back({static_cast<uint16_t>(b), kRotationAndTranslation, curves});
    }
    const std::vector<uint8_t> bytes = writer.Write();
    zyn::AllocateAnimation(id, static_cast<uint32_t>(bytes.size()));
    auto* block = static_cast<uint8_t*>(zyn::GetAnimationBlock(id));
    memcpy(block, bytes.data(), bytes.size());
    packer::PlaceAnimClip(block, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(block)));
    zyn::RegisterClipDecodeTable(id, *Clip());
  }
  ~TableClip() {
    zyn::ForgetClipDecodeTable(id);
    zyn::ReleaseAnimation(id);
  }
  TableClip(const TableClip&) = delete;
  TableClip& operator=(const TableClip&) = delete;

  const zyn::AnimClip* Clip() const { return static_cast<const zyn::AnimClip*>(zyn::GetAnimationData(id)); }

  uint16_t id;
};

/// `count` bones, each a tenth of a unit along y from its parent, the first the root.
inline std::vector<zyn::SkeletonSegment> ChainSkeleton(uint32_t count) {
  std::vector<zyn::SkeletonSegment> bones(count);
  for (uint32_t i = 0; i < count; ++i) {
    bones[i] = {};
    bones[i].pivot[1] = 0.1f;
    bones[i].parent = static_cast<int32_t>(i) - 1;
  }
  return bones;
}

}  // namespace bench
