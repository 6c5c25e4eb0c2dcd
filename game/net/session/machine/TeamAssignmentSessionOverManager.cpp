/*
 * Answers a strategy's questions about the session from the game's session manager, while the
 * members are read and changed through the shared player information helpers. Nothing is cached,
 * so each answer reflects the state at the time of the call.
 */
#include "game/net/session/machine/TeamAssignmentSessionOverManager.h"

#include "game/net/session/machine/NetSessionManager.h"
#include "game/net/session/matching/PlayerInfoMembers.h"

namespace zyn {

NetSessionParams& TeamAssignmentSessionOverManager::GetSessionParams() { return manager_.GetSessionParams(); }

bool TeamAssignmentSessionOverManager::IsInLobby() {
  return manager_.GetCurrentStateId() == NetSessionManager::kStateLobby;
}

bool TeamAssignmentSessionOverManager::IsLobbyCountdownRunning() {
  // A countdown time of 0 means none is set; one still set after the lobby does not count.
  return IsInLobby() && manager_.GetSessionParams().countdownTime != 0;
}

bool TeamAssignmentSessionOverManager::IsPastLobby() { return manager_.IsPastLobby(); }

uint32_t TeamAssignmentSessionOverManager::CollectMembers(TeamMember* out, uint32_t capacity) {
  return CollectPlayerInfoMembers(out, capacity);
}

void TeamAssignmentSessionOverManager::SetMemberAlliance(uint8_t number, uint8_t alliance) {
  SetPlayerInfoAlliance(number, alliance);
}

void TeamAssignmentSessionOverManager::PublishSessionData() { manager_.PublishSessionData(); }

}  // namespace zyn
