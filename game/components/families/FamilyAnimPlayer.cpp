/*
 * Holds the single player slot, created on first use with the layered player as its real default.
 */
#include "game/components/families/FamilyAnimPlayer.h"

#include "game/components/families/LayeredFamilyAnimPlayer.h"

namespace zyn {

ServiceSlot<FamilyAnimPlayer>& FamilyAnimPlayerSlot() {
  static ServiceSlot<FamilyAnimPlayer> slot(LayeredFamilyAnimPlayer(), ServiceDefault::kReal);
  return slot;
}

}  // namespace zyn
