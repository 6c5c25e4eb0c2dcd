// The main loop's frame order, frame by frame, through the front end, a level load and
// play, with recording versions of every layer the loop drives.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "game/shell/input/Input.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/loop/GameStart.h"
#include "game/shell/tracker/MainTracker.h"
#include "game/shell/tracker/MainTrackerStates.h"
#include "tests/game/shell/loop/RecordingLayers.h"
#include "tests/support/TempFolder.h"

namespace zyn {
namespace {

using looptest::TakeCalls;
using Steps = std::vector<std::string>;
using looptest::ForgetOncePerProcessState;

Steps Join(std::initializer_list<Steps> parts) {
  Steps all;
  for (const Steps& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// MainTracker::Update around the current state's update (and the menu idle step of the
// loading states).
Steps TrackerUpdate(const Steps& stateUpdate) { return Join({{"net pre"}, stateUpdate, {"net post", "net update"}}); }

// What follows MainTracker::Update in the loop, up to the shell update.
const Steps kAfterTracker = {"menu states", "user manager", "movies", "pump resources", "notifications", "text chat"};

// The shell update with its service step.
const Steps kShellUpdate = {"sound streams", "sound",         "world instances", "scripts",         "gc begin",
                            "gc step 100",   "lobby join",    "update-loop callback", "script destroy queue",
                            "store callbacks", "pump messages"};

// The in-game frame as far as the layers go: the object loader's step.
const Steps kGameFrame = {"pump resources"};

// A frame whose state update loads a level: the load's own steps (loading frames, waits)
// are the level tests' business; here the frame must open with the tracker's network
// step and end with `stateUpdateEnd`, the tracker's tail, the loop's tail and the shell.
void ExpectLoadingFrame(const Steps& calls, const Steps& stateUpdateEnd) {
  const Steps tail = Join({stateUpdateEnd, {"net post", "net update"}, kAfterTracker, kShellUpdate});
  ASSERT_GT(calls.size(), tail.size());
  EXPECT_EQ(calls.front(), "net pre");
  EXPECT_EQ(Steps(calls.end() - tail.size(), calls.end()), tail);
}

class MainLoopFrameOrderTest : public testing::Test {
 protected:
  void SetUp() override {
    setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    setenv("XDG_DATA_HOME", config.Path().c_str(), 1);
    ForgetOncePerProcessState();
    ResetGameFlowState();
    ResetQuitHandling();
    MainTracker& tracker = GetMainTracker();
    tracker.Reset();
    auto* mainMenu = static_cast<StateMainMenu*>(tracker.GetState(MainTracker::kMainMenu));
    mainMenu->entryReason = 0;
    mainMenu->levelStarted = 0;
    SetPCGameShell(&shell);
    shell.AddUpdateLoopCallback(&callback);
  }
  void TearDown() override {
    GetMainTracker().Reset();
    SetPCGameShell(nullptr);
    Input::Shutdown();
    ForgetOncePerProcessState();
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_HOME");
  }

  test::TempFolder config;
  looptest::RecordingLayers layers;
  looptest::RecordingPlatform platform;
  PCGameShell shell{&platform};
  looptest::RecordingCallback callback;
};

TEST_F(MainLoopFrameOrderTest, GameStartEndsWithAHalfScaleShellUpdateBeforeAnyStateUpdate) {
  ASSERT_TRUE(StartGame(0));
  Steps calls = TakeCalls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "net pre"), 0);
  ASSERT_GE(calls.size(), kShellUpdate.size());
  EXPECT_EQ(Steps(calls.end() - kShellUpdate.size(), calls.end()), kShellUpdate);
  EXPECT_FLOAT_EQ(layers.sound.lastStreamStep, 0.5f * 0.033333335f);
  EXPECT_EQ(GetMainTracker().currentState, MainTracker::kMainMenu);
}

TEST_F(MainLoopFrameOrderTest, FramesThroughTheFrontEndALevelLoadAndPlay) {
  ASSERT_TRUE(StartGame(0));
  SetStreamUnitFiles(&layers.units);
  TakeCalls();
  MainTracker& tracker = GetMainTracker();

  // MainMenu, first frame: the front-end level loads, the main menu is pushed (no user
  // is signed in), then the level frame runs.
  ASSERT_TRUE(RunMainLoopFrame());
  ExpectLoadingFrame(TakeCalls(), Join({{"push menu 5"}, kGameFrame}));

  // MainMenu, running.
  ASSERT_TRUE(RunMainLoopFrame());
  EXPECT_EQ(TakeCalls(), Join({TrackerUpdate(kGameFrame), kAfterTracker, kShellUpdate}));

  // The menus ask to leave: the frame runs, then the level load is requested (the request
  // first waits for the object loader).
  tracker.leaveRequested = 1;
  ASSERT_TRUE(RunMainLoopFrame());
  EXPECT_EQ(TakeCalls(), Join({TrackerUpdate(Join({kGameFrame, {"pump resources"}})), kAfterTracker, kShellUpdate}));
  EXPECT_EQ(GetGameFlowState().pendingLevelChange, 2);

  // The level change: the front end's level is torn down, MainMenu exits (its memory
  // compaction ends with black frames; the menu layer hears that the front end closed),
  // LoadLevel enters; the menu idle step runs while loading.
  ASSERT_TRUE(RunMainLoopFrame());
  const Steps change = TakeCalls();
  ExpectLoadingFrame(change, {"end display frame", "menu idle"});
  EXPECT_EQ(std::count(change.begin(), change.end(), "front end closed"), 1);
  EXPECT_EQ(tracker.currentState, MainTracker::kLoadLevel);

  // LoadLevel: the pending level loads behind the loading screen and the game plays.
  ASSERT_TRUE(RunMainLoopFrame());
  ExpectLoadingFrame(TakeCalls(), {});
  EXPECT_EQ(tracker.currentState, MainTracker::kPlayGame);

  // PlayGame.
  for (int frame = 0; frame < 3; ++frame) {
    ASSERT_TRUE(RunMainLoopFrame());
    EXPECT_EQ(TakeCalls(), Join({TrackerUpdate(kGameFrame), kAfterTracker, kShellUpdate})) << frame;
  }
  EXPECT_EQ(GetGameFlowState().frameCounter, 3u);
}

TEST_F(MainLoopFrameOrderTest, PausedWorldSkipsTheWorldUpdateAndRunsTheMenuIdleStep) {
  shell.GetSettings().benchmark = true;  // straight to LoadLevel, then PlayGame
  ASSERT_TRUE(StartGame(0));
  SetStreamUnitFiles(&layers.units);
  ASSERT_TRUE(RunMainLoopFrame());
  ASSERT_EQ(GetMainTracker().currentState, MainTracker::kPlayGame);
  GetGameFlowState().worldState = kWorldPausedOrLoading;
  TakeCalls();
  ASSERT_TRUE(RunMainLoopFrame());
  Steps shellUpdate = kShellUpdate;
  std::erase(shellUpdate, "world instances");
  EXPECT_EQ(TakeCalls(),
            Join({TrackerUpdate({"menu idle", "end display frame", "pump resources"}), kAfterTracker, shellUpdate}));
}

TEST_F(MainLoopFrameOrderTest, FirstStateFollowsTheBenchmarkFlagAndTheShellsNetworkRequests) {
  struct Case {
    bool benchmark;
    bool create;
    bool join;
    int32_t firstState;
  };
  const Case cases[] = {
      {false, true, true, MainTracker::kMainMenu},  // the front end clears both requests
      {true, false, false, MainTracker::kLoadLevel},
      {true, true, true, MainTracker::kCreateNetGame},
      {true, false, true, MainTracker::kLoadLevel},  // the least network layer cannot join: the load decides
  };
  for (const Case& c : cases) {
    GetMainTracker().Reset();
    shell.GetSettings().benchmark = c.benchmark;
    shell.createNetGameAtStart = c.create;
    shell.joinNetGameAtStart = c.join;
    ASSERT_TRUE(StartGame(0));
    EXPECT_EQ(GetMainTracker().currentState, c.firstState) << c.benchmark << c.create << c.join;
    EXPECT_EQ(shell.createNetGameAtStart, c.benchmark ? c.create : false);
    Input::Shutdown();
    ForgetOncePerProcessState();
  }
}

TEST_F(MainLoopFrameOrderTest, FrontEndStartFillsTheDefaultUnitTheBenchmarkItsOwn) {
  ASSERT_TRUE(StartGame(0));
  EXPECT_STREQ(shell.GetCurrentUnitName(), "survival_den97");
  EXPECT_STREQ(GetGameFlowState().nextLevelName, "survival_den97");
  Input::Shutdown();
  ForgetOncePerProcessState();

  GetMainTracker().Reset();
  shell.GetSettings().benchmark = true;
  ASSERT_TRUE(StartGame(0));
  EXPECT_STREQ(shell.GetCurrentUnitName(), "oceanvista");  // the benchmark's unit, no default
  EXPECT_STREQ(GetGameFlowState().nextLevelName, "oceanvista");
}

}  // namespace
}  // namespace zyn
