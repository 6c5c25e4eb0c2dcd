/*
 * Hands out the game-flow services through one static slot, built on first call around the least
 * implementation.
 */
#include "game/ui/UiGameServices.h"

namespace zyn {

ServiceSlot<UiGameServices>& UiGameServicesSlot() {
  static LeastUiGameServices least;
  static ServiceSlot<UiGameServices> slot(least);
  return slot;
}

UiGameServices& GetUiGameServices() { return UiGameServicesSlot().Get(); }

}  // namespace zyn
