#pragma once
// The model-space place of one bone in a request row's animation at a given time, as traversal
// and state code ask it ("where is the hand at frame 12 of the climb?"). Answers are cached per
// component, keyed by animation, bone, time and the form of the answer (mirrored, root
// included), and the cache is bounded.
//
//   zyn::BonePose pose;
//   if (zyn::QueryBonePose(component, row, hand, 1200.0f, {}, &pose)) ... pose.translation

#include <cstdint>
#include <vector>

#include "engine/core/math/Quaternion.h"

namespace zyn {

class AnimComponent;
class AnimLayer;

/// Most ranges a query's bone weight table holds; a longer parent chain takes every bone up
/// to the asked one.
inline constexpr uint32_t kBonePoseQueryRanges = 20;

struct BonePose {
  Vector3 translation;
  Quaternion rotation;
};

struct BonePoseQueryOptions {
  bool includeRoot = false;    // compose bone 0 into the result
  bool forbidMirror = false;   // ignore the mirror the layer's program was started with
};

/// Bits of an answer's form.
enum BonePoseForm : uint8_t { kBonePoseMirrored = 1, kBonePoseWithRoot = 2 };

/// Cached answers, in ascending key order.
class BonePoseCache {
 public:
  /// Most answers kept; a full cache starts again empty.
  static constexpr uint32_t kCapacity = 512;
  const BonePose* Find(uint16_t animation, uint32_t bone, float time, uint8_t form) const;
  void Insert(uint16_t animation, uint32_t bone, float time, uint8_t form, const BonePose& pose);
  uint32_t Size() const { return static_cast<uint32_t>(entries_.size()); }

 private:
  struct Entry {
    uint16_t animation;
    uint8_t bone;
    uint8_t form;
    float time;
    BonePose pose;
  };
  static bool Before(const Entry& e, uint16_t animation, uint32_t bone, float time, uint8_t form);
  std::vector<Entry> entries_;
};

/// The bone's model-space pose in row `row` of layer 0's set at `time` (wrapped for a looping
/// row, clamped otherwise, at least one frame). False (logged) for a bone outside the skeleton,
/// a row that is not in the set or an animation that is not loaded.
bool QueryBonePose(AnimComponent& component, int32_t row, uint32_t bone, float time, const BonePoseQueryOptions& options,
                   BonePose* out);

/// The bone weight table that selects a bone and its ancestors (runs of weight 1 over the
/// chain, 0 over the gaps), ended; at most kBonePoseQueryRanges ranges.
std::vector<struct BoneWeightRange> ParentChainRanges(const AnimLayer& layer, uint32_t bone);

}  // namespace zyn
