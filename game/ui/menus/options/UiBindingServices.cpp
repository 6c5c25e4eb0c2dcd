/*
 * Creates the slot on the first call; the static fallback comes first because the slot is
 * constructed from it.
 */
#include "game/ui/menus/options/UiBindingServices.h"

namespace zyn {

ServiceSlot<UiBindingServices>& UiBindingServicesSlot() {
  static LeastUiBindingServices least;
  static ServiceSlot<UiBindingServices> slot(least);
  return slot;
}

UiBindingServices& GetUiBindingServices() { return UiBindingServicesSlot().Get(); }

}  // namespace zyn
