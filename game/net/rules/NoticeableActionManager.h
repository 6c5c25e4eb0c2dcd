#pragma once
// The noticeable-action manager: every in-game frame it is told the current time (the game
// clock offline, the session's time online) and checks the last player standing, and a
// level change clears the action definitions of the game mode that was played.
// It also keeps each player's counted actions of the rules (enabled, count) that level graphs
// read and switch, and finds the action entries of the rules' tables. Multiplayer rounds are
// not built yet: its least manager (LeastNoticeableActionManager.h) keeps the time, checks
// nothing, finds no entry and counts nothing.
//
//   zyn::NoticeableActionManager& actions = zyn::GetNoticeableActionManager();
//   actions.SetCurrentTime(nowMs);  actions.CheckLastManStanding();   // per frame
//   actions.ClearDefinitions();                                       // a game mode ends

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Player;

/// One action entry of a rules table: the action's key and its largest count.
struct NoticeableActionEntry {
  uint32_t key = 0;
  int32_t largestCount = 0;
};

/// The payload of "noticeable_action_event": the player, the action's key and the
/// notification type (0 to 4).
struct NoticeableActionEvent {
  Player* player = nullptr;
  uint32_t key = 0;
  uint32_t type = 0;
};

class NoticeableActionManager {
 public:
  virtual ~NoticeableActionManager() = default;
  /// The current time in milliseconds.
  virtual void SetCurrentTime(uint32_t milliseconds) = 0;
  /// The per-frame check of the last player standing.
  virtual void CheckLastManStanding() = 0;
  /// Forgets every action definition.
  virtual void ClearDefinitions() = 0;
  /// Entry `index` of the action table held by the rules component of object `objectId`;
  /// false (out untouched) when there is none.
  virtual bool FindEntry(uint16_t objectId, uint32_t index, NoticeableActionEntry* out) = 0;
  /// Whether the player's action of the key is enabled; false for an unknown one.
  virtual bool IsEnabled(const Player& player, uint32_t key) = 0;
  /// The player's count of the action; 0 for an unknown one.
  virtual int32_t GetCount(const Player& player, uint32_t key) = 0;
  virtual void SetEnabled(Player& player, uint32_t key, bool enabled) = 0;
  /// The player's count of the action starts again.
  virtual void Reset(Player& player, uint32_t key) = 0;
  /// Host: the player's salvage is now `total` (the rules' salvage actions read it); nothing
  /// where no rules keep actions.
  virtual void ReportSalvage(Player& /*player*/, int32_t /*total*/) {}
  /// The index of the profile counter the action counts in; false (out untouched) when it has
  /// none, as every action where no definitions are kept.
  virtual bool FindProfileCounter(uint32_t /*actionId*/, uint32_t* /*counter*/) { return false; }
};

/// The slot of the noticeable-action manager (the least one until another is installed).
ServiceSlot<NoticeableActionManager>& NoticeableActionManagerSlot();
/// The noticeable-action manager in force; never null.
NoticeableActionManager& GetNoticeableActionManager();

}  // namespace zyn
