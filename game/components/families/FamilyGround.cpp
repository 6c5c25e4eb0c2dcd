/*
 * Holds the shared ground slot, which starts with the ground that finds nothing.
 */
#include "game/components/families/FamilyGround.h"

namespace zyn {

ServiceSlot<FamilyGround>& FamilyGroundSlot() {
  static LeastFamilyGround least;
  static ServiceSlot<FamilyGround> slot(least);
  return slot;
}

}  // namespace zyn
