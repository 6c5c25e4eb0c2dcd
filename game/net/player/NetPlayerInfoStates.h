#pragma once
// A player's session state. On a duplica an update that changed it raises the player-info's
// state event.

#include <cstdint>

#include "game/net/generated/NetPlayerInfo_DDL.h"

namespace zyn {

class NetPlayerInfoStates : public Corvane::_DS_NetPlayerInfoStates {
 public:
  /// Keeps the state an update is about to replace.
  void BeforeOperation(Corvane::DOOperation& operation) override;
  /// After an update on a duplica: the player-info's OnStateReceived with the kept state.
  void AfterOperation(Corvane::DOOperation& operation) override;

 private:
  uint16_t before_ = 0;
};

}  // namespace zyn
