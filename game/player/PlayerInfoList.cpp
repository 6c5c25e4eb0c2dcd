#include "game/player/PlayerInfoList.h"

namespace zyn {

namespace {
PlayerInfoList g_leastList;
PlayerInfoList* g_list = &g_leastList;
RegionManager* g_regionManager = nullptr;
}  // namespace

PlayerInfoList& GetPlayerInfoList() { return *g_list; }
void SetPlayerInfoList(PlayerInfoList* list) { g_list = list != nullptr ? list : &g_leastList; }

void RegionManager::Create() {
  static RegionManager manager;
  g_regionManager = &manager;
}

RegionManager* RegionManager::GetInstance() { return g_regionManager; }

}  // namespace zyn
