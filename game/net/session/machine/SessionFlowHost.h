#pragma once
// What the host's step rules read and do: the session's players with their state and phase
// flags, the host's own state and clock, the grants sent to stations, and the session-wide
// steps between rounds. The session manager answers it over the replicated player
// informations and the session object; tests answer it with plain records.

#include <cstddef>
#include <cstdint>

namespace zyn {

/// One player as the step rules see it.
class SessionFlowPlayer {
 public:
  virtual ~SessionFlowPlayer() = default;
  /// The handle value of the player's station.
  virtual uint32_t Station() const = 0;
  virtual uint16_t SessionState() const = 0;
  /// The player left the session (player flag 6).
  virtual bool IsGone() const = 0;
  virtual bool HasFlag(uint32_t bit) const = 0;
  virtual void SetFlag(uint32_t bit, bool on) = 0;
};

class SessionFlowHost {
 public:
  virtual ~SessionFlowHost() = default;
  virtual size_t PlayerCount() = 0;
  /// The player at the index (below PlayerCount), never null.
  virtual SessionFlowPlayer& PlayerAt(size_t index) = 0;
  /// The player of the station, or null.
  virtual SessionFlowPlayer* FindPlayerOfStation(uint32_t station) = 0;
  virtual uint32_t LocalStation() = 0;
  virtual uint16_t HostState() = 0;
  virtual uint64_t SessionTime() = 0;
  /// Sends the station its next state, to be applied at the session time (0: at once).
  virtual void GrantState(uint32_t station, uint16_t state, uint64_t time) = 0;
  /// Session flags, set and published.
  virtual bool IsSessionFlagSet(uint32_t bit) = 0;
  virtual void SetSessionFlag(uint32_t bit, bool on) = 0;
  /// A station that has loaded the level: its character when unset, the loaded world units
  /// and its spawn. False when the player was kicked (no spawn point could be chosen).
  virtual bool PrepareLoadedPlayer(SessionFlowPlayer& player) = 0;
  /// Between rounds: every player's round flags reset.
  virtual void ResetRoundFlags() = 0;
  /// The team vote's outcome (a swap of the sides unless the voters kept theirs).
  virtual void ApplyTeamSwap() = 0;
  virtual void PrepareMapVote() = 0;
  virtual void ShuffleTeams() = 0;
};

}  // namespace zyn
