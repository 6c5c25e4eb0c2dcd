#include "game/shell/level/PlayerSpawnShell.h"

#include "engine/instance/damage/DamageServices.h"
#include "game/player/services/PlayerSpawnService.h"
#include "game/shell/input/InputTrackReplay.h"
#include "game/shell/save/SaveSystem.h"
#include "game/shell/shell/PCGameShell.h"
#include "game/shell/startup/Benchmark.h"

namespace zyn {

namespace {
class ShellPlayerSpawn final : public PlayerSpawnService {
 public:
  uint32_t GameTimeMs() override { return DamageServicesSlot().Get().GameTimeMs(); }
  bool FindCheckpoint(const void*, Vector3*, Euler*) override { return false; }
  // A gameplay checkpoint: the level is captured into the saved record, not kept aside.
  void TakeCheckpoint() override { zyn::TakeCheckpoint(false); }
  // The level state keeps no player record or carry record of its own yet: the player's
  // saved state is neither written nor restored through it.
  PlayerSaveRecord* LevelStateRecord(Player&) override { return nullptr; }
  void RecordInstance(Instance&, uint32_t) override {}
  void SaveInstance(Instance&) override {}
  const PlayerCarryRecord* LevelStateCarryRecord() override { return nullptr; }
  // The start unit the shell was given; without one, the unit the game start loaded (which a
  // start unit name would have become).
  const char* StartUnitName() override {
    const PCGameShell* shell = GetPCGameShell();
    if (shell == nullptr) return "";
    return shell->startUnitName[0] != 0 ? shell->startUnitName : shell->GetCurrentUnitName();
  }
  // The save glue keeps no checkpoint spawn record yet: players start at their start point.
  const void* CheckpointSpawnRecord() override { return nullptr; }
  // Nothing in the shell sets a join-blocked flag, and its top-level state machine keeps no
  // busy flag: joins and session changes are never held back by them.
  bool IsJoinBlocked() override { return false; }
  bool IsTopLevelBusy() override { return false; }
  // A benchmark run without an input track is the walk its start point's path gives her;
  // with one, the track plays her and nothing else moves her.
  bool RidesStartPaths() override { return IsBenchmarkActive() && GetInputTrackReplay() == nullptr; }
};
}  // namespace

PlayerSpawnService& GetPlayerSpawnShell() {
  static ShellPlayerSpawn shell;
  return shell;
}

}  // namespace zyn
