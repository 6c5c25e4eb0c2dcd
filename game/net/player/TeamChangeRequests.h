#pragma once
// What the master of a player's information asks before it moves her to another alliance:
// the session's team assignment, which stores the alliance itself when it accepts. The least
// answer accepts every move and stores it.
//
//   if (!zyn::GetTeamChangeRequests().RequestTeamChange(info, alliance)) -> refused

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class NetPlayerInfo;

class TeamChangeRequests {
 public:
  virtual ~TeamChangeRequests() = default;
  /// True when the player may play in the alliance (then it is stored on her information).
  virtual bool RequestTeamChange(NetPlayerInfo& player, uint8_t alliance) = 0;
};

ServiceSlot<TeamChangeRequests>& TeamChangeRequestsSlot();
inline TeamChangeRequests& GetTeamChangeRequests() { return TeamChangeRequestsSlot().Get(); }

}  // namespace zyn
