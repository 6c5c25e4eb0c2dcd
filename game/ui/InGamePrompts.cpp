/*
 * Backs the prompts service with a stateless forwarder: the tracked instance goes straight to the
 * menu manager, which takes it as its focus instance.
 */
#include "game/ui/InGamePrompts.h"

#include "game/ui/MenuManagerImpl.h"

namespace zyn {
namespace {

class MenuInGamePrompts final : public InGamePrompts {
 public:
  void SetTrackedInstance(InstanceHandle instance) override { GetMenuManagerImpl().SetFocusInstance(instance); }
};

}  // namespace

ServiceSlot<InGamePrompts>& InGamePromptsSlot() {
  static MenuInGamePrompts menus;
  static ServiceSlot<InGamePrompts> slot(menus, ServiceDefault::kReal);
  return slot;
}

}  // namespace zyn
