/*
 * Gives the strategies a session without the game's own manager class, deriving the lobby phase
 * from the current state id.
 */
#include "game/net/session/matching/TeamAssignmentSession.h"

#include "game/net/session/NetSessionQueries.h"
#include "game/net/session/matching/PlayerInfoMembers.h"

namespace zyn {

NetSessionParams& LeastTeamAssignmentSession::GetSessionParams() {
  NetSessionManagerBase* sessions = FindSessionManager();
  // Without a manager the object's own parameters stand in, so callers always get a valid
  // reference, but changes to them reach no session.
  return sessions != nullptr ? sessions->GetSessionParams() : own_;
}

bool LeastTeamAssignmentSession::IsInLobby() { return GetSessionStateId() == kStateLobby; }

bool LeastTeamAssignmentSession::IsLobbyCountdownRunning() {
  return IsInLobby() && GetSessionParams().countdownTime != 0;
}

bool LeastTeamAssignmentSession::IsPastLobby() {
  const uint16_t state = GetSessionStateId();
  // Both bounds matter: states after the last one named here, like those before the lobby, do not
  // count as past it.
  return state > kStateLobby && state <= kLastStatePastLobby;
}

uint32_t LeastTeamAssignmentSession::CollectMembers(TeamMember* out, uint32_t capacity) {
  return CollectPlayerInfoMembers(out, capacity);
}

void LeastTeamAssignmentSession::SetMemberAlliance(uint8_t number, uint8_t alliance) {
  SetPlayerInfoAlliance(number, alliance);
}

}  // namespace zyn
