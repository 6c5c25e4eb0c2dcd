/*
 * Keeps the slot for the interaction services, built on first call over the offline default.
 */
#include "game/player/services/PlayerInteractionServices.h"

namespace zyn {

ServiceSlot<PlayerInteractionServices>& PlayerInteractionServicesSlot() {
  static LeastPlayerInteractionServices least;
  static ServiceSlot<PlayerInteractionServices> slot(least);
  return slot;
}

}  // namespace zyn
