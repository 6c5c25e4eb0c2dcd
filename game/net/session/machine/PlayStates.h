#pragma once
// The session states of play: in game (9), the reset of the intros between rounds (10), and
// the end of a round (12) or of a level (13) with the team vote between them.

#include <cstdint>

#include "engine/core/callbacks/Callback.h"
#include "game/net/session/NetGameTimer.h"
#include "game/net/session/NetSessionStateBase.h"
#include "game/net/session/SessionEvent.h"

namespace zyn {

class NetSessionManager;

class NetSessionState_Game final : public NetSessionStateBase {
 public:
  /// The local player's flag of a player in the match.
  static constexpr uint32_t kPhaseInMatch = 13;

  explicit NetSessionState_Game(NetSessionManager& manager) : NetSessionStateBase("In Game"), manager_(manager) {}
  /// Remote calls reach every replicated object during play; the tracker plays.
  void Enter(uint16_t previous, uint16_t current) override;
  /// The game object's game over leads to the game-over state.
  void Update() override;
  bool Exit(uint16_t current, uint16_t next) override;

 private:
  NetSessionManager& manager_;
};

class NetSessionState_ResetIntros final : public NetSessionStateBase {
 public:
  static constexpr int kFadeChannel = 10;
  static constexpr int32_t kFadeFrames = 90;

  explicit NetSessionState_ResetIntros(NetSessionManager& manager)
      : NetSessionStateBase("Reset intros"), manager_(manager) {}
  void Enter(uint16_t previous, uint16_t current) override;
  /// Once: the intros start again, then the step is reported.
  void Update() override;
  /// The screen fades back in.
  bool Exit(uint16_t current, uint16_t next) override;

 private:
  NetSessionManager& manager_;
  bool done_ = false;
};

class NetSessionState_EndRound : public NetSessionStateBase {
 public:
  /// The events that may complete the team vote: information changed, migration finished.
  static constexpr uint32_t kEventMask = 0x80008;

  explicit NetSessionState_EndRound(NetSessionManager& manager, const char* name = "End of Round");
  ~NetSessionState_EndRound() override;
  void Enter(uint16_t previous, uint16_t current) override;
  /// An expired team vote is decided.
  void Update() override;
  bool Exit(uint16_t current, uint16_t next) override;
  /// Host with a team vote and no result: decided once every voter voted, or when forced.
  void TeamVote(bool forced);
  uint64_t GetRestartTime() const { return restartTime_; }
  const NetGameTimer& GetVoteTimer() const { return voteTimer_; }

 protected:
  NetSessionManager& Manager() const { return manager_; }

 private:
  void OnEvent(dtp::SessionEvent event, void* data);

  NetSessionManager& manager_;
  uint64_t restartTime_ = 0;
  NetGameTimer voteTimer_;
  Callback2P<NetSessionState_EndRound, void, dtp::SessionEvent, void*> events_;
};

class NetSessionState_EndLevel final : public NetSessionState_EndRound {
 public:
  explicit NetSessionState_EndLevel(NetSessionManager& manager) : NetSessionState_EndRound(manager, "End of Level") {}
  /// Also: the level has ended (flag 11), and the host reopens the lobby to joins.
  void Enter(uint16_t previous, uint16_t current) override;
};

}  // namespace zyn
