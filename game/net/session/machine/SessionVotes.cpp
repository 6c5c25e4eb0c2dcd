/*
 * Decides the map and team votes and plans the maps to vote on. The functions work only on the
 * counts and maps passed in, and chance comes from the caller's generator, so the same input and
 * random sequence give the same outcome.
 */
#include "game/net/session/machine/SessionVotes.h"

#include <vector>

namespace zyn {
namespace {

constexpr uint32_t kCoinSides = 2;

}  // namespace

// Returns the winning candidate's index, or 0 while the vote is still open.
uint32_t DecideMapVote(const MapVoteCount& count, Random& random) {
  const uint32_t votes = count.forCandidate2 + count.forCandidate3;
  if (count.forced || votes >= count.maximumPlayers) {
    // A forced vote without a single ballot is also a tie, so the coin settles it.
    if (count.forCandidate2 == count.forCandidate3) return random.NextBelow(kCoinSides) == 0 ? kMapCandidate2 : kMapCandidate3;
    return count.forCandidate2 > count.forCandidate3 ? kMapCandidate2 : kMapCandidate3;
  }
  // An early win needs more than half of the maximum. With 8 players, 5 votes decide (10 > 8),
  // while 4 do not (8 > 8 fails).
  if (count.forCandidate2 * 2 > count.maximumPlayers) return kMapCandidate2;
  if (count.forCandidate3 * 2 > count.maximumPlayers) return kMapCandidate3;
  return 0;
}

MapVotePlan PlanMapVote(uint16_t played, std::span<const uint16_t> modeMaps, Random& random) {
  std::vector<uint16_t> others;
  for (uint16_t map : modeMaps) {
    if (map != played) others.push_back(map);
  }
  MapVotePlan plan;
  plan.previous = played;
  plan.voting = true;
  if (others.size() >= 2) {
    const uint32_t first = random.NextBelow(static_cast<uint32_t>(others.size()));
    // A second draw among the rest, so the two candidates differ.
    uint32_t second = random.NextBelow(static_cast<uint32_t>(others.size() - 1));
    // Skips over the first pick. With 4 maps and first at 1, draws of 0, 1 and 2 become 0, 2 and
    // 3.
    if (second >= first) ++second;
    plan.candidate2 = others[first];
    plan.candidate3 = others[second];
  } else if (others.size() == 1) {
    // A lone alternative is put up against a replay of the map just played.
    plan.candidate2 = others[0];
    plan.candidate3 = played;
  } else {
    plan.voting = false;
    plan.current = played;
  }
  return plan;
}

// Always gives a decision; equal counts, including none at all, go to the coin.
int32_t DecideTeamVote(const TeamVoteCount& count, Random& random) {
  if (count.keep == count.swap) {
    return random.NextBelow(kCoinSides) == 0 ? kTeamVoteKeepAlliance : kTeamVoteSwapAlliance;
  }
  return count.swap > count.keep ? kTeamVoteSwapAlliance : kTeamVoteKeepAlliance;
}

}  // namespace zyn
