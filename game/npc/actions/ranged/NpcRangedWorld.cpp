#include "game/npc/actions/ranged/NpcRangedWorld.h"

zyn::ServiceSlot<NpcRangedWorld>& NpcRangedWorldSlot() {
  static LeastNpcRangedWorld least;
  static zyn::ServiceSlot<NpcRangedWorld> slot(least);
  return slot;
}
