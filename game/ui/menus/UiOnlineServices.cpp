/*
 * Keeps one shared slot, created on the first call, with the signed-out fallback constructed
 * before it.
 */
#include "game/ui/menus/UiOnlineServices.h"

namespace zyn {

ServiceSlot<UiOnlineServices>& UiOnlineServicesSlot() {
  static LeastUiOnlineServices least;
  static ServiceSlot<UiOnlineServices> slot(least);
  return slot;
}

UiOnlineServices& GetUiOnlineServices() { return UiOnlineServicesSlot().Get(); }

}  // namespace zyn
