/*
 * Moves players between teams while keeping stored alliances, the session's slot counts and the
 * published data in step. Players carry alliances but slots are counted by team index, and the
 * session parameters translate between the two. Rebalancing and shuffling go through MovePlayer
 * with its strict checks off, while swapping sides writes the alliances directly. Each operation
 * works on a roster copied when it starts, whereas filled counts are read live, so the alliances
 * in a roster go stale once moves begin.
 */
#include "game/net/session/matching/NetTeamAssignmentStrategy.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/random/Random.h"

namespace zyn {
namespace {

constexpr uint32_t kTwoTeams = 2;
/// How far apart a balanced session lets two teams' filled counts be.
constexpr int32_t kMaxTeamDifference = 1;

}  // namespace

// Finds gone players too. The pointer leads into this roster and is valid only as long as it
// lives.
const TeamMember* NetTeamAssignmentStrategy::Roster::Find(uint8_t number) const {
  for (uint32_t i = 0; i < count; ++i) {
    if (members[i].number == number) return &members[i];
  }
  return nullptr;
}

uint32_t NetTeamAssignmentStrategy::Roster::PresentCount() const {
  uint32_t present = 0;
  for (uint32_t i = 0; i < count; ++i) present += members[i].gone ? 0 : 1;
  return present;
}

NetTeamAssignmentStrategy::Roster NetTeamAssignmentStrategy::CollectRoster() {
  Roster roster;
  // The count later bounds loops over the fixed array, so it is capped at the array's size
  // whatever the session returns.
  roster.count = std::min(session_.CollectMembers(roster.members, TeamAssignmentSession::kMaxMembers),
                          TeamAssignmentSession::kMaxMembers);
  return roster;
}

TeamRules NetTeamAssignmentStrategy::GetTeamRules() {
  TeamRules rules;
  GetMatchmakingServices().FindTeamRules(Params().gameMode, rules);
  return rules;
}

uint8_t NetTeamAssignmentStrategy::AllianceOfTeam(int32_t team) {
  const int32_t alliance = Params().TeamToAlliance(team);
  // A negative alliance must not reach the cast, where -1 would become 255.
  return alliance < 0 ? kNoAlliance : static_cast<uint8_t>(alliance);
}

// Both refusals come before the first change, so false leaves slots and alliance as they were. A
// player already in the alliance succeeds without a publish.
bool NetTeamAssignmentStrategy::MovePlayer(const TeamMember& player, uint8_t alliance, bool strict) {
  if (player.alliance == alliance) return true;
  NetSessionParams& params = Params();
  const int32_t oldTeam = params.AllianceToTeam(player.alliance);
  const int32_t newTeam = params.AllianceToTeam(alliance);
  if (oldTeam != newTeam) {
    if (strict && newTeam != -1) {
      if (params.GetSlots(newTeam, NetSessionParams::kSlotsFree) == 0) return false;
      // Judges the sizes after the move: from 3 against 2, leaving the larger team gives 2 against
      // 3 and passes; from 2 against 2 it gives 1 against 3 and is refused. A player coming from
      // no team skips this test.
      if (oldTeam != -1 && GetTeamRules().balancing) {
        const int32_t oldAfter = static_cast<int32_t>(Filled(oldTeam)) - 1;
        const int32_t newAfter = static_cast<int32_t>(Filled(newTeam)) + 1;
        if (std::abs(oldAfter - newAfter) > kMaxTeamDifference) return false;
      }
    }
    // Team -1 has no slots, so joining from or leaving to no team changes one count only.
    if (oldTeam != -1) params.ReleaseSlot(oldTeam);
    if (newTeam != -1) params.TakeSlot(newTeam);
  }
  session_.SetMemberAlliance(player.number, alliance);
  session_.PublishSessionData();
  return true;
}

uint8_t NetTeamAssignmentStrategy::FillSmallerTeam() {
  if (Params().teamCount != kTwoTeams) return kNoAlliance;
  const uint32_t first = Filled(0);
  const uint32_t second = Filled(1);
  if (first == second) return kNoAlliance;
  return AllianceOfTeam(first < second ? 0 : 1);
}

uint8_t NetTeamAssignmentStrategy::RandomTeamAlliance() {
  // No teams draws team 0 (the draw still steps the stream).
  return AllianceOfTeam(static_cast<int32_t>(GlobalRandom().NextBelow(Params().teamCount)));
}

// `out` needs room for every roster entry, and its pointers lead into `roster`, which must outlive
// them.
uint32_t NetTeamAssignmentStrategy::LatestArrivalsOfTeam(const Roster& roster, int32_t team, const TeamMember** out) {
  uint32_t count = 0;
  for (uint32_t i = 0; i < roster.count; ++i) {
    const TeamMember& member = roster.members[i];
    if (!member.gone && Params().AllianceToTeam(member.alliance) == team) out[count++] = &member;
  }
  std::sort(out, out + count, [](const TeamMember* a, const TeamMember* b) { return a->number > b->number; });
  return count;
}

void NetTeamAssignmentStrategy::MoveFromTeam(int32_t from, int32_t to, uint32_t count) {
  const Roster roster = CollectRoster();
  const TeamMember* latest[TeamAssignmentSession::kMaxMembers];
  const uint32_t onTeam = LatestArrivalsOfTeam(roster, from, latest);
  const uint8_t alliance = AllianceOfTeam(to);
  // Gone players are left out of the list, so it can be shorter than the number asked for.
  for (uint32_t i = 0; i < std::min(count, onTeam); ++i) MovePlayer(*latest[i], alliance, false);
}

void NetTeamAssignmentStrategy::Rebalance() {
  const TeamRules rules = GetTeamRules();
  if (!rules.balancing || Params().teamCount != kTwoTeams) return;
  const uint32_t first = Filled(0);
  const uint32_t second = Filled(1);
  const uint32_t difference = first > second ? first - second : second - first;
  if (difference > static_cast<uint32_t>(kMaxTeamDifference)) {
    // Moving half the difference evens the teams: 6 against 2 moves two for 4 against 4, and 5
    // against 2 moves one for 4 against 3.
    MoveFromTeam(first > second ? 0 : 1, first > second ? 1 : 0, difference / 2);
  }
  if (rules.specialRoleAlliance == kNoAlliance) return;
  const int32_t roleTeam = Params().AllianceToTeam(rules.specialRoleAlliance);
  // The count is read again because the move above may already have filled this team. With 1
  // against 0 nothing moved above, and the single player goes to the role's team if that is the
  // empty one.
  if ((roleTeam == 0 || roleTeam == 1) && Filled(roleTeam) == 0) MoveFromTeam(1 - roleTeam, roleTeam, 1);
}

void NetTeamAssignmentStrategy::SwapTeams() {
  NetSessionParams& params = Params();
  if (params.teamCount != kTwoTeams) return;
  const Roster roster = CollectRoster();
  for (uint32_t i = 0; i < roster.count; ++i) {
    const TeamMember& member = roster.members[i];
    const int32_t swapped = member.alliance == NetSessionParams::kAllianceTeam0 ? NetSessionParams::kAllianceTeam1
                                                                               : NetSessionParams::kAllianceTeam0;
    // Writes past MovePlayer, so the slot counts stay untouched and one publish after the loop
    // covers everyone, gone players included.
    session_.SetMemberAlliance(member.number, static_cast<uint8_t>(swapped));
  }
  params.SetFlag(NetSessionParams::kFlagTeamsSwapped, !params.IsSet(NetSessionParams::kFlagTeamsSwapped));
  session_.PublishSessionData();
}

bool NetTeamAssignmentStrategy::IsOnTeam(uint8_t number, uint8_t alliance) {
  const Roster roster = CollectRoster();
  const TeamMember* member = roster.Find(number);
  // Compares alliances, not teams; an unknown number is on no team.
  return member != nullptr && member->alliance == alliance;
}

void NetTeamAssignmentStrategy::ShuffleTeams() {
  if (Params().teamCount != kTwoTeams || !GetTeamRules().shuffling) return;
  const Roster roster = CollectRoster();
  const TeamMember* present[TeamAssignmentSession::kMaxMembers];
  uint32_t count = 0;
  for (uint32_t i = 0; i < roster.count; ++i) {
    if (!roster.members[i].gone) present[count++] = &roster.members[i];
  }
  // The player number breaks ties, since std::sort keeps no order among equal scores.
  std::sort(present, present + count, [](const TeamMember* a, const TeamMember* b) {
    return a->matchScore != b->matchScore ? a->matchScore > b->matchScore : a->number < b->number;
  });
  // Scores 90, 70, 70, 40 go to teams 0, 1, 0, 1. Strict moves could be refused midway, while a
  // team still holds players not yet dealt.
  for (uint32_t i = 0; i < count; ++i) MovePlayer(*present[i], AllianceOfTeam(static_cast<int32_t>(i % 2)), false);
}

std::unique_ptr<NetTeamAssignmentStrategy> CreateTeamAssignmentStrategy(uint32_t kind, TeamAssignmentSession& session) {
  if (kind == NetTeamAssignmentStrategy::kKindBalanceOnCountdown) return std::make_unique<BalanceOnCountdown>(session);
  if (kind == NetTeamAssignmentStrategy::kKindAssignRandomlyOnArrival) {
    return std::make_unique<AssignRandomlyOnArrival>(session);
  }
  // An unknown kind still yields a strategy, never null. It keeps a reference to the session,
  // which must outlive it.
  return std::make_unique<AssignBasedOnOrderOfArrival>(session);
}

}  // namespace zyn
