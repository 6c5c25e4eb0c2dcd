#include "engine/anim/layered/bones/AnimLayerBoneWeights.h"

#include <algorithm>
#include <cstring>

#include "engine/anim/layered/channels/AnimChannelSampling.h"

namespace zyn {

namespace {

// How many ranges ExpandLayerBoneWeights reads of `table` over `bones` bones, the end marker
// included when the walk reaches it.
uint32_t RangesRead(const BoneWeightRange* table, uint32_t bones) {
  uint32_t b = 0;
  uint32_t r = 0;
  for (; b < bones && r <= bones; ++r) {
    if (table[r].first == kBoneRangeEnd) return r + 1;
    const int32_t lastBone = table[r].last;
    b = lastBone < static_cast<int32_t>(b) ? b : std::min(bones, static_cast<uint32_t>(lastBone) + 1);
  }
  return r;
}

}  // namespace

const float* AnimLayerBoneWeights::Get(const BoneWeightRange* table, uint32_t bones) {
  if (table == nullptr) table = kLayeredDefaultBoneWeights;
  const uint32_t read = RangesRead(table, bones);
  // Compared as bytes: a weight's sign or NaN bits reach the pose as they are.
  const bool same = serial_ != 0 && bones == bones_ && read == ranges_.size() &&
                    (read == 0 || memcmp(table, ranges_.data(), read * sizeof(BoneWeightRange)) == 0);
  if (!same) {
    ranges_.assign(table, table + read);
    bones_ = bones;
    weights_.resize(bones);
    ExpandLayerBoneWeights(table, weights_.data(), bones);
    ++serial_;
  }
  return weights_.data();
}

}  // namespace zyn
