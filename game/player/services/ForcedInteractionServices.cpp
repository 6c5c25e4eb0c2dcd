/*
 * Hands out the forced interactions' service slot, built over the least services on first call.
 */
#include "game/player/services/ForcedInteractionServices.h"

namespace zyn {

ServiceSlot<ForcedInteractionServices>& ForcedInteractionServicesSlot() {
  static LeastForcedInteractionServices least;
  static ServiceSlot<ForcedInteractionServices> slot(least);
  return slot;
}

}  // namespace zyn
