#include "game/npc/NpcLayer.h"

#include "engine/core/statics/Replaceable.h"

namespace zyn {

namespace {
Replaceable<NpcLayer> g_layer;
}  // namespace

NpcLayer& GetNpcLayer() { return g_layer.Get(); }
void SetNpcLayer(NpcLayer* layer) { g_layer.Set(layer); }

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
