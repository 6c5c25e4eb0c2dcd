#pragma once
// The noticeable-action manager until multiplayer rounds are built: it keeps the time and
// neither keeps definitions nor checks anything; no rules table has an entry and no player
// has a counted action.

#include "game/net/rules/NoticeableActionManager.h"

namespace zyn {

class LeastNoticeableActionManager final : public NoticeableActionManager {
 public:
  void SetCurrentTime(uint32_t milliseconds) override { currentTimeMs_ = milliseconds; }
  void CheckLastManStanding() override {}
  void ClearDefinitions() override {}
  bool FindEntry(uint16_t, uint32_t, NoticeableActionEntry*) override { return false; }
  bool IsEnabled(const Player&, uint32_t) override { return false; }
  int32_t GetCount(const Player&, uint32_t) override { return 0; }
  void SetEnabled(Player&, uint32_t, bool) override {}
  void Reset(Player&, uint32_t) override {}

 private:
  uint32_t currentTimeMs_ = 0;
};

}  // namespace zyn
