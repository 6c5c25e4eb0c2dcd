#pragma once
// The effects an instance carries, as gameplay steers them. The effects system installs its
// own; the least one has no effects to steer.
//
//   zyn::GetInstanceEffects().SetIntensity(*instance, 0.5f);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class InstanceEffects {
 public:
  virtual ~InstanceEffects() = default;
  /// Applies an intensity to every effect of the instance's effect component (nothing
  /// without one).
  virtual void SetIntensity(Instance& instance, float intensity) = 0;
};

class LeastInstanceEffects final : public InstanceEffects {
 public:
  void SetIntensity(Instance&, float) override {}
};

ServiceSlot<InstanceEffects>& InstanceEffectsSlot();
inline InstanceEffects& GetInstanceEffects() { return InstanceEffectsSlot().Get(); }

}  // namespace zyn
