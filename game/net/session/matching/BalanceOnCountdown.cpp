/*
 * Lets players choose sides freely in the lobby and evens two teams only once the countdown runs.
 * From then on newcomers fill the smaller team, and WillStay tells in advance who would be moved.
 */
#include "game/net/session/matching/NetTeamAssignmentStrategy.h"

namespace zyn {

uint8_t BalanceOnCountdown::ChooseTeam(uint8_t requested) {
  const uint8_t chosen = requested != kNoAlliance ? requested : RandomTeamAlliance();
  const uint32_t teams = Params().teamCount;
  if (teams == 1) return AllianceOfTeam(0);
  if (teams == 2 && (Session().IsLobbyCountdownRunning() || Session().IsPastLobby())) {
    // Even teams leave the choice standing: FillSmallerTeam names no team then.
    const uint8_t smaller = FillSmallerTeam();
    return smaller != kNoAlliance ? smaller : chosen;
  }
  return chosen;
}

// Leavers cause moves only during the countdown; before it the sides may be uneven, and after the
// lobby nobody is moved for them.
void BalanceOnCountdown::OnPlayerLeft() {
  if (Session().IsLobbyCountdownRunning()) Rebalance();
}

bool BalanceOnCountdown::RequestTeamChange(uint8_t number, uint8_t alliance) {
  const Roster roster = CollectRoster();
  const TeamMember* player = roster.Find(number);
  if (player == nullptr) return false;
  // The last argument is true in the same phases in which ChooseTeam fills the smaller team.
  return MovePlayer(*player, alliance, Session().IsLobbyCountdownRunning() || Session().IsPastLobby());
}

bool BalanceOnCountdown::WillStay(uint8_t number) {
  // A mode without two teams has nothing to balance.
  if (Params().teamCount != 2) return true;
  const uint32_t first = Filled(0);
  const uint32_t second = Filled(1);
  const uint32_t difference = first > second ? first - second : second - first;
  // A difference of one cannot be improved by moving a player.
  if (difference <= 1) return true;
  const Roster roster = CollectRoster();
  const TeamMember* player = roster.Find(number);
  const int32_t larger = first > second ? 0 : 1;
  if (player == nullptr || Params().AllianceToTeam(player->alliance) != larger) return true;
  const TeamMember* latest[TeamAssignmentSession::kMaxMembers];
  const uint32_t onTeam = LatestArrivalsOfTeam(roster, larger, latest);
  // Each move narrows the gap by two, so half the difference is enough, taken from the latest
  // arrivals. With 5 against 2 the difference is 3, and 3 / 2 = 1 player goes, leaving 4 against
  // 3.
  for (uint32_t i = 0; i < difference / 2 && i < onTeam; ++i) {
    if (latest[i]->number == number) return false;
  }
  return true;
}

}  // namespace zyn
