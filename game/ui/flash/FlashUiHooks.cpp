#include "game/ui/flash/FlashUiHooks.h"

#include "game/ui/flash/LeastFlashUiHooks.h"

namespace zyn {

ServiceSlot<FlashUiHooks>& FlashUiHooksSlot() {
  static LeastFlashUiHooks least;
  static ServiceSlot<FlashUiHooks> slot(least);
  return slot;
}

FlashUiHooks& GetFlashUiHooks() { return FlashUiHooksSlot().Get(); }

}  // namespace zyn
