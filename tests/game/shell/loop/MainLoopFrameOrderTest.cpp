// The main loop's frame order, frame by frame, through the front end, a level load and
// play, with recording versions of every layer the loop drives.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "game/components/GameplayLayer.h"
#include "game/npc/NpcLayer.h"
#include "game/shell/scripts/sensors/CharacterSensors.h"
#include "game/shell/input/Input.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/loop/GameOnline.h"
#include "game/shell/loop/GameStart.h"
#include "game/shell/save/SaveServices.h"
#include "game/shell/tracker/MainTracker.h"
#include "game/shell/tracker/MainTrackerStates.h"
#include "tests/support/RecordingSets.h"
#include "tests/support/TempFolder.h"

namespace zyn {
namespace {

using ::test::TakeCalls;
using Steps = std::vector<std::string>;
using ::test::ForgetOncePerProcessState;

using ::test::Join;

// MainTracker::Update around the current state's update (and the menu idle step of the
// loading states).
Steps TrackerUpdate(const Steps& stateUpdate) { return Join({{"net pre"}, stateUpdate, {"net post", "net update"}}); }

// What follows MainTracker::Update in the loop, up to the shell update.
const Steps kAfterTracker = {"menu states", "user manager", "movies", "pump resources", "notifications", "text chat"};

// The shell update with its service step.
const Steps kShellUpdate = {"sound streams", "sound",         "world instances", "scripts",         "gc begin",
                            "gc step 100",   "online",        "lobby join",      "update-loop callback",
                            "script destroy queue", "store callbacks", "pump messages"};

// The in-game frame, from the menus' input step to the unit loader's focus step, stands
// here as one step: the frame tests follow each of its steps.
const Steps kGameFrame = {"game frame"};
constexpr const char* kGameFrameFirst = "menu input";
constexpr const char* kGameFrameLast = "unit loader focus";

// `calls` with each in-game frame made one "game frame" step.
Steps WithFramesCollapsed(const Steps& calls) {
  Steps collapsed;
  for (auto at = calls.begin(); at != calls.end(); ++at) {
    if (*at != kGameFrameFirst) {
      collapsed.push_back(*at);
      continue;
    }
    at = std::find(at, calls.end(), kGameFrameLast);
    collapsed.push_back(kGameFrame.front());
    if (at == calls.end()) break;
  }
  return collapsed;
}

// The calls so far with each in-game frame as one step.
Steps TakeFrames() { return WithFramesCollapsed(TakeCalls()); }

// A frame whose state update loads a level: the load's own steps (loading frames, waits)
// are the level tests' business; here the frame must open with the tracker's network
// step and end with `stateUpdateEnd`, the tracker's tail, the loop's tail and the shell.
void ExpectLoadingFrame(const Steps& frameCalls, const Steps& stateUpdateEnd) {
  const Steps calls = WithFramesCollapsed(frameCalls);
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

  ::test::TempFolder config;
  ::test::LoopLayers layers;
  ::test::RecordingPlatform platform;
  PCGameShell shell{&platform};
  ::test::RecordingCallback callback;
  // StartGame installs the game's save services for good: put back what was in force.
  ScopedService<SaveServices> keepSaveServices{SaveServicesSlot(), SaveServicesSlot().Get()};
};

TEST_F(MainLoopFrameOrderTest, GameStartEndsWithAHalfScaleShellUpdateBeforeAnyStateUpdate) {
  ASSERT_TRUE(StartGame(0));
  Steps calls = TakeCalls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "net pre"), 0);
  const Steps ending = Join({kShellUpdate, {"ai finish"}});  // the AI middleware finishes its start last
  ASSERT_GE(calls.size(), ending.size());
  EXPECT_EQ(Steps(calls.end() - ending.size(), calls.end()), ending);
  EXPECT_FLOAT_EQ(layers.sound.lastStreamStep, 0.5f * 0.033333335f);
  EXPECT_EQ(GetMainTracker().currentState, MainTracker::kMainMenu);
}

// The set-up steps of the game start and of game initialisation, in their order; the first
// state's own entry and the display frames are left to the tests of the states.
const Steps kGameStartSetUp = {
    "render glue reset", "multibody initialise", "multibody initialised", "ai start",
    // game initialisation
    "world pending list", "script singletons", "unit activation manager", "script layer list", "native script types",
    "animation set-up", "stream slots", "shader library", "object list clear", "sound start", "scene objects",
    "game render set-up", "streaming callback", "sound settings", "per-unit records", "online initialise",
    "menu manager init", "hud", "script global objects", "bank script object", "render overrides",
    "create vision mode", "instance lookups", "animation hook", "level-start hook",
    // back in the game start: the default level, the first shell update, the AI middleware's finish
    "load runnable ", "sound streams", "ai finish"};

Steps OnlyThoseOf(const Steps& calls, const Steps& wanted) {
  Steps kept;
  for (const std::string& call : calls)
    if (std::find(wanted.begin(), wanted.end(), call) != wanted.end()) kept.push_back(call);
  return kept;
}

TEST_F(MainLoopFrameOrderTest, GameStartAndInitialisationSetUpInTheirOrder) {
  ASSERT_TRUE(StartGame(0));
  EXPECT_EQ(OnlyThoseOf(TakeCalls(), kGameStartSetUp), kGameStartSetUp);
  EXPECT_EQ(layers.ai.registration, &RegisterNavigationModules);  // handed to the middleware's start
  EXPECT_FLOAT_EQ(layers.renderGlue.frameSeconds, 1.0f / 30.0f);
  const OLConfig& online = GameOnlineConfig();
  EXPECT_STREQ(online.gameName, "Vallorn 9");
  EXPECT_STREQ(online.serviceName, "kolv");
  EXPECT_STREQ(online.productId, "VN9ProductID_G4W");
  EXPECT_EQ(online.maxLocalUsers, 1u);
  EXPECT_EQ(online.environment, OLConfig::kGame);
}

TEST_F(MainLoopFrameOrderTest, BenchmarkStartLoadsNoRunnable) {
  shell.GetSettings().benchmark = true;
  ASSERT_TRUE(StartGame(0));
  Steps expected = kGameStartSetUp;
  std::erase(expected, "load runnable ");
  EXPECT_EQ(OnlyThoseOf(TakeCalls(), kGameStartSetUp), expected);
}

TEST_F(MainLoopFrameOrderTest, FrontEndStartTakesTheRunnablesUnitWhenItNamesOne) {
  struct Case {
    const char* runnable;      // the holder's name
    const char* runnableUnit;  // the unit the loaded runnable names
    const char* expected;
  };
  const Case cases[] = {
      {"", "", "survival_den97"},
      {"chapter1", "den_chapter1", "den_chapter1"},
      {"chapter1", "", "survival_den97"},
      {"chapter1", "x", "survival_den97"},  // a name of fewer than two characters is no unit
  };
  CreateRunnableHolder();
  RunnableHolder& holder = *GetRunnableHolder();
  for (const Case& c : cases) {
    holder = RunnableHolder{};
    Runnable::PushName(holder, c.runnable);
    layers.world.runnableUnit = c.runnableUnit;
    shell.SetCurrentUnitName("");
    GetMainTracker().Reset();
    ASSERT_TRUE(StartGame(0));
    const Steps calls = TakeCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), std::string("load runnable ") + c.runnable), 1) << c.runnable;
    EXPECT_STREQ(shell.GetCurrentUnitName(), c.expected) << c.runnable << " " << c.runnableUnit;
    EXPECT_STREQ(GetGameFlowState().nextLevelName, c.expected);
    Input::Shutdown();
    ForgetOncePerProcessState();
  }
  holder = RunnableHolder{};
}

TEST_F(MainLoopFrameOrderTest, GameUpdatesRunOncePerShellUpdateAfterAnyNumberOfStarts) {
  ASSERT_TRUE(StartGame(0));
  Input::Shutdown();
  ForgetOncePerProcessState();
  GetMainTracker().Reset();
  ASSERT_TRUE(StartGame(0));  // registers its callbacks again
  const uint32_t player = PlayerSensorManager().Polls();
  const uint32_t npc = NpcSensorManager().Polls();
  const uint32_t gameplay = GetGameplayLayerState().updates;
  TakeCalls();
  for (int frame = 0; frame < 3; ++frame) ASSERT_TRUE(RunMainLoopFrame());
  const Steps calls = TakeCalls();
  // Every shell update (a loading frame runs its own) pumps the messages once.
  const auto shellUpdates = static_cast<uint32_t>(std::count(calls.begin(), calls.end(), "pump messages"));
  ASSERT_GE(shellUpdates, 3u);
  EXPECT_EQ(PlayerSensorManager().Polls(), player + shellUpdates);
  EXPECT_EQ(NpcSensorManager().Polls(), npc + shellUpdates);
  EXPECT_EQ(GetGameplayLayerState().updates, gameplay + shellUpdates);
}

TEST_F(MainLoopFrameOrderTest, FramesThroughTheFrontEndALevelLoadAndPlay) {
  ASSERT_TRUE(StartGame(0));
  ScopedService<StreamUnitFiles> useUnits(StreamUnitFilesSlot(), layers.units);  // over the game's own
  ScopedService<UnitFileRequests> useUnitFiles(UnitFileRequestsSlot(), layers.units);
  TakeCalls();
  MainTracker& tracker = GetMainTracker();

  // MainMenu, first frame: the front-end level loads, the main menu is pushed (no user
  // is signed in), then the level frame runs.
  ASSERT_TRUE(RunMainLoopFrame());
  ExpectLoadingFrame(TakeCalls(), Join({{"push menu 5"}, kGameFrame}));

  // MainMenu, running.
  ASSERT_TRUE(RunMainLoopFrame());
  EXPECT_EQ(TakeFrames(), Join({TrackerUpdate(kGameFrame), kAfterTracker, kShellUpdate}));

  // The menus ask to leave: the frame runs, then the level load is requested (the request
  // first waits for the object loader and stops the level's sounds).
  tracker.leaveRequested = 1;
  ASSERT_TRUE(RunMainLoopFrame());
  const Steps leaveRequest = {"pump resources", "stop level sounds", "stop level sounds", "sound reset",
                              "release multiplayer data"};
  EXPECT_EQ(TakeFrames(), Join({TrackerUpdate(Join({kGameFrame, leaveRequest})), kAfterTracker, kShellUpdate}));
  EXPECT_EQ(GetGameFlowState().pendingLevelChange, 2);

  // The level change: the front end's level is torn down, MainMenu exits (the menu layer
  // hears that the front end closed; each memory compaction, two of the level change's and
  // two of the exit's, ends with black frames: the world's four stand-alone frames), LoadLevel
  // enters; the menu idle step runs while loading.
  ASSERT_TRUE(RunMainLoopFrame());
  const Steps change = TakeCalls();
  ExpectLoadingFrame(change, {"clear black", "stand-alone frames", "menu idle"});
  EXPECT_TRUE(::test::HasInOrder(change, {"front end closed", "clear black", "stand-alone frames", "clear black",
                                          "stand-alone frames"}));
  EXPECT_EQ(std::count(change.begin(), change.end(), "stand-alone frames"), 4);
  EXPECT_EQ(std::count(change.begin(), change.end(), "front end closed"), 1);
  EXPECT_EQ(tracker.currentState, MainTracker::kLoadLevel);

  // LoadLevel: the pending level loads behind the loading screen and the game plays.
  ASSERT_TRUE(RunMainLoopFrame());
  ExpectLoadingFrame(TakeCalls(), {});
  EXPECT_EQ(tracker.currentState, MainTracker::kPlayGame);

  // PlayGame.
  for (int frame = 0; frame < 3; ++frame) {
    ASSERT_TRUE(RunMainLoopFrame());
    EXPECT_EQ(TakeFrames(), Join({TrackerUpdate(kGameFrame), kAfterTracker, kShellUpdate})) << frame;
  }
  EXPECT_EQ(GetGameFlowState().frameCounter, 3u);
}

TEST_F(MainLoopFrameOrderTest, PausedWorldSkipsTheWorldUpdateAndRunsTheMenuIdleStep) {
  shell.GetSettings().benchmark = true;  // straight to LoadLevel, then PlayGame
  ASSERT_TRUE(StartGame(0));
  ScopedService<StreamUnitFiles> useUnits(StreamUnitFilesSlot(), layers.units);  // over the game's own
  ScopedService<UnitFileRequests> useUnitFiles(UnitFileRequestsSlot(), layers.units);
  ASSERT_TRUE(RunMainLoopFrame());
  ASSERT_EQ(GetMainTracker().currentState, MainTracker::kPlayGame);
  GetGameFlowState().worldState = kWorldPausedOrLoading;
  TakeCalls();
  ASSERT_TRUE(RunMainLoopFrame());
  Steps shellUpdate = kShellUpdate;
  std::erase(shellUpdate, "world instances");
  // The paused frame: the menus' steps and the world's end of frame, no game systems.
  const Steps pausedFrame = {"menu input", "menu idle",          "instance end", "end display frame",
                             "pump resources", "release stream slots 0", "unit loader focus"};
  EXPECT_EQ(TakeCalls(), Join({TrackerUpdate(pausedFrame), kAfterTracker, shellUpdate}));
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
