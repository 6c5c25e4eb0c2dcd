#pragma once
// What the player spawner and the player's save ask of the game shell: the game clock, the
// level state's saved player records and checkpoints, the checkpoint of the level state,
// the level state's record of a player's instance, the start unit's name, the two flags
// that hold back a local player's join (the global join-blocked flag and the top-level state
// machine's busy flag), and whether a player rides her start point's path. The least service
// answers a clock at 0, no saved records, no checkpoints, no start unit, neither flag set, no
// rides, takes no checkpoint and records nothing.
//
//   zyn::PlayerSpawnService& shell = zyn::GetPlayerSpawnService();
//   if (shell.GameTimeMs() >= entry.dueTime) ...

#include <cstdint>

#include "engine/core/math/Euler.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
class Player;
struct PlayerCarryRecord;
struct PlayerSaveRecord;

class PlayerSpawnService {
 public:
  virtual ~PlayerSpawnService() = default;
  /// The game clock in milliseconds.
  virtual uint32_t GameTimeMs() = 0;
  /// The placement of a network spawn record's checkpoint; false when it has none.
  virtual bool FindCheckpoint(const void* spawnRecord, Vector3* position, Euler* rotation) = 0;
  /// Takes a checkpoint of the level state.
  virtual void TakeCheckpoint() = 0;
  /// The player's save record of the current level state, or null when it keeps none.
  virtual PlayerSaveRecord* LevelStateRecord(Player& player) = 0;
  /// The level state records the instance (its two save words) and its stream unit.
  virtual void RecordInstance(Instance& instance, uint32_t streamUnitId) = 0;
  /// The level save's step for the instance.
  virtual void SaveInstance(Instance& instance) = 0;
  /// The carry record the level state keeps for a new player, or null when it keeps none.
  virtual const PlayerCarryRecord* LevelStateCarryRecord() = 0;
  /// The name of the unit the game starts players in; never null (empty for none).
  virtual const char* StartUnitName() = 0;
  /// The checkpoint spawn record the save glue holds for a player starting now, or null.
  virtual const void* CheckpointSpawnRecord() = 0;
  /// The global join-blocked flag: no local player joins while it is set.
  virtual bool IsJoinBlocked() = 0;
  /// The top-level state machine's busy flag: session changes are ignored while it is set.
  virtual bool IsTopLevelBusy() = 0;
  /// True when a local player born at a start point whose placement has a path rides it (the
  /// benchmark's walk).
  virtual bool RidesStartPaths() = 0;
};

class LeastPlayerSpawnService final : public PlayerSpawnService {
 public:
  uint32_t GameTimeMs() override { return 0; }
  bool FindCheckpoint(const void*, Vector3*, Euler*) override { return false; }
  void TakeCheckpoint() override {}
  PlayerSaveRecord* LevelStateRecord(Player&) override { return nullptr; }
  void RecordInstance(Instance&, uint32_t) override {}
  void SaveInstance(Instance&) override {}
  const PlayerCarryRecord* LevelStateCarryRecord() override { return nullptr; }
  const char* StartUnitName() override { return ""; }
  const void* CheckpointSpawnRecord() override { return nullptr; }
  bool IsJoinBlocked() override { return false; }
  bool IsTopLevelBusy() override { return false; }
  bool RidesStartPaths() override { return false; }
};

ServiceSlot<PlayerSpawnService>& PlayerSpawnServiceSlot();
inline PlayerSpawnService& GetPlayerSpawnService() { return PlayerSpawnServiceSlot().Get(); }

}  // namespace zyn
