/*
 * Builds the least manager before the slot that refers to it, on first use, so a manager is there
 * before another is installed.
 */
#include "game/net/rules/NoticeableActionManager.h"

#include "game/net/rules/LeastNoticeableActionManager.h"

namespace zyn {

ServiceSlot<NoticeableActionManager>& NoticeableActionManagerSlot() {
  static LeastNoticeableActionManager least;
  static ServiceSlot<NoticeableActionManager> slot(least);
  return slot;
}

NoticeableActionManager& GetNoticeableActionManager() { return NoticeableActionManagerSlot().Get(); }

}  // namespace zyn
