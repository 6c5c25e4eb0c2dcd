#pragma once
// A player's information: character, team, connection quality, trust, vote and NAT type.
// On a duplica an update hands the player-info the alliance it replaced, so the owner can
// follow a team the host assigned with a matching character.

#include <cstdint>

#include "game/net/generated/NetPlayerInfo_DDL.h"

namespace zyn {

class NetPlayerInfoData : public Corvane::_DS_NetPlayerInfoData {
 public:
  /// Keeps the alliance an update is about to replace.
  void BeforeOperation(Corvane::DOOperation& operation) override;
  /// After an update on a duplica: the player-info's OnDataReceived with the kept alliance.
  void AfterOperation(Corvane::DOOperation& operation) override;

 private:
  uint8_t allianceBefore_ = 0;
};

}  // namespace zyn
