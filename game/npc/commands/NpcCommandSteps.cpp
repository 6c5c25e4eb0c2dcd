/*
 * Builds, on first use, the one slot that GetNpcCommandSteps reads.
 */
#include "game/npc/commands/NpcCommandSteps.h"

zyn::ServiceSlot<NpcCommandSteps>& NpcCommandStepsSlot() {
  static LeastNpcCommandSteps least;
  static zyn::ServiceSlot<NpcCommandSteps> slot(least);
  return slot;
}
