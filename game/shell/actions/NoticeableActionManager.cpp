#include "game/shell/actions/NoticeableActionManager.h"

#include "engine/core/statics/Replaceable.h"

namespace zyn {

namespace {
Replaceable<NoticeableActionManager> g_manager;
}  // namespace

NoticeableActionManager& NoticeableActionManager::Get() { return g_manager.Get(); }
void NoticeableActionManager::Set(NoticeableActionManager* manager) {
  g_manager.Set(manager);
}

}  // namespace zyn
