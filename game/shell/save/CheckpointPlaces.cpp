/*
 * The slot starts out with the least places, both built on first call.
 */
#include "game/shell/save/CheckpointPlaces.h"

namespace zyn {

ServiceSlot<CheckpointPlaces>& CheckpointPlacesSlot() {
  static LeastCheckpointPlaces least;
  static ServiceSlot<CheckpointPlaces> slot(least);
  return slot;
}

}  // namespace zyn
