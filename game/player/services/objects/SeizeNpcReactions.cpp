#include "game/player/services/objects/SeizeNpcReactions.h"

#include "game/player/services/objects/NpcBodyTurns.h"

namespace zyn {

// The turn still goes through the NPC side's motion sources.
void LeastSeizeNpcReactions::Turn(Instance& npc, const Euler& rotation) {
  GetNpcBodyTurns().Turn(npc, rotation, kSeizeTurnSource);
}

// The instance alone until the NPC behaviour installs its own.
ServiceSlot<SeizeNpcReactions>& SeizeNpcReactionsSlot() {
  static LeastSeizeNpcReactions least;
  static ServiceSlot<SeizeNpcReactions> slot(least);
  return slot;
}

}  // namespace zyn
