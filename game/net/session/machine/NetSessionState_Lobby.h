#pragma once
// Session state 6: the lobby. The host counts down to the match by itself (a full lobby, the
// minimum players, everyone ready, or the host's own start of a private match) and decides
// the map vote; once the countdown has run out the host reports the step and every lobby
// player goes on to load the level.

#include <cstdint>

#include "engine/core/callbacks/Callback.h"
#include "game/net/session/NetGameTimer.h"
#include "game/net/session/NetSessionStateBase.h"
#include "game/net/session/SessionEvent.h"
#include "game/net/session/machine/LobbyCountdown.h"

namespace zyn {

class NetSessionManager;

class NetSessionState_Lobby final : public NetSessionStateBase {
 public:
  /// The events the lobby hears: joined, left, information and flags changed, migration.
  static constexpr uint32_t kEventMask = 0x8010B;
  /// The local player's phase flags of the lobby.
  static constexpr uint32_t kPhaseInLobby = 0;
  static constexpr uint32_t kPhaseReady = 1;
  /// A main tracker outside the main menu returns to it with this reason.
  static constexpr int32_t kReturnToLobbyReason = 8;

  explicit NetSessionState_Lobby(NetSessionManager& manager);
  ~NetSessionState_Lobby() override;

  void Enter(uint16_t previous, uint16_t current) override;
  void Update() override;
  bool Exit(uint16_t current, uint16_t next) override;

  /// The host of a private match starts the countdown.
  void StartPrivateMatch();
  /// The countdown's end and the vote deadline for the lobby screen (session time; unset:
  /// NetGameTimer::kUnset).
  uint64_t GetLobbyDeadline() const { return lobbyDeadline_.GetValue(); }
  uint64_t GetVoteDeadline() const { return voteDeadline_.GetValue(); }

 private:
  LobbyCountdownFacts Facts() const;
  void Apply(const LobbyCountdownChange& change);
  void ReadyCheck();
  void MapVote(bool forced);
  void OnEvent(dtp::SessionEvent event, void* data);

  NetSessionManager& manager_;
  NetGameTimer voteDeadline_;
  NetGameTimer lobbyDeadline_;
  bool warned_ = false;
  Callback2P<NetSessionState_Lobby, void, dtp::SessionEvent, void*> events_;
};

}  // namespace zyn
