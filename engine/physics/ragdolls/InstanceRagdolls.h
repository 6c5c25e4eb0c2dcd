#pragma once
// Ragdolls of placed instances as gameplay asks for them: a preset of the instance's object
// switched on, and the ragdoll ended. The character physics installs its own; the least one
// knows no presets, so nothing ever goes limp.
//
//   if (zyn::GetInstanceRagdolls().Activate(*instance, 0)) ...   // preset 0 of its object

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class InstanceRagdolls {
 public:
  virtual ~InstanceRagdolls() = default;
  /// Whether the instance's object has ragdoll presets.
  virtual bool HasPresets(const Instance& instance) = 0;
  /// Activates preset `preset`; false when refused (no such preset, activation disabled by
  /// the instance's "ragdoll_activation_disabled" variable, a ragdoll already there).
  virtual bool Activate(Instance& instance, int32_t preset) = 0;
  /// Ends the instance's ragdoll: releases it, flags the transform and wakes collision
  /// (nothing without a ragdoll).
  virtual void Deactivate(Instance& instance) = 0;
};

class LeastInstanceRagdolls final : public InstanceRagdolls {
 public:
  bool HasPresets(const Instance&) override { return false; }
  bool Activate(Instance&, int32_t) override { return false; }
  void Deactivate(Instance&) override {}
};

ServiceSlot<InstanceRagdolls>& InstanceRagdollsSlot();
inline InstanceRagdolls& GetInstanceRagdolls() { return InstanceRagdollsSlot().Get(); }

}  // namespace zyn
