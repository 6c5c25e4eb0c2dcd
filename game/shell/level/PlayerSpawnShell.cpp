#include "game/shell/level/PlayerSpawnShell.h"

#include "engine/instance/damage/DamageServices.h"
#include "game/player/services/PlayerSpawnService.h"
#include "game/shell/save/SaveSystem.h"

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
};
}  // namespace

PlayerSpawnService& GetPlayerSpawnShell() {
  static ShellPlayerSpawn shell;
  return shell;
}

}  // namespace zyn
