#pragma once
// The player-info list and the player list as the in-game frame and level changes drive
// them: the per-frame update and stream step, resets of the players' state, the spawn
// state and the placement from saved player data, the step that waits for the players'
// tracked objects, and the player-side arrays shrunk between levels. The default steps run
// over the real lists (the player list, the participants and the tracked objects); steps of
// player parts not built yet do nothing.
//
//   zyn::PlayerLevelSteps& players = zyn::GetPlayerLevelSteps();
//   per in-game frame: players.Update();  ...  players.StreamStep();
//   players.ResetPerPlayerState();                     // a level change starts

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class PlayerLevelSteps {
 public:
  virtual ~PlayerLevelSteps() = default;
  /// The player-info list's per-frame update.
  virtual void Update() = 0;
  /// The player list's stream step.
  virtual void StreamStep() = 0;
  /// The player list's per-player state.
  virtual void ResetPerPlayerState() = 0;
  /// The player list's reset of a teardown.
  virtual void ResetPlayerList() = 0;
  /// The player-info list's reset.
  virtual void Reset() = 0;
  /// Restores the player-info list (a restore that keeps the player set).
  virtual void Restore() = 0;
  /// One step of the list and its tracked objects.
  virtual void Step() = 0;
  virtual void ResetSpawnState() = 0;
  /// Places the players from the game information's saved player data: while the shell asks
  /// for start-path rides, a local player takes her start point's path up again where she is.
  virtual void PlaceFromSavedData() = 0;
  /// Keeps the players' state across the level load that follows.
  virtual void KeepStateAcrossLoad() = 0;
  /// The player-info list's session-change callback: offline, this machine's player joins and
  /// is queued at her start point, or the local players without a character are.
  virtual void OnSessionChange() = 0;
  /// True while a tracked object of a player is still loading.
  virtual bool IsTrackedObjectWaiting() = 0;
  /// Players in the list.
  virtual uint32_t PlayerCount() = 0;
  /// True while a player may still arrive: a spawn is staged or queued, or a session brings
  /// its players. Offline with nothing queued (no start point, no placed character) none will.
  virtual bool IsPlayerExpected() = 0;
  /// Shrinks the player-side arrays to their between-level sizes.
  virtual void ShrinkSideArrays(uint32_t first, uint32_t second) = 0;
  /// The region manager's reset.
  virtual void ResetRegions() = 0;
};

/// What the collectible nodes and the player script ask of the regions, created once by game
/// initialisation: which region an instance stands in, the collected counts of each region by
/// collectible kind, and a region's flag word. The one in force answers from the region
/// manager: an instance stands in the region its current stream unit carries.
///
///   if (zyn::CollectibleRegions* regions = zyn::CollectibleRegions::GetInstance()) {
///     int32_t region = regions->GetInstanceRegion(*player);
///     if (region != zyn::CollectibleRegions::kNoRegion) regions->AddCollectedCount(region, kind);
///   }
class CollectibleRegions {
 public:
  static constexpr int32_t kNoRegion = -1;

  virtual ~CollectibleRegions() = default;
  /// Creates the manager once.
  static void Create();
  /// The manager in force (CollectibleRegionsSlot().Get()), or null before Create.
  static CollectibleRegions* GetInstance();

  /// The region the instance stands in; kNoRegion when none.
  virtual int32_t GetInstanceRegion(const Instance& instance) = 0;
  /// Counts one more collectible of the kind (0, 1 or 2) found in the region.
  virtual void AddCollectedCount(int32_t region, uint32_t kind) = 0;
  /// The region's flag word; 0 when the region data gives none.
  virtual uint32_t GetRegionFlags(int32_t) { return 0; }
};

/// The region manager in force once created.
ServiceSlot<CollectibleRegions>& CollectibleRegionsSlot();

/// The slot of the player-info list in force (the least one until another is installed).
ServiceSlot<PlayerLevelSteps>& PlayerLevelStepsSlot();
/// The player-info list in force; never null.
PlayerLevelSteps& GetPlayerLevelSteps();

}  // namespace zyn
