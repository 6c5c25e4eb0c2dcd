#pragma once
// What gameplay scripts ask of the menus besides the menu manager's own steps: the instance
// the menus track on screen, and the end of every ledge-grab prompt. The menus install
// their own; the least one keeps the tracked instance and has no prompts.
//
//   zyn::GetInGamePrompts().SetTrackedInstance(handle);
//   zyn::GetInGamePrompts().ClearLedgeGrabPrompts();

#include "engine/core/events/EventManager.h"  // InstanceHandle
#include "engine/core/statics/Service.h"

namespace zyn {

class InGamePrompts {
 public:
  virtual ~InGamePrompts() = default;
  /// The instance the menus track ({0, 0}: none).
  virtual void SetTrackedInstance(InstanceHandle instance) = 0;
  /// Ends every active ledge-grab prompt (each prompt's instance is told so) and empties
  /// their list.
  virtual void ClearLedgeGrabPrompts() = 0;
};

class LeastInGamePrompts final : public InGamePrompts {
 public:
  void SetTrackedInstance(InstanceHandle instance) override { tracked = instance; }
  void ClearLedgeGrabPrompts() override {}
  InstanceHandle tracked{0, 0};
};

ServiceSlot<InGamePrompts>& InGamePromptsSlot();
inline InGamePrompts& GetInGamePrompts() { return InGamePromptsSlot().Get(); }

}  // namespace zyn
