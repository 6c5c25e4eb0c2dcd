#pragma once
// The per-instance draw masks the HUD and cinematics hide instances with: 64 bits on the
// instance's drawable, its attached pieces and its composite's sections. The menu layer
// installs its own; the least one has no masks.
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

class LeastInstanceDrawMasks final : public InstanceDrawMasks {
 public:
  void SetBit(Instance&, uint32_t, bool) override {}
};

ServiceSlot<InstanceDrawMasks>& InstanceDrawMasksSlot();
inline InstanceDrawMasks& GetInstanceDrawMasks() { return InstanceDrawMasksSlot().Get(); }

}  // namespace zyn
