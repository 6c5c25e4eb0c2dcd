#include "game/npc/NpcStates.h"

namespace zyn {

ServiceSlot<NpcStates>& NpcStatesSlot() {
  static LeastNpcStates least;
  static ServiceSlot<NpcStates> slot(least);
  return slot;
}

}  // namespace zyn
