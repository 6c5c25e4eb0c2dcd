/*
 * Gives out one shared slot, which starts with the least parts.
 */
#include "game/physics/families/spawning/SpawnParts.h"

namespace zyn {

ServiceSlot<SpawnParts>& SpawnPartsSlot() {
  static LeastSpawnParts least;
  static ServiceSlot<SpawnParts> slot(least);
  return slot;
}

}  // namespace zyn
