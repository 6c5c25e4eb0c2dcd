#pragma once
// Game teams as scripts see them ("gameteam"): a value holds a game-team number; teams 4 and
// 5 have records of their own and every other number shares team 0's. A record keeps the
// team's score for the whole run. Player characters carry no game-team number yet, so no
// team lists a player.
//
//   zyn::InstallBuiltNatives("NtGameTeam", GameTeamNatives());
//
// Game thread only.

#include <cstdint>
#include <span>

#include "engine/script/natives/BuiltNatives.h"

/// A team's record.
struct GameTeamRecord {
  int32_t score = 0;
};

/// The record of a game-team number: team 4's, team 5's, or team 0's for every other number.
GameTeamRecord& GameTeamOf(int32_t number);
/// Every record back to a score of 0.
void ResetGameTeams();

/// Natives 0 to 5.
std::span<const zyn::BuiltNative> GameTeamNatives();
