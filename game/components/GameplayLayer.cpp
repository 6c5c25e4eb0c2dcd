#include "game/components/GameplayLayer.h"

namespace zyn {

namespace {
GameplayLayer g_leastLayer;
GameplayLayer* g_layer = &g_leastLayer;
}  // namespace

GameplayLayerState& GetGameplayLayerState() {
  static GameplayLayerState state;  // main thread only
  return state;
}

void UpdateGameplay() { ++GetGameplayLayerState().updates; }
void ResetGameplayTables() { ++GetGameplayLayerState().tableResets; }
void OnLevelStartMarker() { ++GetGameplayLayerState().levelStartMarkers; }

GameplayLayer& GetGameplayLayer() { return *g_layer; }
void SetGameplayLayer(GameplayLayer* layer) { g_layer = layer != nullptr ? layer : &g_leastLayer; }

}  // namespace zyn
