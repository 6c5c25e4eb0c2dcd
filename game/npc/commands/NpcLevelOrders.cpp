// Pausing an NPC through its planner's masks.
#include "game/npc/commands/NpcLevelOrders.h"

#include "game/npc/NpcComponent.h"

void SetNpcPaused(NpcComponent& npc, bool paused) {
  if (npc.levelOrders.paused == paused) return;
  npc.levelOrders.paused = paused;
  npc.SetNativeGoalsMasked(paused);
}
