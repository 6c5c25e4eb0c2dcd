#include "game/ui/flash/FlashUiHooks.h"

#include "game/ui/flash/LeastFlashUiHooks.h"

namespace zyn {

// Never destroyed: movies the Flash manager still holds at exit forget themselves through the
// hooks after the function statics are gone.
ServiceSlot<FlashUiHooks>& FlashUiHooksSlot() {
  static LeastFlashUiHooks& least = *new LeastFlashUiHooks;
  static ServiceSlot<FlashUiHooks>& slot = *new ServiceSlot<FlashUiHooks>(least);
  return slot;
}

FlashUiHooks& GetFlashUiHooks() { return FlashUiHooksSlot().Get(); }

}  // namespace zyn
