#include "game/player/PlayerInfoList.h"

#include "engine/core/statics/Replaceable.h"

namespace zyn {

namespace {
Replaceable<PlayerInfoList> g_list;
RegionManager* g_regionManager = nullptr;
}  // namespace

PlayerInfoList& GetPlayerInfoList() { return g_list.Get(); }
void SetPlayerInfoList(PlayerInfoList* list) { g_list.Set(list); }

void RegionManager::Create() {
  static RegionManager manager;
  g_regionManager = &manager;
}

RegionManager* RegionManager::GetInstance() { return g_regionManager; }

}  // namespace zyn
