#pragma once
// A layer's bone weight table expanded over its skeleton's bones, kept between evaluations: the
// table is walked each time (only the ranges the expansion reads) and expanded anew only when
// those ranges or the bone count differ from the kept ones.
//
//   const float* weights = layer.boneWeightCache.Get(layer.boneWeights, bones);
//   if (layer.boneWeightCache.Serial() != seen) ...   // the weights were expanded anew

#include <cstdint>
#include <vector>

#include "engine/anim/graph/pose/PoseBuffer.h"

namespace zyn {

/// Costs 64 bytes in the layer, and on the heap 4 bytes a bone and 8 bytes a range read (the
/// table's ranges up to the bone count).
class AnimLayerBoneWeights {
 public:
  /// One weight per bone of `table` (null: the built-in table) over `bones` bones, as
  /// ExpandLayerBoneWeights gives them; valid until the next call.
  const float* Get(const BoneWeightRange* table, uint32_t bones);
  /// Changes every time Get expands anew (never 0 after the first Get).
  uint64_t Serial() const { return serial_; }

 private:
  std::vector<float> weights_;
  std::vector<BoneWeightRange> ranges_;  // the ranges the kept weights were expanded from
  uint32_t bones_ = 0;
  uint64_t serial_ = 0;
};

}  // namespace zyn
