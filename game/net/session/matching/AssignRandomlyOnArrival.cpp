/*
 * Honours any requested alliance and draws one otherwise, without evening the teams; a change
 * request fails for a number not in the roster.
 */
#include "game/net/session/matching/NetTeamAssignmentStrategy.h"

namespace zyn {

uint8_t AssignRandomlyOnArrival::ChooseTeam(uint8_t requested) {
  return requested != kNoAlliance ? requested : RandomTeamAlliance();
}

bool AssignRandomlyOnArrival::RequestTeamChange(uint8_t number, uint8_t alliance) {
  const Roster roster = CollectRoster();
  const TeamMember* player = roster.Find(number);
  return player != nullptr && MovePlayer(*player, alliance, false);
}

}  // namespace zyn
