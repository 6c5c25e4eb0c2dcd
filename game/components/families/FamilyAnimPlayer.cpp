#include "game/components/families/FamilyAnimPlayer.h"

namespace zyn {

ServiceSlot<FamilyAnimPlayer>& FamilyAnimPlayerSlot() {
  static LeastFamilyAnimPlayer least;
  static ServiceSlot<FamilyAnimPlayer> slot(least);
  return slot;
}

}  // namespace zyn
