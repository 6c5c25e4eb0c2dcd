#pragma once
// The gameplay layer as the in-game frame and level changes drive it: the water volumes'
// per-frame step, its level state, the interact components, the network load of a
// multiplayer level and the step after a restore. The default layer (DefaultGameplayLayer.h)
// runs the built components' steps.
//
//   zyn::GetGameplayLayer().UpdateWaterVolumes(frameSeconds);   // in-game frame
//   zyn::GetGameplayLayer().ResetLevelState();                  // level teardown

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class GameplayLayer {
 public:
  virtual ~GameplayLayer() = default;
  /// The water volumes' per-frame step.
  virtual void UpdateWaterVolumes(float frameSeconds) = 0;
  virtual void ResetLevelState() = 0;
  virtual void ResetInteractComponents() = 0;
  /// The gameplay reset of a teardown.
  virtual void Reset() = 0;
  /// Starts loading a network level's gameplay data (online, outside the front end).
  virtual void StartNetworkLoad() = 0;
  virtual void PostLoadStep() = 0;
  /// Clears the gameplay counter a restore starts from.
  virtual void ClearCounter() = 0;
};

/// What game initialisation asks of the gameplay components, counted until they are built.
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

/// The slot of the gameplay layer in force (the default one unless another is installed).
ServiceSlot<GameplayLayer>& GameplayLayerSlot();
/// The gameplay layer in force; never null.
GameplayLayer& GetGameplayLayer();

}  // namespace zyn
