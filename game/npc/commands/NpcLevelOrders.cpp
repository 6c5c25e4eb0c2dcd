// Pausing an NPC through its planner's masks, and the suppression target level logic gives.
#include "game/npc/commands/NpcLevelOrders.h"

#include "engine/instance/Instance.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"

void SetNpcPaused(NpcComponent& npc, bool paused) {
  if (npc.levelOrders.paused == paused) return;
  npc.levelOrders.paused = paused;
  npc.SetNativeGoalsMasked(paused);
}

void SetSuppressionTarget(NpcComponent& npc, const zyn::Instance& target) {
  npc.levelOrders.suppressionTarget = target.handle;
  npc.levelOrders.suppressionTargetTime = NpcNow();
}
