/*
 * Gives every caller the same slot, made on first use over a fallback constructed before it.
 */
#include "game/ui/menus/extras/UiExtrasServices.h"

namespace zyn {

ServiceSlot<UiExtrasServices>& UiExtrasServicesSlot() {
  static LeastUiExtrasServices least;
  static ServiceSlot<UiExtrasServices> slot(least);
  return slot;
}

UiExtrasServices& GetUiExtrasServices() { return UiExtrasServicesSlot().Get(); }

}  // namespace zyn
