#pragma once
// Clip fixtures: a written clip placed in game-heap memory (a low address, as loaded data
// has) with its block pointers fixed up, and a skeleton for the clip decoders.

#include <cstring>
#include <vector>

#include "engine/anim/graph/clips/AnimClip.h"
#include "engine/anim/graph/clips/AnimClipDecode.h"
#include "engine/core/memory/MemorySystem.h"
#include "tools/packer/anim/AnimClipWriter.h"

namespace test {

/// A clip record at its final address.
class PlacedClip {
 public:
  explicit PlacedClip(const std::vector<uint8_t>& bytes)
      : size_(static_cast<uint32_t>(bytes.size())),
        memory_(static_cast<uint8_t*>(zyn::GameHeap().Alloc(bytes.size(), zyn::kMemMisc))) {
    memcpy(memory_, bytes.data(), bytes.size());
    packer::PlaceAnimClip(memory_, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(memory_)));
  }
  explicit PlacedClip(const packer::AnimClipWriter& writer) : PlacedClip(writer.Write()) {}
  ~PlacedClip() { zyn::GameHeap().Free(memory_); }
  PlacedClip(const PlacedClip&) = delete;
  PlacedClip& operator=(const PlacedClip&) = delete;

  const zyn::AnimClip& Clip() const { return *reinterpret_cast<const zyn::AnimClip*>(memory_); }
  zyn::AnimClip& MutableClip() { return *reinterpret_cast<zyn::AnimClip*>(memory_); }
  uint8_t* Bytes() { return memory_; }
  uint32_t Size() const { return size_; }

 private:
  uint32_t size_;
  uint8_t* memory_;
};

/// A request for the whole skeleton at (frame, fraction) with every bone drawn.
inline zyn::AnimDecompressRequest MakeRequest(const zyn::AnimClip& clip, uint32_t bones, int32_t frame, float fraction,
                                              uint8_t flags = 0) {
  zyn::AnimDecompressRequest request = {};
  request.boneCount = bones;
  request.flags = flags;
  request.clip = &clip;
  request.weight = 1.0f;
  request.frame = frame;
  request.fraction = fraction;
  zyn::CopyBoneWeightRanges(request.ranges, nullptr);
  zyn::SetAllBones(request.drawableBones);
  return request;
}

}  // namespace test
