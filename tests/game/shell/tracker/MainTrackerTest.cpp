/*
 * Drives a MainTracker whose states and services append to one shared list of strings, so a test
 * can check what ran and in which order. Tests either switch with SetState, which runs exit and
 * enter, or write the current state with Place and then call Update or ReturnToMainMenu. A return
 * to the menu may happen at once, wait for the session to end or wait for a movie to stop, and the
 * tests tell these apart by the current state, the request flags and the recorded calls. The
 * network double's host flag selects between offline and in a session.
 */
#include "game/shell/tracker/MainTracker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/cinematic/MovieLayer.h"
#include "engine/core/time/Clock.h"
#include "engine/physics/UpdatableRegistry.h"
#include "game/net/session/NetManagerBase.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/tracker/MainTrackerStates.h"
#include "game/ui/MenuLayer.h"
#include "net/objects/builtin/Session.h"
#include "tests/support/QuietServices.h"

namespace zyn {
namespace {

// One list for states, network, menus, movie and ticker, because the order between them is what
// the tests compare. It outlives each test, so SetUp clears it.
std::vector<std::string> g_trackerCalls;

// A state that records its enter, update and exit.
class RecordingState : public MainTracker::StateBase {
 public:
  RecordingState(MainTracker& owner, std::string name) : StateBase(owner), name_(std::move(name)) {}
  void Enter(int32_t oldState, int32_t newState) override { Record("enter", oldState, newState); }
  void Update() override { g_trackerCalls.push_back(name_ + " update"); }
  void Exit(int32_t oldState, int32_t newState) override { Record("exit", oldState, newState); }

 private:
  // Builds entries such as "LoadLevel enter 0->2": the state's name, the step, then the old and
  // new state numbers it was given.
  void Record(const char* what, int32_t oldState, int32_t newState) {
    g_trackerCalls.push_back(name_ + " " + what + " " + std::to_string(oldState) + "->" + std::to_string(newState));
  }
  std::string name_;
};

// The one host flag drives the state id, the active layer and the local role together, so the
// tracker can't see a half-open session.
class RecordingNet : public ::test::QuietNetManager {
 public:
  uint16_t GetCurrentStateId() const override { return host ? 9 : 0; }
  void RequestLeave() override { g_trackerCalls.push_back("net leave"); }
  void PreUpdate() override { g_trackerCalls.push_back("net pre"); }
  void PostUpdate() override { g_trackerCalls.push_back("net post"); }
  void Update() override { g_trackerCalls.push_back("net update"); }
  bool host = false;

 protected:
  bool IsComLayerActive() const override { return host; }
  uint32_t GetLocalRole() const override { return host ? Corvane::Session::kRoleMaster : Corvane::Session::kRoleNone; }
};

class TrackerRecordingMenus : public ::test::QuietMenuManager {
 public:
  void IdleStep() override { g_trackerCalls.push_back("menu idle"); }
};

// RequestStop only records the call and leaves playing as it is. The test therefore decides when
// the movie ends and can look at the tracker between the request and the end.
class PlayingMovie : public ::test::QuietMovieLayer {
 public:
  bool IsPlaying() const override { return playing; }
  void RequestStop() override { g_trackerCalls.push_back("movie stop"); }
  bool playing = true;
};

class Ticker : public UpdatableObject {
 public:
  explicit Ticker(int32_t id) : UpdatableObject(id) {}
  void Update() override { g_trackerCalls.push_back("tick"); }
};

// Indexed by state number, so the order must follow the tracker's state constants. Entry 0 is
// empty because that number means no state.
constexpr const char* kNames[] = {"",        "PlayGame",   "LoadLevel",   "MainMenu",   "LoadWaitOnInput",
                                  "CreateNet", "JoinNet", "LeaveNet", "EndNetRound", "WaitForGame"};

// A tracker whose nine states record instead of running the game.
class MainTrackerTest : public testing::Test {
 protected:
  void SetUp() override {
    g_trackerCalls.clear();
    ResetGameFlowState();  // the real main menu's entry runs the game flow's level change
    for (int32_t i = 1; i < MainTracker::kStateCount; ++i) {
      if (i == MainTracker::kMainMenu) continue;  // the real one: it keeps the entry reason
      // ReplaceState hands back the state that was in the slot, and it is deleted here so that it
      // doesn't leak.
      delete tracker.ReplaceState(i, new RecordingState(tracker, kNames[i]));
    }
  }

  // Puts the tracker in a state without running enter or exit.
  void Place(int32_t state) {
    tracker.currentState = state;
    // Drops what earlier steps recorded, so a test sees only the calls made after the placement.
    g_trackerCalls.clear();
  }
  StateMainMenu& MainMenu() { return *static_cast<StateMainMenu*>(tracker.GetState(MainTracker::kMainMenu)); }

  MainTracker tracker;
  // The recorders are declared before the scopes that install them. Members are destroyed in
  // reverse order, so the scopes end while the recorders still exist.
  RecordingNet net;
  TrackerRecordingMenus menus;
  ::test::ScopedNetManager useNet{net};
  ScopedService<MenuManager> useMenus{MenuManagerSlot(), menus};
};

TEST_F(MainTrackerTest, SwitchRunsOldExitThenNewEnterAndClearsTheRequests) {
  tracker.SetState(MainTracker::kLoadLevel);
  // Both requests are raised between the two switches, so finding them at 0 afterwards shows that
  // the second switch cleared them.
  tracker.leaveRequested = 1;
  tracker.sessionLost = 1;
  tracker.SetState(MainTracker::kPlayGame);
  const std::vector<std::string> expected = {"LoadLevel enter 0->2", "LoadLevel exit 2->1", "PlayGame enter 2->1"};
  EXPECT_EQ(g_trackerCalls, expected);
  EXPECT_EQ(tracker.previousState, MainTracker::kLoadLevel);
  EXPECT_EQ(tracker.leaveRequested, 0);
  EXPECT_EQ(tracker.sessionLost, 0);

  g_trackerCalls.clear();
  tracker.leaveRequested = 1;
  tracker.SetState(MainTracker::kPlayGame);  // already current: nothing runs
  EXPECT_TRUE(g_trackerCalls.empty());
  EXPECT_EQ(tracker.leaveRequested, 1);
}

TEST_F(MainTrackerTest, UpdateRunsTheFrameStepsInOrder) {
  UpdatableRegistry::Create();
  constexpr int32_t kTickerId = -41;
  UpdatableRegistry::Get()->Append(new Ticker(kTickerId));
  // The frame counter is shared by the whole program, so the test compares against its value at
  // the start and not against a fixed number.
  uint32_t frame = GetFrameNumber();

  Place(MainTracker::kLoadLevel);
  tracker.Update();
  const std::vector<std::string> loading = {"net pre", "LoadLevel update", "menu idle", "net post", "net update", "tick"};
  EXPECT_EQ(g_trackerCalls, loading);
  EXPECT_EQ(GetFrameNumber(), frame + 1);

  Place(MainTracker::kPlayGame);
  tracker.Update();
  // The same steps as while loading, except that the menu's idle step doesn't run during play.
  const std::vector<std::string> playing = {"net pre", "PlayGame update", "net post", "net update", "tick"};
  EXPECT_EQ(g_trackerCalls, playing);
  // The registry is global, so a ticker left in it would also record in later tests.
  UpdatableRegistry::Get()->Remove(kTickerId);
}

TEST_F(MainTrackerTest, ReturnToMainMenuOffline) {
  struct Case {
    int32_t from;
    int32_t reason;
    int32_t expectedState;
  };
  // The state and the reason decide together: a load stays for reason 6 but gives way to reason 2,
  // and leaving a net game stays for 2 but ends for 7. The reason is stored in each row, even
  // where the state doesn't change.
  const Case cases[] = {
      {MainTracker::kPlayGame, 2, MainTracker::kMainMenu},
      {MainTracker::kEndNetRound, 4, MainTracker::kMainMenu},
      {MainTracker::kLoadLevel, 6, MainTracker::kLoadLevel},   // the load decides
      {MainTracker::kLoadLevel, 2, MainTracker::kMainMenu},
      {MainTracker::kLeaveNetGame, 2, MainTracker::kLeaveNetGame},
      {MainTracker::kLeaveNetGame, 7, MainTracker::kMainMenu},
  };
  for (const Case& c : cases) {
    Place(c.from);
    // A reason that is already stored would not be replaced, so it is cleared before each case.
    MainMenu().entryReason = 0;
    tracker.ReturnToMainMenu(c.reason, 3);
    EXPECT_EQ(tracker.currentState, c.expectedState) << c.from << " reason " << c.reason;
    EXPECT_EQ(MainMenu().entryReason, c.reason);
    // The real menu was entered, and the next Place overwrites the state without running an exit,
    // so the exit is run by hand.
    if (tracker.currentState == MainTracker::kMainMenu) tracker.GetState(MainTracker::kMainMenu)->Exit(3, 0);
  }
}

TEST_F(MainTrackerTest, ReturnToMainMenuInASession) {
  net.host = true;
  struct Case {
    int32_t from;
    int32_t expectedState;
    uint8_t leaveRequested;
    uint8_t sessionLost;
    bool leaves;
  };
  // A load asks the network to leave at once and marks the session lost. Play and the end of a
  // round only raise the leave request and stay where they are. Waiting for a game switches
  // straight to leaving, with both flags at 0.
  const Case cases[] = {
      {MainTracker::kLoadLevel, MainTracker::kLoadLevel, 0, 1, true},
      {MainTracker::kPlayGame, MainTracker::kPlayGame, 1, 0, false},
      {MainTracker::kEndNetRound, MainTracker::kEndNetRound, 1, 0, false},
      {MainTracker::kWaitForGame, MainTracker::kLeaveNetGame, 0, 0, false},
  };
  for (const Case& c : cases) {
    Place(c.from);
    tracker.leaveRequested = 0;
    tracker.sessionLost = 0;
    tracker.ReturnToMainMenu(2, 3);
    EXPECT_EQ(tracker.currentState, c.expectedState) << c.from;
    EXPECT_EQ(tracker.leaveRequested, c.leaveRequested) << c.from;
    EXPECT_EQ(tracker.sessionLost, c.sessionLost) << c.from;
    EXPECT_EQ(std::count(g_trackerCalls.begin(), g_trackerCalls.end(), "net leave"), c.leaves ? 1 : 0) << c.from;
  }
}

TEST_F(MainTrackerTest, InTheMainMenuNothingChangesAndTheFirstReasonSticks) {
  Place(MainTracker::kMainMenu);
  MainMenu().entryReason = 0;
  tracker.ReturnToMainMenu(4, 3);
  EXPECT_EQ(MainMenu().entryReason, 0);
  EXPECT_TRUE(g_trackerCalls.empty());

  net.host = true;
  Place(MainTracker::kPlayGame);
  // The session keeps the tracker in PlayGame, so reason 6 is still waiting when the second call
  // arrives with 2 and is not replaced.
  tracker.ReturnToMainMenu(6, 3);  // waits for the session to end
  tracker.ReturnToMainMenu(2, 3);
  EXPECT_EQ(MainMenu().entryReason, 6);
}

TEST_F(MainTrackerTest, ReturnDuringAMovieHappensAfterItStops) {
  PlayingMovie movie;
  ScopedService<MovieLayer> useMovie(MovieLayerSlot(), movie);
  Place(MainTracker::kPlayGame);
  MainMenu().entryReason = 0;
  tracker.ReturnToMainMenu(2, 3);
  EXPECT_EQ(tracker.currentState, MainTracker::kPlayGame);
  // Nothing but the stop request is recorded: no state has exited yet, and the return is only
  // noted as pending.
  EXPECT_EQ(g_trackerCalls, std::vector<std::string>{"movie stop"});
  EXPECT_EQ(tracker.deferredReturn.pending, 1);

  movie.playing = false;
  // With the movie over, the next update carries out the noted return with its original reason.
  tracker.Update();
  EXPECT_EQ(tracker.currentState, MainTracker::kMainMenu);
  EXPECT_EQ(tracker.deferredReturn.pending, 0);
  EXPECT_EQ(MainMenu().entryReason, 2);
  tracker.GetState(MainTracker::kMainMenu)->Exit(3, 0);
}

TEST_F(MainTrackerTest, OnlyPlayGameAndMainMenuAreGameplayStates) {
  // Indexed by state number: 1 is PlayGame and 3 is the main menu. Entry 0 covers a tracker with
  // no state.
  const bool expected[MainTracker::kStateCount] = {false, true, false, true, false, false, false, false, false, false};
  for (int32_t i = 0; i < MainTracker::kStateCount; ++i) {
    Place(i);
    EXPECT_EQ(tracker.IsInGameplayState(), expected[i]) << i;
  }
}

}  // namespace
}  // namespace zyn
