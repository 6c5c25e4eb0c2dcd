/*
 * Counts gameplay updates, table resets and level-start markers in one shared state, and owns the
 * slot through which callers reach the gameplay layer in force.
 */
#include "game/components/GameplayLayer.h"

#include "game/components/DefaultGameplayLayer.h"

namespace zyn {

GameplayLayerState& GetGameplayLayerState() {
  static GameplayLayerState state;  // main thread only
  return state;
}

void UpdateGameplay() { ++GetGameplayLayerState().updates; }
void ResetGameplayTables() { ++GetGameplayLayerState().tableResets; }
void OnLevelStartMarker() { ++GetGameplayLayerState().levelStartMarkers; }

ServiceSlot<GameplayLayer>& GameplayLayerSlot() {
  // Stands before the slot because the slot is built over a reference to it.
  static DefaultGameplayLayer layer;
  static ServiceSlot<GameplayLayer> slot(layer, ServiceDefault::kReal);
  return slot;
}

GameplayLayer& GetGameplayLayer() { return GameplayLayerSlot().Get(); }

}  // namespace zyn
