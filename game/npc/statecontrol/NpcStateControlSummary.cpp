/*
 * Adds up the counters kept by the NPCs in the component store and logs them as one line. The
 * totals are computed afresh on each call, so an NPC that has left the store no longer
 * contributes.
 */
#include "game/npc/statecontrol/NpcStateControlSummary.h"

#include "engine/core/log/Log.h"
#include "game/npc/NpcComponentArray.h"
#include "game/npc/statecontrol/NpcStateControl.h"

NpcStateControlCounts CountNpcStateControls() {
  NpcStateControlCounts counts;
  NpcComponentStore& array = NpcComponentArray();
  for (uint16_t slot = array.FirstUsedSlot(); slot != zyn::kNoLink; slot = array.NextUsedSlot(slot)) {
    const NpcComponent* npc = array.Find(slot, array.OwnerOf(slot));
    if (npc == nullptr) continue;
    // Request and order counters are added before the controller test, so NPCs without a
    // controller still count here.
    counts.accepted += npc->transitionRequestsAccepted;
    counts.refused += npc->transitionRequestsRefused;
    counts.moveOrders += npc->commands.moveOrders;
    counts.suspended += npc->commands.suspendedOrders;
    // A state control may exist with no controller built; it counts as none.
    if (npc->stateControl == nullptr || npc->stateControl->Count() == 0) continue;
    ++counts.controls;
    counts.transitions += npc->stateControl->StateChanges();
  }
  return counts;
}

void LogNpcStateControlSummary() {
  const NpcStateControlCounts c = CountNpcStateControls();
  zyn::Log("[NPC] state controls %u, transitions %u, requests accepted %u (refused %u), move orders %u (suspended %u)",
           c.controls, c.transitions, c.accepted, c.refused, c.moveOrders, c.suspended);
}
