/*
 * Builds the shared runner slot on first call, least runner first.
 */
#include "game/npc/body/NpcActionRunner.h"

zyn::ServiceSlot<NpcActionRunner>& NpcActionRunnerSlot() {
  static LeastNpcActionRunner least;
  static zyn::ServiceSlot<NpcActionRunner> slot(least);
  return slot;
}
