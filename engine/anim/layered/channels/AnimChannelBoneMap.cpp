/*
 * Maps clip tracks to skeleton bones and gathers tracked and weighted bones as bit sets, redoing
 * the work only when an input's identity changes.
 */
#include "engine/anim/layered/channels/AnimChannelBoneMap.h"

#include <algorithm>
#include <iterator>

namespace zyn {

const AnimChannelBoneMap& AnimChannelBoneMap::Update(const AnimClip& clip, const AnimLayerSkeleton& skeleton,
                                                     uint32_t first, uint32_t last, const float* weights,
                                                     uint64_t weightSerial) {
  // Inputs are compared by address, count and serial, not by content. The weights pointer is not
  // compared, so weightSerial must change with the values.
  if (clip_ == &clip && skeleton_ == &skeleton && ids_ == skeleton.ids.data() && idCount_ == skeleton.ids.size() &&
      first_ == first && last_ == last && weightSerial_ == weightSerial) {
    return *this;
  }
  clip_ = &clip;
  skeleton_ = &skeleton;
  ids_ = skeleton.ids.data();
  idCount_ = skeleton.ids.size();
  first_ = first;
  last_ = last;
  weightSerial_ = weightSerial;

  map_.resize(clip.channelCount);
  std::fill(std::begin(tracked_), std::end(tracked_), 0u);
  std::fill(std::begin(weighted_), std::end(weighted_), 0u);
  trackedCount_ = 0;
  end_ = first;
  for (uint32_t c = 0; c < clip.channelCount; ++c) {
    uint16_t bone = skeleton.BoneOf(clip.boneIds.Get()[c]);
    if (bone < first || bone >= last) bone = kUnmappedChannel;
    map_[c] = bone;
    // A second track on the same bone keeps its map entry but is not counted again, so the count
    // can be compared with the range's size.
    if (bone == kUnmappedChannel || HasBone(tracked_, bone)) continue;
    // Bone 37 is bit 5 of word 1.
    tracked_[bone >> 5] |= 1u << (bone & 31);
    ++trackedCount_;
    end_ = std::max<uint32_t>(end_, bone + 1u);
  }
  whole_ = true;
  for (uint32_t b = first; b < last; ++b) {
    if (weights[b] > 0.0f) weighted_[b >> 5] |= 1u << (b & 31);
    whole_ &= weights[b] == 1.0f;
  }
  return *this;
}

}  // namespace zyn
