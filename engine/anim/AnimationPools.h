#pragma once
// The animation layer's two fixed-size pools (256 and 2,048 entries), created by the
// object-model set-up, which takes and clears the first entry of the second. The
// animation system is not built yet: the least pools only count their entries in use.
//
//   zyn::CreateAnimationPools();

#include <cstdint>

namespace zyn {

struct AnimationPools {
  static constexpr uint32_t kSmallEntries = 256;
  static constexpr uint32_t kLargeEntries = 2048;
  uint32_t smallInUse = 0;
  uint32_t largeInUse = 0;
};

/// Creates both pools once and takes the first entry of the second.
void CreateAnimationPools();
/// The pools, or null before CreateAnimationPools.
const AnimationPools* GetAnimationPools();

}  // namespace zyn
