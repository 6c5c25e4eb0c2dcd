#pragma once
// What gameplay scripts ask of the menus besides the menu manager's own steps: the instance
// the menus track on screen (the menu manager's focus instance).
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

ServiceSlot<InGamePrompts>& InGamePromptsSlot();
inline InGamePrompts& GetInGamePrompts() { return InGamePromptsSlot().Get(); }

}  // namespace zyn
