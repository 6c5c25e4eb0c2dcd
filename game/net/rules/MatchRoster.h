#pragma once
// The players of a match as the rules count them: each player's information, alliance,
// points and deaths of the round; and the credit of her rewards to her statistics. The
// store's roster lists the player information objects of the session that are not gone;
// tests put a fake in force for a scope.
//
//   for (const zyn::MatchPlayer& player : zyn::GetMatchRoster().List()) points += player.points;

#include <cstdint>
#include <vector>

#include "engine/core/statics/Service.h"
#include "net/kit/objects/DOHandle.h"

namespace zyn {

class NetPlayerInfo;

struct MatchPlayer {
  Corvane::DOHandle info{};
  uint32_t networkId = 0;
  uint8_t alliance = 0;
  int32_t points = 0;  ///< the player's contribution to the team score
  int32_t deaths = 0;
  NetPlayerInfo* object = nullptr;
};

class MatchRoster {
 public:
  virtual ~MatchRoster() = default;
  /// The players of the match, in the store's order.
  virtual std::vector<MatchPlayer> List() = 0;
  /// Adds the experience and salvage to the player's statistics and commits them.
  virtual void Credit(const MatchPlayer& player, int32_t experience, int32_t salvage) = 0;
};

ServiceSlot<MatchRoster>& MatchRosterSlot();
inline MatchRoster& GetMatchRoster() { return MatchRosterSlot().Get(); }

}  // namespace zyn
