#pragma once
// Timed fades of an instance's drawable, as the effects layer above the instance layer runs
// them. Until that layer installs its own, the least fades reach their end at once: a
// fade-out hides the drawable and a fade-in shows it.
//
//   zyn::InstanceFadesSlot().Get().FadeOut(door, 0.5f);   // gone half a second from now
//   zyn::ScopedService<zyn::InstanceFades> use(zyn::InstanceFadesSlot(), fake);   // a test

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class InstanceFades {
 public:
  virtual ~InstanceFades() = default;
  /// Starts fading the instance's drawable out over `seconds`.
  virtual void FadeOut(Instance& instance, float seconds) = 0;
  /// Starts fading the instance's drawable in over `seconds`.
  virtual void FadeIn(Instance& instance, float seconds) = 0;
};
ServiceSlot<InstanceFades>& InstanceFadesSlot();

}  // namespace zyn
