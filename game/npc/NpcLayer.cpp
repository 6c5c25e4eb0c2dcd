#include "game/npc/NpcLayer.h"

namespace zyn {

namespace {
NpcLayer g_leastLayer;
NpcLayer* g_layer = &g_leastLayer;
}  // namespace

NpcLayer& GetNpcLayer() { return *g_layer; }
void SetNpcLayer(NpcLayer* layer) { g_layer = layer != nullptr ? layer : &g_leastLayer; }

AiAreaTable& GetAiAreaTable() {
  static AiAreaTable table;  // main thread only
  return table;
}

}  // namespace zyn
