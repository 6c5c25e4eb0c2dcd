#include "game/npc/NpcLayer.h"

#include "bfx/navigator/components/NavigatorInstance.h"
#include "bfx/planner/planner/PlannerInstance.h"
#include "game/npc/LeastNpcLayer.h"

namespace zyn {

ServiceSlot<NpcLayer>& NpcLayerSlot() {
  static LeastNpcLayer least;
  static ServiceSlot<NpcLayer> slot(least);
  return slot;
}

NpcLayer& GetNpcLayer() { return NpcLayerSlot().Get(); }

NpcLayerState& GetNpcLayerState() {
  static NpcLayerState state;  // main thread only
  return state;
}

void RegisterNavigationModules() {
  bfx::RegisterPlanner();
  bfx::RegisterNavigator();
}
void ClearNpcGlobalCounter() { GetNpcLayerState().globalCounter = 0; }

AiAreaTable& GetAiAreaTable() {
  static AiAreaTable table;  // main thread only
  return table;
}

}  // namespace zyn
