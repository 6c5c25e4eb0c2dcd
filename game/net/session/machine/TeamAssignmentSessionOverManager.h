#pragma once
// The session a team assignment strategy works on, as the game's session manager holds it:
// its parameters, its lobby phase, the players' information of the kit's store, and the
// manager's publishing of the session data.
//
//   TeamAssignmentSessionOverManager session(manager);
//   auto strategy = CreateTeamAssignmentStrategy(kind, session);

#include <cstdint>

#include "game/net/session/NetSessionParams.h"
#include "game/net/session/matching/TeamAssignmentSession.h"

namespace zyn {

class NetSessionManager;

class TeamAssignmentSessionOverManager final : public TeamAssignmentSession {
 public:
  explicit TeamAssignmentSessionOverManager(NetSessionManager& manager) : manager_(manager) {}

  NetSessionParams& GetSessionParams() override;
  bool IsInLobby() override;
  /// In the lobby while the countdown's end time is set.
  bool IsLobbyCountdownRunning() override;
  bool IsPastLobby() override;
  uint32_t CollectMembers(TeamMember* out, uint32_t capacity) override;
  void SetMemberAlliance(uint8_t number, uint8_t alliance) override;
  void PublishSessionData() override;

 private:
  NetSessionManager& manager_;
};

}  // namespace zyn
