#pragma once
// The gameplay layer as the in-game frame and level changes drive it: the water volumes'
// per-frame step, its level state, the interact components, the network load of a
// multiplayer level and the step after a restore. Gameplay components are not built yet:
// this least layer does nothing.
//
//   zyn::GetGameplayLayer().UpdateWaterVolumes(frameSeconds);   // in-game frame
//   zyn::GetGameplayLayer().ResetLevelState();                  // level teardown

#include <cstdint>

namespace zyn {

class GameplayLayer {
 public:
  virtual ~GameplayLayer() = default;
  /// The water volumes' per-frame step.
  virtual void UpdateWaterVolumes(float /*frameSeconds*/) {}
  virtual void ResetLevelState() {}
  virtual void ResetInteractComponents() {}
  /// The gameplay reset of a teardown.
  virtual void Reset() {}
  /// Starts loading a network level's gameplay data (online, outside the front end).
  virtual void StartNetworkLoad() {}
  virtual void PostLoadStep() {}
  /// Clears the gameplay counter a restore starts from.
  virtual void ClearCounter() {}
};

/// What game initialisation asks of the gameplay components, counted by the least layer.
struct GameplayLayerState {
  uint32_t updates = 0;            ///< gameplay updates so far
  uint32_t tableResets = 0;        ///< resets of the gameplay tables
  uint32_t levelStartMarkers = 0;  ///< level-start markers reached
};

/// The gameplay update, run once per shell update.
void UpdateGameplay();
/// Resets the gameplay tables.
void ResetGameplayTables();
/// The world reached a level's start marker.
void OnLevelStartMarker();
/// The counted state.
GameplayLayerState& GetGameplayLayerState();

/// The gameplay layer in force (the least one unless another is installed).
GameplayLayer& GetGameplayLayer();
/// Installs a layer (tests; null restores the least one). The caller keeps it alive.
void SetGameplayLayer(GameplayLayer* layer);

}  // namespace zyn
