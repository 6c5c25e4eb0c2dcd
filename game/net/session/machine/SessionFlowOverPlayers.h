#pragma once
// The host's step rules over the live session: the replicated player informations as the
// players, the session object for the grants and the loaded units, and the session manager
// for its state, clock, flags and the steps between rounds.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/net/session/machine/SessionFlowHost.h"

namespace zyn {

class NetPlayerInfo;
class NetSessionManager;

/// One player information seen by the step rules.
class PlayerInfoFlowPlayer final : public SessionFlowPlayer {
 public:
  explicit PlayerInfoFlowPlayer(NetPlayerInfo* info = nullptr) : info_(info) {}
  uint32_t Station() const override;
  uint16_t SessionState() const override;
  bool IsGone() const override;
  bool HasFlag(uint32_t bit) const override;
  void SetFlag(uint32_t bit, bool on) override;
  NetPlayerInfo* Info() const { return info_; }

 private:
  NetPlayerInfo* info_;
};

class SessionFlowOverPlayers final : public SessionFlowHost {
 public:
  explicit SessionFlowOverPlayers(NetSessionManager& manager) : manager_(manager) {}

  /// Takes a fresh list of the session's players.
  size_t PlayerCount() override;
  SessionFlowPlayer& PlayerAt(size_t index) override { return players_[index]; }
  SessionFlowPlayer* FindPlayerOfStation(uint32_t station) override;
  uint32_t LocalStation() override;
  uint16_t HostState() override;
  uint64_t SessionTime() override;
  void GrantState(uint32_t station, uint16_t state, uint64_t time) override;
  bool IsSessionFlagSet(uint32_t bit) override;
  void SetSessionFlag(uint32_t bit, bool on) override;
  /// The loaded units go to the station; the character table and the spawn choice belong
  /// to the level and the player subsystem, whose hooks are not in this layer: the player
  /// keeps the character she has and spawns where her station places her.
  bool PrepareLoadedPlayer(SessionFlowPlayer& player) override;
  void ResetRoundFlags() override;
  void ApplyTeamSwap() override;
  void PrepareMapVote() override;
  void ShuffleTeams() override;

 private:
  NetSessionManager& manager_;
  std::vector<PlayerInfoFlowPlayer> players_;
  PlayerInfoFlowPlayer found_;
};

}  // namespace zyn
