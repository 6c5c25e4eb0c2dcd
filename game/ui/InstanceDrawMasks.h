#pragma once
// The per-instance draw masks the HUD and cinematics hide instances with: 64 bits of the
// instance's mesh part mask (MeshPartMasks.h), which its drawable takes at its next draw.
//
//   zyn::GetInstanceDrawMasks().SetBit(*instance, 3, false);   // hide from view 3

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class InstanceDrawMasks {
 public:
  virtual ~InstanceDrawMasks() = default;
  /// Clears (`clear` true) or sets bit `bit` (0-63) of the instance's draw masks.
  virtual void SetBit(Instance& instance, uint32_t bit, bool clear) = 0;
};

ServiceSlot<InstanceDrawMasks>& InstanceDrawMasksSlot();
inline InstanceDrawMasks& GetInstanceDrawMasks() { return InstanceDrawMasksSlot().Get(); }

}  // namespace zyn
