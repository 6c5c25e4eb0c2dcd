#include "game/player/services/objects/SeizeNpcReactions.h"

#include "engine/instance/Instance.h"

namespace zyn {

void LeastSeizeNpcReactions::Turn(Instance& npc, const Euler& rotation) { npc.SetRotation(rotation); }

// The instance alone until the NPC behaviour installs its own.
ServiceSlot<SeizeNpcReactions>& SeizeNpcReactionsSlot() {
  static LeastSeizeNpcReactions least;
  static ServiceSlot<SeizeNpcReactions> slot(least);
  return slot;
}

}  // namespace zyn
