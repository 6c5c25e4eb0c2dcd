#pragma once
// The 64-bit part mask of an instance's mesh: bit n hides mesh group n + 1. The drawable takes
// the mask from the mesh at its next draw. MenuInstanceDrawMasks over these is the game's
// instance draw masks.
//
//   SetMeshPartBit(*banner, 3, false);   // group 4 hidden
//   ClearMeshPartMask(*banner);          // every group shown

#include <cstdint>

#include "game/ui/InstanceDrawMasks.h"

namespace zyn {

class Instance;

inline constexpr uint32_t kMeshPartBits = 64;

/// Sets (clear false) or clears bit `bit` (0-63) of the mesh's part mask; nothing for other
/// bits or an instance without a mesh.
void SetMeshPartBit(Instance& instance, uint32_t bit, bool clear);
/// The part mask becomes 0x00000000FFFFFFFF: the first 32 groups hidden.
void SetMeshPartMaskLow(Instance& instance);
/// The part mask becomes 0: every group shown.
void ClearMeshPartMask(Instance& instance);
/// The mesh's part mask (0 without a mesh).
uint64_t GetMeshPartMask(const Instance& instance);

class MenuInstanceDrawMasks final : public InstanceDrawMasks {
 public:
  void SetBit(Instance& instance, uint32_t bit, bool clear) override { SetMeshPartBit(instance, bit, clear); }
};

/// The one the instance draw masks' slot holds.
MenuInstanceDrawMasks& GetMenuInstanceDrawMasks();

}  // namespace zyn
