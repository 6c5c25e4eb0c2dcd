#include "game/components/GameplayLayer.h"

#include "engine/core/statics/Replaceable.h"

namespace zyn {

namespace {
Replaceable<GameplayLayer> g_layer;
}  // namespace

GameplayLayerState& GetGameplayLayerState() {
  static GameplayLayerState state;  // main thread only
  return state;
}

void UpdateGameplay() { ++GetGameplayLayerState().updates; }
void ResetGameplayTables() { ++GetGameplayLayerState().tableResets; }
void OnLevelStartMarker() { ++GetGameplayLayerState().levelStartMarkers; }

GameplayLayer& GetGameplayLayer() { return g_layer.Get(); }
void SetGameplayLayer(GameplayLayer* layer) { g_layer.Set(layer); }

}  // namespace zyn
