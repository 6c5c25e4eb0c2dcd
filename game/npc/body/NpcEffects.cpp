/*
 * Builds the effects slot over a default declared first, so that it outlives the slot.
 */
#include "game/npc/body/NpcEffects.h"

zyn::ServiceSlot<NpcEffects>& NpcEffectsSlot() {
  static LeastNpcEffects least;
  static zyn::ServiceSlot<NpcEffects> slot(least);
  return slot;
}
