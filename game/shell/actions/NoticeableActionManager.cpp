#include "game/shell/actions/NoticeableActionManager.h"

namespace zyn {

namespace {
NoticeableActionManager g_leastManager;
NoticeableActionManager* g_manager = &g_leastManager;
}  // namespace

NoticeableActionManager& NoticeableActionManager::Get() { return *g_manager; }
void NoticeableActionManager::Set(NoticeableActionManager* manager) {
  g_manager = manager != nullptr ? manager : &g_leastManager;
}

}  // namespace zyn
