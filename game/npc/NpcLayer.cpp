#include "game/npc/NpcLayer.h"

namespace zyn {

namespace {
NpcLayer g_leastLayer;
NpcLayer* g_layer = &g_leastLayer;
}  // namespace

NpcLayer& GetNpcLayer() { return *g_layer; }
void SetNpcLayer(NpcLayer* layer) { g_layer = layer != nullptr ? layer : &g_leastLayer; }

NpcLayerState& GetNpcLayerState() {
  static NpcLayerState state;  // main thread only
  return state;
}

void RegisterGameAITypes() { ++GetNpcLayerState().aiTypeRegistrations; }
void UpdateNpcSensors() { ++GetNpcLayerState().sensorUpdates; }
void ClearNpcGlobalCounter() { GetNpcLayerState().globalCounter = 0; }

AiAreaTable& GetAiAreaTable() {
  static AiAreaTable table;  // main thread only
  return table;
}

}  // namespace zyn
