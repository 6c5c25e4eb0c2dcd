#pragma once
// The host's step rules: a station reports that it finished a step of the session, and the
// host answers with the station's next state, or moves every player that has reached the
// same point together (a broadcast). The session manager owns one and hands it each step
// request its session object receives.
//
//   NetSessionFlow flow(host);
//   flow.OnStep(station, kStateLoadLevel);     // the station has loaded: spawn, then state 8
//   flow.Broadcast({.target = 14, .lowest = 12, .highest = 12});
//
// Phase flags are the players' numbered flags: 2 and 3 mark "asked to load / loaded", 4 and
// 5 "asked to unload / unloaded", 12 the end of a round.

#include <cstdint>

#include "game/net/session/machine/SessionFlowHost.h"

namespace zyn {

class NetSessionFlow {
 public:
  /// A flag index that names no flag.
  static constexpr int32_t kNoFlag = -1;
  /// A match starts this long after every player is ready, so each station applies it
  /// at the same session time.
  static constexpr uint64_t kMatchStartDelayMs = 300;
  /// Phase flags.
  static constexpr uint32_t kPhaseLoadRequested = 2;
  static constexpr uint32_t kPhaseLoaded = 3;
  static constexpr uint32_t kPhaseUnloadRequested = 4;
  static constexpr uint32_t kPhaseUnloaded = 5;
  static constexpr uint32_t kPhaseRoundEnded = 12;
  /// Session flags the rules read.
  static constexpr uint32_t kFlagRanked = 1;
  static constexpr uint32_t kFlagLevelLoadStarted = 10;
  static constexpr uint32_t kFlagLevelEnded = 11;
  /// Session states.
  static constexpr uint16_t kCreating = 4;
  static constexpr uint16_t kJoining = 5;
  static constexpr uint16_t kLobby = 6;
  static constexpr uint16_t kLoadLevel = 7;
  static constexpr uint16_t kPostLevelLoad = 8;
  static constexpr uint16_t kInGame = 9;
  static constexpr uint16_t kResetIntros = 10;
  static constexpr uint16_t kGameOver = 11;
  static constexpr uint16_t kEndRound = 12;
  static constexpr uint16_t kEndLevel = 13;
  static constexpr uint16_t kUnloadLevel = 14;

  /// Who goes where: players within [lowest, highest] (0: no bound) holding both required
  /// flags are sent the target at the time; their required flags are cleared, `set` set and
  /// `clear` cleared. A gone player only has those flags cleared.
  struct Broadcast {
    uint16_t target = 0;
    uint64_t time = 0;
    uint16_t lowest = 0;
    uint16_t highest = 0;
    int32_t required[2] = {kNoFlag, kNoFlag};
    int32_t set = kNoFlag;
    int32_t clear = kNoFlag;
  };

  explicit NetSessionFlow(SessionFlowHost& host) : host_(host) {}

  /// The station reported the step; nothing when it has no player.
  void OnStep(uint32_t station, uint32_t step);
  /// Sends every matching player the broadcast's state.
  void Send(const Broadcast& broadcast);
  /// When every present player asked to load has loaded: they all go in game 300 ms from
  /// now.
  void CheckMatchStart();
  /// The end of a round (12) or level (13): in-game players go there with flag 12 set.
  void EndRound(uint16_t state);
  /// In-game players go to reset their intros.
  void ResetIntros();

 private:
  void OnLobbyStep(SessionFlowPlayer& player, bool own);
  void OnUnloaded();
  /// Every present player that has flag a also has flag b.
  bool AllWithFlagHave(uint32_t a, uint32_t b);

  SessionFlowHost& host_;
};

}  // namespace zyn
