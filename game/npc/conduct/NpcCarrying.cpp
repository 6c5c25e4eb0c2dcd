/*
 * One object, built on first use, serves as the carrying slot's default and, once the install
 * function runs, as the carried-objects service too.
 */
#include "game/npc/conduct/NpcCarrying.h"

#include "game/npc/conduct/NpcCarryOperations.h"

NpcCarryOperations& NpcCarryOperationsInstance() {
  static NpcCarryOperations operations;
  return operations;
}

zyn::ServiceSlot<NpcCarrying>& NpcCarryingSlot() {
  static zyn::ServiceSlot<NpcCarrying> slot(NpcCarryOperationsInstance(), zyn::ServiceDefault::kReal);
  return slot;
}

void InstallNpcCarryOperations() { NpcCarriedObjectsSlot().Install(NpcCarryOperationsInstance()); }
