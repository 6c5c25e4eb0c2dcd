#pragma once
// A player's flags and the sequence number of the last change the master applied. On a
// duplica an update hands the player-info the word it replaced, so each changed bit is
// handled once and the owner's pending changes that it shows applied are dropped.

#include <cstdint>

#include "game/net/generated/NetPlayerInfo_DDL.h"

namespace zyn {

class NetPlayerInfoFlags : public Corvane::_DS_NetPlayerInfoFlags {
 public:
  /// Keeps the word an update is about to replace.
  void BeforeOperation(Corvane::DOOperation& operation) override;
  /// After an update on a duplica: the player-info's OnFlagsReceived with the kept word.
  void AfterOperation(Corvane::DOOperation& operation) override;

 private:
  uint32_t before_ = 0;
};

}  // namespace zyn
