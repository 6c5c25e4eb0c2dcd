#include "game/npc/NpcSteps.h"

zyn::ServiceSlot<NpcSteps>& NpcStepsSlot() {
  static LeastNpcSteps least;
  static zyn::ServiceSlot<NpcSteps> slot(least);
  return slot;
}
