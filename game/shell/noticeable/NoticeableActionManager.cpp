#include "game/shell/noticeable/NoticeableActionManager.h"

namespace zyn {

namespace {
uint32_t g_clears = 0;  // main thread only
}  // namespace

void NoticeableActionManager::ClearDefinitions() { ++g_clears; }
uint32_t NoticeableActionManager::DefinitionClears() { return g_clears; }

}  // namespace zyn
