#include "game/player/PlayerInfoList.h"

namespace zyn {

namespace {
PlayerInfoList g_leastList;
PlayerInfoList* g_list = &g_leastList;
}  // namespace

PlayerInfoList& GetPlayerInfoList() { return *g_list; }
void SetPlayerInfoList(PlayerInfoList* list) { g_list = list != nullptr ? list : &g_leastList; }

}  // namespace zyn
