#pragma once
// The top-level state machine: what the game as a whole is doing (playing or loading a
// level, the front end, creating, joining, leaving or ending a network game). States
// switch only through SetState, which runs the old state's Exit before the new state's
// Enter; the main loop calls Update once per frame.
//
//   zyn::MainTracker& tracker = zyn::GetMainTracker();
//   tracker.SetState(zyn::MainTracker::kLoadLevel);      // game start picks the first
//   per frame: tracker.Update();                         // the current state's Update
//   tracker.ReturnToMainMenu(2, 3);                      // the pause menu's quit
//
// Main thread only.

#include <cstdint>

namespace zyn {

class MainTracker {
 public:
  /// The states by index; 0 is none.
  enum StateIndex : int32_t {
    kNone = 0,
    kPlayGame = 1,
    kLoadLevel = 2,
    kMainMenu = 3,
    kLoadWaitOnInput = 4,
    kCreateNetGame = 5,
    kJoinNetGame = 6,
    kLeaveNetGame = 7,
    kEndNetRound = 8,
    kWaitForGame = 9,
  };
  static constexpr int32_t kStateCount = 10;

  /// A top-level state. The base's Enter, Update and Exit do nothing.
  class StateBase {
   public:
    explicit StateBase(MainTracker& owner) : owner_(owner) {}
    virtual ~StateBase() = default;
    virtual void Enter(int32_t /*oldState*/, int32_t /*newState*/) {}
    virtual void Update() {}
    virtual void Exit(int32_t /*oldState*/, int32_t /*newState*/) {}

   protected:
    MainTracker& owner_;
  };

  /// A return to the main menu asked for while a full-screen movie played.
  struct DeferredReturn {
    uint8_t pending = 0;
    int32_t reason = 0;
    int32_t argument = 3;
  };

  /// Creates the nine states; current and previous state 0, flags clear.
  MainTracker();
  ~MainTracker();
  MainTracker(const MainTracker&) = delete;
  MainTracker& operator=(const MainTracker&) = delete;

  /// Switches state: the old state's Exit, then the new one's Enter; nothing when the
  /// state is already current.
  void SetState(int32_t index);
  /// Once per frame: frame number, network steps, the current state's Update, the idle
  /// menu step while loading, a deferred return, the tick list.
  void Update();
  /// Current and previous state 0, no front-end object, flags cleared (game start).
  void Reset();
  /// The next level load preloads the player object again.
  void RequestPlayerPreload();
  /// Goes back to the front end for `reason` (2 menus, 4 user lost, 6 session home,
  /// 8 lobby ended), leaving a network session first.
  void ReturnToMainMenu(int32_t reason, int32_t argument);
  /// True in PlayGame and MainMenu.
  bool IsInGameplayState() const { return currentState == kPlayGame || currentState == kMainMenu; }
  /// The state object at an index (null for 0).
  StateBase* GetState(int32_t index) const { return states[index]; }
  /// Replaces a state object (tests); returns the former one, which the caller then owns.
  StateBase* ReplaceState(int32_t index, StateBase* state);

  StateBase* states[kStateCount] = {};
  int32_t currentState = kNone;
  int32_t previousState = kNone;
  uint8_t leaveRequested = 0;  ///< leave the current game; cleared by every switch
  uint8_t sessionLost = 0;     ///< the session was lost while loading; cleared by every switch
  void* frontEndObject = nullptr;
  DeferredReturn deferredReturn;
};

/// The one main tracker.
MainTracker& GetMainTracker();

}  // namespace zyn
