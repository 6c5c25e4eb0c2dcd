#pragma once
// The host's vote decisions, apart from where the votes come from: the map vote between the
// two candidates, its preparation from the game mode's maps, and the team vote between
// keeping and swapping the sides.
//
//   uint16_t winner = DecideMapVote({.forCandidate2 = 3, .maximumPlayers = 4}, GlobalRandom());
//   MapVotePlan plan = PlanMapVote(previousMap, modeMaps, GlobalRandom());
//   int32_t alliance = DecideTeamVote(keep, swap, forced, GlobalRandom());

#include <cstdint>
#include <span>

#include "engine/core/random/Random.h"

namespace zyn {

/// The map slots of the session parameters the vote fills.
inline constexpr uint32_t kMapCurrent = 0;
inline constexpr uint32_t kMapPrevious = 1;
inline constexpr uint32_t kMapCandidate2 = 2;
inline constexpr uint32_t kMapCandidate3 = 3;
/// A map slot that names no map.
inline constexpr uint16_t kVoteNoMap = 0xFFFF;

struct MapVoteCount {
  uint32_t forCandidate2 = 0;
  uint32_t forCandidate3 = 0;
  uint32_t maximumPlayers = 0;
  /// The vote time ran out.
  bool forced = false;
};

/// The winning candidate slot (2 or 3), or 0 while undecided. Once every place voted, or
/// when forced, the larger count wins and a tie is drawn; before that only a count of more
/// than half the maximum players decides.
uint32_t DecideMapVote(const MapVoteCount& count, Random& random);

/// The maps of the vote that follows a level.
struct MapVotePlan {
  uint16_t current = kVoteNoMap;
  uint16_t previous = kVoteNoMap;
  uint16_t candidate2 = kVoteNoMap;
  uint16_t candidate3 = kVoteNoMap;
  /// A vote runs (session flag 6).
  bool voting = false;
};

/// From the mode's maps other than the one just played: two distinct drawn candidates; one
/// map against the previous one; none keeps the previous map without a vote.
MapVotePlan PlanMapVote(uint16_t played, std::span<const uint16_t> modeMaps, Random& random);

/// The team vote's votes for keeping the sides (option 0) and swapping them (option 1).
struct TeamVoteCount {
  uint32_t keep = 0;
  uint32_t swap = 0;
};

/// The alliances a team vote's result names.
inline constexpr int32_t kTeamVoteKeepAlliance = 4;
inline constexpr int32_t kTeamVoteSwapAlliance = 5;

/// The vote's result alliance (4 keep, 5 swap; a tie is drawn).
int32_t DecideTeamVote(const TeamVoteCount& count, Random& random);

}  // namespace zyn
