/*
 * Reaches the match services through a lazily built static slot constructed with the offline
 * answers.
 */
#include "game/ui/UiMatchServices.h"

namespace zyn {

ServiceSlot<UiMatchServices>& UiMatchServicesSlot() {
  static LeastUiMatchServices least;
  static ServiceSlot<UiMatchServices> slot(least);
  return slot;
}

UiMatchServices& GetUiMatchServices() { return UiMatchServicesSlot().Get(); }

}  // namespace zyn
