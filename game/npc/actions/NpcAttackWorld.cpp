/*
 * Answers attack point questions from the target instance alone, ignoring the slot number, and
 * hands out the one shared service slot.
 */
#include "game/npc/actions/NpcAttackWorld.h"

#include "engine/instance/Instance.h"
#include "game/npc/NpcGeometry.h"

zyn::Vector3 LeastNpcAttackWorld::AttackPoint(zyn::Instance& target, int32_t) { return target.position; }

zyn::Vector3 LeastNpcAttackWorld::AttackPointFacing(zyn::Instance& target, int32_t) {
  return GetInstanceForward(target);
}

zyn::ServiceSlot<NpcAttackWorld>& NpcAttackWorldSlot() {
  // Declared before the slot, so it is built first and destroyed last.
  static LeastNpcAttackWorld least;
  static zyn::ServiceSlot<NpcAttackWorld> slot(least);
  return slot;
}
