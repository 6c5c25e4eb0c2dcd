#pragma once
// An instance's animation component switched on and off (the uber-object natives and the
// action graphs ask for it). The animation system installs its own; the least one has no
// animation component to make or remove.
//
//   zyn::GetInstanceAnimations().Enable(*instance);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class InstanceAnimations {
 public:
  virtual ~InstanceAnimations() = default;
  /// Sets up the instance's animation component (nothing when it has one).
  virtual void Enable(Instance& instance) = 0;
  /// Removes it (nothing without one).
  virtual void Disable(Instance& instance) = 0;
};

class LeastInstanceAnimations final : public InstanceAnimations {
 public:
  void Enable(Instance&) override {}
  void Disable(Instance&) override {}
};

ServiceSlot<InstanceAnimations>& InstanceAnimationsSlot();
inline InstanceAnimations& GetInstanceAnimations() { return InstanceAnimationsSlot().Get(); }

}  // namespace zyn
