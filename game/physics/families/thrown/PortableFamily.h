#pragma once
// The per-frame process of portable objects (family 50): their animation, the animation-done
// notice, their navigation record, then the steps every family shares.
//
//   handlers.process = [](zyn::Instance* i, ...) { zyn::PortableFamilyProcess(*i); };

#include <cstddef>
#include <cstdint>

#include "game/physics/families/FamilyEvents.h"

namespace zyn {

class Instance;

struct PortableFlags {
  /// Object data flag word: the object plays no host animation.
  static constexpr uint32_t kNoHostAnimation = 0x10000000;
  /// Family state: the animation is held.
  static constexpr uint32_t kAnimationHeld = 0x2000;
  /// Family state: the animation finished; the instance is told once.
  static constexpr uint32_t kAnimationDone = 0x100000;
};

/// Offset of the navigation byte in the family data: set, the object keeps a navigation record.
inline constexpr size_t kPortableNavigationByte = 37;

void PortableFamilyProcess(Instance& instance);

}  // namespace zyn
