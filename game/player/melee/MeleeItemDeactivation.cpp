/*
 * Links the inventory's deactivation notice to the owner's current melee attack, switching its
 * active flag off for carried items.
 */
#include "game/player/melee/MeleeItemDeactivation.h"

#include "game/player/melee/MeleeAttackActivity.h"
#include "game/player/melee/MeleeAttackRules.h"

namespace zyn {

void MeleeItemDeactivation::ItemsDeactivated(Instance& owner) {
  SetAttackActiveFlag(&owner, GetCurrentMeleeAttack(&owner), false, kCarriedItemsSelection);
}

void InstallMeleeItemDeactivation() {
  // Static because the slot goes on using the listener after this call.
  static MeleeItemDeactivation listener;
  HeldItemDeactivationSlot().Install(listener);
}

}  // namespace zyn
