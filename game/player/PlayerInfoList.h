#pragma once
// The player-info list and the player list as the in-game frame and level changes drive
// them: the per-frame update and stream step, resets of the players' state, the spawn
// state and the placement from saved player data, the step that waits for the players'
// tracked objects, and the player-side arrays shrunk between levels. The player character
// is not built yet: this least list has one local player at once (so no wait for players
// spins) and no tracked object waiting.
//
//   zyn::PlayerInfoList& players = zyn::GetPlayerInfoList();
//   per in-game frame: players.Update();  ...  players.StreamStep();
//   players.ResetPerPlayerState();                     // a level change starts

#include <cstdint>

namespace zyn {

class PlayerInfoList {
 public:
  virtual ~PlayerInfoList() = default;
  /// The player-info list's per-frame update.
  virtual void Update() {}
  /// The player list's stream step.
  virtual void StreamStep() {}
  /// The player list's per-player state.
  virtual void ResetPerPlayerState() {}
  /// The player list's reset of a teardown.
  virtual void ResetPlayerList() {}
  /// The player-info list's reset.
  virtual void Reset() {}
  /// Restores the player-info list (a restore that keeps the player set).
  virtual void Restore() {}
  /// One step of the list and its tracked objects.
  virtual void Step() {}
  virtual void ResetSpawnState() {}
  /// Places the players from the game information's saved player data.
  virtual void PlaceFromSavedData() {}
  /// Keeps the players' state across the level load that follows.
  virtual void KeepStateAcrossLoad() {}
  /// True while a tracked object of a player is still loading.
  virtual bool IsTrackedObjectWaiting() { return false; }
  /// Players in the list.
  virtual uint32_t PlayerCount() { return 1; }
  /// Shrinks the player-side arrays to their between-level sizes.
  virtual void ShrinkSideArrays(uint32_t /*first*/, uint32_t /*second*/) {}
  /// The region manager's reset.
  virtual void ResetRegions() {}
};

/// The region manager, created once by game initialisation. Regions are not built yet: the
/// least manager only exists.
class RegionManager {
 public:
  /// Creates the manager once.
  static void Create();
  /// The manager, or null before Create.
  static RegionManager* GetInstance();
};

/// The list in force (the least one unless another is installed).
PlayerInfoList& GetPlayerInfoList();
/// Installs a list (tests; null restores the least one). The caller keeps it alive.
void SetPlayerInfoList(PlayerInfoList* list);

}  // namespace zyn
