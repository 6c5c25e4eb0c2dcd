#include "game/npc/targeting/NpcTargetEntries.h"

zyn::ServiceSlot<NpcTargetEntries>& NpcTargetEntriesSlot() {
  static LeastNpcTargetEntries least;
  static zyn::ServiceSlot<NpcTargetEntries> slot(least);
  return slot;
}
