#include "game/player/services/objects/FamilyElements.h"

namespace zyn {

// No family until the world units' families install their own.
ServiceSlot<FamilyElements>& FamilyElementsSlot() {
  static LeastFamilyElements least;
  static ServiceSlot<FamilyElements> slot(least);
  return slot;
}

}  // namespace zyn
