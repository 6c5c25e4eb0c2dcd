/*
 * Keeps the mount service's slot, built after the fallback answer it refers to.
 */
#include "game/npc/targeting/NpcWeaponMounts.h"

zyn::ServiceSlot<NpcWeaponMounts>& NpcWeaponMountsSlot() {
  static LeastNpcWeaponMounts least;
  static zyn::ServiceSlot<NpcWeaponMounts> slot(least);
  return slot;
}
