/*
 * Keeps one process-wide slot for the player-info list, with the least list as its fallback, and
 * the region manager pointer, which stays null until Create runs.
 */
#include "game/player/PlayerInfoList.h"

#include "game/player/LeastPlayerInfoList.h"

namespace zyn {

namespace {
RegionManager* g_regionManager = nullptr;
}  // namespace

ServiceSlot<PlayerInfoList>& PlayerInfoListSlot() {
  static LeastPlayerInfoList least;
  static ServiceSlot<PlayerInfoList> slot(least);
  return slot;
}

PlayerInfoList& GetPlayerInfoList() { return PlayerInfoListSlot().Get(); }

void RegionManager::Create() {
  static RegionManager manager;
  g_regionManager = &manager;
}

RegionManager* RegionManager::GetInstance() { return g_regionManager; }

}  // namespace zyn
