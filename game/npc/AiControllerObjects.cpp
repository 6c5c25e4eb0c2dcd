#include "game/npc/AiControllerObjects.h"

namespace zyn {

ServiceSlot<AiControllerObjects>& AiControllerObjectsSlot() {
  static LeastAiControllerObjects least;
  static ServiceSlot<AiControllerObjects> slot(least);
  return slot;
}

}  // namespace zyn
