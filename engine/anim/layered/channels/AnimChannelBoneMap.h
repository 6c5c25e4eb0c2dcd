#pragma once
// What sampling a channel works out from its clip, its layer's skeleton, its bone range and the
// layer's expanded bone weights, kept between evaluations while those stay the same: each clip
// track's bone, the bones the tracks drive and the bones the decode is asked for.
//
//   const zyn::AnimChannelBoneMap& map = channel.boneMap.Update(clip, skeleton, first, last, weights, serial);
//   DecodeClipFrame(request, map.Map(), ...);

#include <cstdint>
#include <vector>

#include "engine/anim/graph/clips/AnimClip.h"
#include "engine/anim/graph/clips/AnimClipDecode.h"
#include "engine/anim/layered/bones/AnimLayerSkeleton.h"

namespace zyn {

/// Costs 152 bytes in the channel and 2 bytes a track of the clip (at most 500) on the heap.
class AnimChannelBoneMap {
 public:
  /// Brings the kept map up to date for bones first..last-1 of `skeleton` at `weights` (one per
  /// bone, `weightSerial` changing whenever they do); maps anew only when an input changed.
  const AnimChannelBoneMap& Update(const AnimClip& clip, const AnimLayerSkeleton& skeleton, uint32_t first,
                                   uint32_t last, const float* weights, uint64_t weightSerial);
  /// Drops the kept map: a new animation may sit where the old one was.
  void Forget() { clip_ = nullptr; }

  /// A bone in the range per clip track, kUnmappedChannel for the others.
  const uint16_t* Map() const { return map_.data(); }
  /// Bones some track drives.
  const uint32_t* Tracked() const { return tracked_; }
  /// Bones of the range whose weight is above 0 (NaN not).
  const uint32_t* Weighted() const { return weighted_; }
  uint32_t TrackedCount() const { return trackedCount_; }
  /// One past the last tracked bone (the range's first bone when none).
  uint32_t End() const { return end_; }
  /// Every bone of the range has weight exactly 1.
  bool Whole() const { return whole_; }

 private:
  const AnimClip* clip_ = nullptr;  // null: nothing kept
  const AnimLayerSkeleton* skeleton_ = nullptr;
  const AnimBoneIdPair* ids_ = nullptr;
  size_t idCount_ = 0;
  uint32_t first_ = 0;
  uint32_t last_ = 0;
  uint64_t weightSerial_ = 0;
  std::vector<uint16_t> map_;
  uint32_t tracked_[kBoneSetWords] = {};
  uint32_t weighted_[kBoneSetWords] = {};
  uint32_t trackedCount_ = 0;
  uint32_t end_ = 0;
  bool whole_ = true;
};

}  // namespace zyn
