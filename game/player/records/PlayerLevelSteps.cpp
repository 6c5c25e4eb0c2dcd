#include "game/player/records/PlayerLevelSteps.h"

#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/player/regions/RegionManager.h"
#include "game/player/respawn/PlayerSpawner.h"
#include "game/player/respawn/StartPathRide.h"
#include "game/player/senses/TrackedObjects.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "game/player/progression/PlayerInfoList.h"

namespace zyn {

namespace {
bool g_collectibleRegionsCreated = false;

// The region manager's answers: a region is its key.
class ManagerCollectibleRegions final : public CollectibleRegions {
 public:
  int32_t GetInstanceRegion(const Instance& instance) override {
    const uint32_t key = RegionManager::GetInstance().GetInstanceRegion(instance);
    return key != kNoRegionKey ? static_cast<int32_t>(key) : kNoRegion;
  }
  void AddCollectedCount(int32_t region, uint32_t kind) override {
    if (region != kNoRegion) RegionManager::GetInstance().AddCollectedCount(static_cast<uint32_t>(region), kind);
  }
  uint32_t GetRegionFlags(int32_t region) override {
    return region != kNoRegion ? RegionManager::GetInstance().GetRegionFlag(static_cast<uint32_t>(region)) : 0;
  }

 private:
  static constexpr uint32_t kNoRegionKey = 0;
};

// The steps over the player list, the participants and the tracked objects.
class PlayerListLevelSteps final : public PlayerLevelSteps {
 public:
  // The frame and the waits for players process the queue of pending players.
  void Update() override { GetPlayerSpawner().ProcessQueue(); }
  void StreamStep() override { GetPlayerList().UpdateUnitEntry(); }
  void ResetPerPlayerState() override {}
  void ResetPlayerList() override { GetPlayerList().spawnWord = PlayerList::kNoSpawnWord; }
  void Reset() override { GetPlayerInfoList().ReleaseAll(); }
  void Restore() override {}
  void Step() override { GetPlayerSpawner().ProcessQueue(); }
  void ResetSpawnState() override { GetPlayerList().spawnWord = PlayerList::kNoSpawnWord; }
  // Her position and state come back with her instance's own record; her ride on her start
  // point's path is taken up again here, once every placement has been born again.
  void PlaceFromSavedData() override { RideStartPathsAgain(); }
  void KeepStateAcrossLoad() override {}
  void OnSessionChange() override { GetPlayerInfoList().OnSessionChange(); }
  bool IsTrackedObjectWaiting() override {
    TrackedObjectTable& tracked = GetTrackedObjects();
    return tracked.Count() != 0 && tracked.UnmarkedCount() != 0;
  }
  uint32_t PlayerCount() override { return GetPlayerList().Count(); }
  bool IsPlayerExpected() override {
    PlayerSpawner& spawner = GetPlayerSpawner();
    return !GetPlayerNetwork().IsOffline() || spawner.Queue().Count() != 0 || spawner.Staged().Count() != 0;
  }
  void ShrinkSideArrays(uint32_t, uint32_t) override {}
  void ResetRegions() override {}
};
}  // namespace

ServiceSlot<PlayerLevelSteps>& PlayerLevelStepsSlot() {
  static PlayerListLevelSteps steps;
  static ServiceSlot<PlayerLevelSteps> slot(steps, ServiceDefault::kReal);
  return slot;
}

PlayerLevelSteps& GetPlayerLevelSteps() { return PlayerLevelStepsSlot().Get(); }

ServiceSlot<CollectibleRegions>& CollectibleRegionsSlot() {
  static ManagerCollectibleRegions regions;
  static ServiceSlot<CollectibleRegions> slot(regions, ServiceDefault::kReal);
  return slot;
}

void CollectibleRegions::Create() { g_collectibleRegionsCreated = true; }

CollectibleRegions* CollectibleRegions::GetInstance() { return g_collectibleRegionsCreated ? &CollectibleRegionsSlot().Get() : nullptr; }

}  // namespace zyn
