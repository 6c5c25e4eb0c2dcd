/*
 * Keeps the one process-wide slot for the manager in force; the fallback is built first and so
 * destroyed after the slot.
 */
#include "game/shell/actions/NoticeableActionManager.h"

#include "game/shell/actions/LeastNoticeableActionManager.h"

namespace zyn {

ServiceSlot<NoticeableActionManager>& NoticeableActionManagerSlot() {
  static LeastNoticeableActionManager least;
  static ServiceSlot<NoticeableActionManager> slot(least);
  return slot;
}

NoticeableActionManager& GetNoticeableActionManager() { return NoticeableActionManagerSlot().Get(); }

}  // namespace zyn
