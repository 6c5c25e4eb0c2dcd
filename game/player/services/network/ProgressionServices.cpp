/*
 * Builds the one shared progression slot on first call.
 */
#include "game/player/services/network/ProgressionServices.h"

namespace zyn {

ServiceSlot<ProgressionServices>& ProgressionServicesSlot() {
  // Declared before the slot so that it outlives it.
  static LeastProgressionServices least;
  static ServiceSlot<ProgressionServices> slot(least);
  return slot;
}

}  // namespace zyn
