#pragma once
// What gameplay scripts ask of the menus besides the menu manager's own steps: the instance
// the menus track on screen. The menus install their own; the least one keeps the tracked
// instance.
//
//   zyn::GetInGamePrompts().SetTrackedInstance(handle);

#include "engine/core/events/EventManager.h"  // InstanceHandle
#include "engine/core/statics/Service.h"

namespace zyn {

class InGamePrompts {
 public:
  virtual ~InGamePrompts() = default;
  /// The instance the menus track ({0, 0}: none).
  virtual void SetTrackedInstance(InstanceHandle instance) = 0;
};

class LeastInGamePrompts final : public InGamePrompts {
 public:
  void SetTrackedInstance(InstanceHandle instance) override { tracked = instance; }
  InstanceHandle tracked{0, 0};
};

ServiceSlot<InGamePrompts>& InGamePromptsSlot();
inline InGamePrompts& GetInGamePrompts() { return InGamePromptsSlot().Get(); }

}  // namespace zyn
