#pragma once
// The rules settings of a game mode's rules object ("record rules"), written as its
// "GameRulesComponent": the options, the rules enabled, the respawn strategy and weights, the
// match options, the mutators and the point tracker's teams.
//
//   rules-pause SECONDS                     the pause after a round
//   rules-options A C B D F                 the option bytes (A: team play, D: instant death)
//   rules-enable NAME ...                   timed point-tracker queen coop alliance respawn
//                                           elimination superdude
//   rules-respawn KIND SECONDS              0 immediate, 1 VIP, 2 none
//   rules-weights W1 W2 W3 W4 W5 W6         the checkpoint manager's respawn weights
//   rules-option KIND DEFAULT               an overridable match option (1 value, 2 length)
//   rules-match-length INDEX                the option that sets the match length (-1: none)
//   rules-self-revives LIMIT                a limit on reviving oneself
//   rules-mutator ID
//   rules-scoring MODE FACTOR               0 teams, 1 players; the score record's factor
//   rules-team ID TARGET-KIND PARAMETER ENDS  a team of the point tracker (ids 0 to 12)
//   rules-bonus WINNER LOSER NO-DEATHS SHUTOUT
//   rules-rewards EXPERIENCE SALVAGE MIN-EXPERIENCE MIN-SALVAGE   multipliers and minimums

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "game/net/rules/GameRulesComponent.h"
#include "tools/packer/archives/ByteLayout.h"

namespace packer {

struct GameRulesContents {
  zyn::GameRulesComponent settings{};
  zyn::RulesSubRecord sub{};
  bool hasSub = false;
  std::vector<zyn::RulesTeamEntry> teams;
  std::vector<zyn::RulesOptionDescriptor> options;
  std::vector<uint32_t> mutators;
};

bool ReadGameRulesLine(const std::string& keyword, std::istringstream& in, GameRulesContents* rules, std::string* problem);
/// Appends the component with its lists; the offset of the component.
uint32_t AppendGameRulesComponent(ByteLayout& out, const GameRulesContents& rules);

}  // namespace packer
