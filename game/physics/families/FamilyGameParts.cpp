/*
 * Builds the family parts slot on first use, starting from the least parts.
 */
#include "game/physics/families/FamilyGameParts.h"

namespace zyn {

ServiceSlot<FamilyGameParts>& FamilyGamePartsSlot() {
  static LeastFamilyGameParts least;
  static ServiceSlot<FamilyGameParts> slot(least);
  return slot;
}

}  // namespace zyn
