#pragma once
// The noticeable-action manager: every in-game frame it is told the current time (the game
// clock offline, the session's time online) and checks the last player standing, and a
// level change clears the action definitions of the game mode that was played.
// Multiplayer rounds are not built yet: its least manager (LeastNoticeableActionManager.h)
// keeps the time and checks nothing.
//
//   zyn::NoticeableActionManager& actions = zyn::GetNoticeableActionManager();
//   actions.SetCurrentTime(nowMs);  actions.CheckLastManStanding();   // per frame
//   actions.ClearDefinitions();                                       // a game mode ends

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class NoticeableActionManager {
 public:
  virtual ~NoticeableActionManager() = default;
  /// The current time in milliseconds.
  virtual void SetCurrentTime(uint32_t milliseconds) = 0;
  /// The per-frame check of the last player standing.
  virtual void CheckLastManStanding() = 0;
  /// Forgets every action definition.
  virtual void ClearDefinitions() = 0;
};

/// The slot of the noticeable-action manager (the least one until another is installed).
ServiceSlot<NoticeableActionManager>& NoticeableActionManagerSlot();
/// The noticeable-action manager in force; never null.
NoticeableActionManager& GetNoticeableActionManager();

}  // namespace zyn
