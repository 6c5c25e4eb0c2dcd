/*
 * Reduces the player's information to her number and returns the strategy's answer unchanged.
 */
#include "game/net/session/matching/StrategyTeamChangeRequests.h"

#include "game/net/player/NetPlayerInfo.h"

namespace zyn {

bool StrategyTeamChangeRequests::RequestTeamChange(NetPlayerInfo& player, uint8_t alliance) {
  return strategy_.RequestTeamChange(player.GetPlayerNumber(), alliance);
}

}  // namespace zyn
