#include "game/player/PlayerLevelSteps.h"

#include "game/player/Player.h"
#include "game/player/PlayerList.h"
#include "game/player/TrackedObjects.h"
#include "game/player/progression/PlayerInfoList.h"

namespace zyn {

namespace {
RegionManager* g_regionManager = nullptr;

// The steps over the player list, the participants and the tracked objects.
class PlayerListLevelSteps final : public PlayerLevelSteps {
 public:
  void Update() override {}
  void StreamStep() override {}
  void ResetPerPlayerState() override {}
  void ResetPlayerList() override { GetPlayerList().spawnWord = PlayerList::kNoSpawnWord; }
  void Reset() override { GetPlayerInfoList().ReleaseAll(); }
  void Restore() override {}
  void Step() override {}
  void ResetSpawnState() override { GetPlayerList().spawnWord = PlayerList::kNoSpawnWord; }
  void PlaceFromSavedData() override {}
  void KeepStateAcrossLoad() override {}
  bool IsTrackedObjectWaiting() override {
    TrackedObjectTable& tracked = GetTrackedObjects();
    return tracked.Count() != 0 && tracked.UnmarkedCount() != 0;
  }
  // Participants do not join at the level's start yet (their spawn is not built), so nothing
  // could end a wait for players: the level's own placements have born them by then.
  uint32_t PlayerCount() override { return 1; }
  void ShrinkSideArrays(uint32_t, uint32_t) override {}
  void ResetRegions() override {}
};
}  // namespace

ServiceSlot<PlayerLevelSteps>& PlayerLevelStepsSlot() {
  static PlayerListLevelSteps steps;
  static ServiceSlot<PlayerLevelSteps> slot(steps);
  return slot;
}

PlayerLevelSteps& GetPlayerLevelSteps() { return PlayerLevelStepsSlot().Get(); }

void RegionManager::Create() {
  static RegionManager manager;
  g_regionManager = &manager;
}

RegionManager* RegionManager::GetInstance() { return g_regionManager; }

}  // namespace zyn
