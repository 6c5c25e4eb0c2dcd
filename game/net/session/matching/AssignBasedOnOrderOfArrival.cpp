#include "game/net/session/matching/NetTeamAssignmentStrategy.h"

namespace zyn {
namespace {

/// Fewer present players than this in the lobby keep the newcomer's choice.
constexpr uint32_t kFewestToFill = 2;
/// More present players than this in the lobby honour the earliest arrival's wish.
constexpr uint32_t kMostBeforeWishes = 3;

}  // namespace

uint8_t AssignBasedOnOrderOfArrival::ChooseTeam(uint8_t requested) {
  const uint8_t chosen = requested != kNoAlliance ? requested : RandomTeamAlliance();
  const uint32_t teams = Params().teamCount;
  if (teams == 1) return AllianceOfTeam(0);
  if (teams != 2) return chosen;
  const Roster roster = CollectRoster();
  const uint32_t present = roster.PresentCount();
  if (Session().IsInLobby()) {
    if (present < kFewestToFill) return chosen;
    if (present > kMostBeforeWishes) {
      const uint8_t smaller = FillSmallerTeam();
      if (smaller != kNoAlliance) return smaller;
      // Even teams: the earliest arrival who wants the other side gets it, and the newcomer
      // takes her place.
      const TeamMember* earliest = nullptr;
      for (uint32_t i = 0; i < roster.count; ++i) {
        const TeamMember& member = roster.members[i];
        if (member.gone || member.preferredAlliance == kNoAlliance || member.preferredAlliance == member.alliance) continue;
        if (earliest == nullptr || member.number < earliest->number) earliest = &member;
      }
      if (earliest == nullptr) return chosen;
      const uint8_t former = earliest->alliance;
      MovePlayer(*earliest, earliest->preferredAlliance, false);
      return former;
    }
  }
  const uint8_t smaller = FillSmallerTeam();
  return smaller != kNoAlliance ? smaller : chosen;
}

void AssignBasedOnOrderOfArrival::OnPlayerLeft() {
  if (Session().IsInLobby()) Rebalance();
}

bool AssignBasedOnOrderOfArrival::RequestTeamChange(uint8_t number, uint8_t alliance) {
  const Roster roster = CollectRoster();
  const TeamMember* player = roster.Find(number);
  if (player == nullptr) return false;
  if (player->alliance == alliance) return true;
  if (player->teamLocked) return false;
  if (MovePlayer(*player, alliance, true)) return true;
  if (!Session().IsInLobby()) return false;
  const int32_t team = Params().AllianceToTeam(alliance);
  if (team == -1) return false;
  const TeamMember* latest[TeamAssignmentSession::kMaxMembers];
  const uint32_t onTeam = LatestArrivalsOfTeam(roster, team, latest);
  // The requester arrived before the latest arrival there: they change places.
  if (onTeam == 0 || player->number >= latest[0]->number) return false;
  MovePlayer(*latest[0], player->alliance, false);
  return MovePlayer(*player, alliance, true);
}

}  // namespace zyn
