#pragma once
// The noticeable-action manager until multiplayer rounds are built: it keeps the time and
// neither keeps definitions nor checks anything.

#include "game/net/rules/NoticeableActionManager.h"

namespace zyn {

class LeastNoticeableActionManager final : public NoticeableActionManager {
 public:
  void SetCurrentTime(uint32_t milliseconds) override { currentTimeMs_ = milliseconds; }
  void CheckLastManStanding() override {}
  void ClearDefinitions() override {}

 private:
  uint32_t currentTimeMs_ = 0;
};

}  // namespace zyn
