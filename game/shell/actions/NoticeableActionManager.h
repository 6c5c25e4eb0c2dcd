#pragma once
// The noticeable-action manager as the in-game frame drives it: every frame it is told
// the current time (the game clock offline, the session's time online) and checks the
// last player standing. Multiplayer rounds are not built yet: the least manager keeps the
// time and checks nothing.
//
//   zyn::NoticeableActionManager& actions = zyn::NoticeableActionManager::Get();
//   actions.SetCurrentTime(nowMs);  actions.CheckLastManStanding();

#include <cstdint>

namespace zyn {

class NoticeableActionManager {
 public:
  virtual ~NoticeableActionManager() = default;
  /// The manager in force (the least one unless another is installed).
  static NoticeableActionManager& Get();
  /// Installs a manager (tests; null restores the least one). The caller keeps it alive.
  static void Set(NoticeableActionManager* manager);
  /// The current time in milliseconds.
  virtual void SetCurrentTime(uint32_t milliseconds) { currentTimeMs = milliseconds; }
  /// The per-frame check of the last player standing.
  virtual void CheckLastManStanding() {}

  uint32_t currentTimeMs = 0;
};

}  // namespace zyn
