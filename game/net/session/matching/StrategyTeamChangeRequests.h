#pragma once
// The team change requests of the players' information answered by a session's team
// assignment strategy: the session manager installs one in the requests' slot while its
// strategy exists, so a master asked to move a player lets the strategy decide (and store).
//
//   zyn::StrategyTeamChangeRequests requests(*strategy);
//   zyn::TeamChangeRequestsSlot().Install(requests);    // until the strategy goes

#include <cstdint>

#include "game/net/player/TeamChangeRequests.h"
#include "game/net/session/matching/NetTeamAssignmentStrategy.h"

namespace zyn {

class StrategyTeamChangeRequests final : public TeamChangeRequests {
 public:
  explicit StrategyTeamChangeRequests(NetTeamAssignmentStrategy& strategy) : strategy_(strategy) {}
  /// The strategy's answer for the player's number.
  bool RequestTeamChange(NetPlayerInfo& player, uint8_t alliance) override;

 private:
  NetTeamAssignmentStrategy& strategy_;
};

}  // namespace zyn
