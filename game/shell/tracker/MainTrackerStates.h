#pragma once
// The nine top-level states of the main tracker (see MainTracker.h for the switching
// rules). PlayGame, MainMenu and EndNetRound run the in-game frame from their Update, so
// the front end runs over a live level.

#include <cstdint>

#include "engine/core/callbacks/Callback.h"
#include "game/net/services/NetSessionRequests.h"
#include "game/shell/data/GameFlowData.h"
#include "game/shell/tracker/MainTracker.h"

namespace zyn {

/// Plays the level: the in-game frame or the pending level change.
class StatePlayGame final : public MainTracker::StateBase {
 public:
  using StateBase::StateBase;
  void Enter(int32_t oldState, int32_t newState) override;
  void Update() override;
};

/// Loads the pending level under a pause hold.
class StateLoadLevel final : public MainTracker::StateBase {
 public:
  using StateBase::StateBase;
  void Enter(int32_t oldState, int32_t newState) override;
  void Update() override;

  uint8_t preloadPlayer = 1;  ///< the next load preloads the player object
};

/// The front end over a live level.
class StateMainMenu final : public MainTracker::StateBase {
 public:
  using StateBase::StateBase;
  void Enter(int32_t oldState, int32_t newState) override;
  void Update() override;
  void Exit(int32_t oldState, int32_t newState) override;

  uint8_t levelStarted = 0;
  int32_t entryReason = 0;  ///< 0 none, 1 first start, 2 menus, 4 user lost, 6 home, 8 lobby ended

 private:
  void StartFrontEndLevel();
  void PushEntryMenus();
};

/// Waits for input with timing and plain frames.
class StateLoadWaitOnInput final : public MainTracker::StateBase {
 public:
  using StateBase::StateBase;
  void Update() override;
};

/// Asks the session manager to create a game.
class StateCreateNetGame final : public MainTracker::StateBase {
 public:
  using StateBase::StateBase;
  void Enter(int32_t oldState, int32_t newState) override;
  void Update() override;
};

/// Joins a network game, retrying every 5000 ms.
class StateJoinNetGame final : public MainTracker::StateBase {
 public:
  using StateBase::StateBase;
  void Enter(int32_t oldState, int32_t newState) override;
  void Update() override;
  void Exit(int32_t oldState, int32_t newState) override;

  static constexpr uint64_t kRetryMs = 5000;
  /// The notification popup shown while joining.
  static constexpr int32_t kJoinPopup = 11;
  uint8_t joining = 0;
  uint64_t joinStartTimeMs = 0;
  uint32_t joinRequests = 0;  ///< join requests made so far (retries included)

 private:
  bool AskToJoin();
  SessionParameters search_;
};

/// Leaves the network session, then goes to the front end.
class StateLeaveNetGame final : public MainTracker::StateBase {
 public:
  using StateBase::StateBase;
  void Enter(int32_t oldState, int32_t newState) override;
  void Update() override;
  void Exit(int32_t oldState, int32_t newState) override;
  /// The session-event callback: a left session (0x40000) sets left.
  void OnSessionEvent(uint32_t event, void* data);

  int32_t left = 0;

 private:
  Callback2P<StateLeaveNetGame, void, uint32_t, void*>* sessionCallback_ = nullptr;  ///< owned while active
};

/// The end of a network round: the round screens over a held world.
class StateEndNetRound final : public MainTracker::StateBase {
 public:
  using StateBase::StateBase;
  void Enter(int32_t oldState, int32_t newState) override;
  void Update() override;
  void Exit(int32_t oldState, int32_t newState) override;
  /// The end-of-round callback the menu manager runs: pushes the game mode's screen.
  void OnRoundEnd();

 private:
  Callback0P<StateEndNetRound, void> endOfRound_{this, &StateEndNetRound::OnRoundEnd};
};

/// An end-of-round screen id that names no screen.
inline constexpr uint16_t kNoEndOfRoundScreen = 0xFFFF;

/// The menu state the end of a round shows: screen A, or B when A is none or when B is set
/// and the round's seconds left are below the mode's time limit; -1 without an entry.
int32_t ChooseEndOfRoundScreen(const GameModeEntry* entry, float secondsLeft);

/// Waits for a network game behind the loading screen.
class StateWaitForGame final : public MainTracker::StateBase {
 public:
  using StateBase::StateBase;
  void Enter(int32_t oldState, int32_t newState) override;
  void Update() override;
  void Exit(int32_t oldState, int32_t newState) override;
};

/// Loads the front-end object (nothing when loaded); ReleaseFrontEndObject drops it.
void LoadFrontEndObject();
void ReleaseFrontEndObject();

}  // namespace zyn
