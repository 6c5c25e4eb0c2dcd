#pragma once
// What a team assignment strategy asks of the session that owns it: the session parameters
// with their team slots, where the session stands (lobby, lobby countdown, past the lobby),
// its players as the strategy judges them, storing a player's alliance and publishing the
// session data. The session manager implements it.
//
//   TeamMember members[TeamAssignmentSession::kMaxMembers];
//   const uint32_t count = session.CollectMembers(members, TeamAssignmentSession::kMaxMembers);
//   session.SetMemberAlliance(members[0].number, 5);
//   session.PublishSessionData();

#include <cstdint>

#include "game/net/session/NetSessionParams.h"

namespace zyn {

/// One player as team assignment sees her.
struct TeamMember {
  /// The player number: her arrival order (a higher number arrived later).
  uint8_t number = 0;
  uint8_t alliance = 0;
  /// The alliance her preferences ask for; 0: none.
  uint8_t preferredAlliance = 0;
  /// Her match score from experience.
  int32_t matchScore = 0;
  /// Her station has left the session (she is not present).
  bool gone = false;
  /// She re-joined and keeps the team she had.
  bool teamLocked = false;
};

class TeamAssignmentSession {
 public:
  /// The most players a strategy looks at at once.
  static constexpr uint32_t kMaxMembers = 64;

  virtual ~TeamAssignmentSession() = default;
  virtual NetSessionParams& GetSessionParams() = 0;
  /// The session is in its lobby state.
  virtual bool IsInLobby() = 0;
  /// The lobby's countdown to the match runs.
  virtual bool IsLobbyCountdownRunning() = 0;
  /// The session has gone on from its lobby (level load, play, the round's and level's ends).
  virtual bool IsPastLobby() = 0;
  /// Every player of the session into `out` (at most `capacity`); the number written.
  virtual uint32_t CollectMembers(TeamMember* out, uint32_t capacity) = 0;
  /// Stores the alliance on the information of the player with the number (as its master).
  virtual void SetMemberAlliance(uint8_t number, uint8_t alliance) = 0;
  /// Publishes the changed session data to the stations and the lobby.
  virtual void PublishSessionData() = 0;
};

}  // namespace zyn
