// LoadPendingLevel: the load behind the loading screen, the state that follows it, a unit
// that cannot be found, a waiting restart, a busy movie system and a shell that stops.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/notify/NotificationDisplayManagerBase.h"
#include "engine/core/pause/PauseManager.h"
#include "engine/world/GameInformation.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "game/shell/level/LevelChange.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/loop/GameStart.h"
#include "game/shell/save/SaveSystem.h"
#include "game/shell/tracker/MainTracker.h"
#include "tests/support/RecordingSets.h"

namespace zyn {
namespace {

using ::test::CountOf;
using ::test::HasInOrder;
using ::test::TakeCalls;
using Steps = std::vector<std::string>;

// The tests put a request in place with PendLoad, run LoadPendingLevel once and then read the
// tracker, the flow state and the call log.
class LevelLoadTest : public testing::Test {
 protected:
  // A pending load of `name` as RunLevelChange leaves it, in the LoadLevel state.
  void PendLoad(const char* name) {
    GameFlowState& state = GetGameFlowState();
    // A request is ignored while an earlier one is still pending. A test that loads more than once
    // has to set loadPending to 0 before it calls this helper again.
    RequestLevelLoad(name, state, kLevelChangeLoad, false);
    GetMainTracker().currentState = MainTracker::kLoadLevel;
    // The request itself logs calls, such as the vision mode reset; dropping them leaves a log
    // that belongs to the load alone.
    TakeCalls();
  }
  // Gives an empty text when no notification is shown, so a test can compare strings without a
  // null check.
  const char* NotificationText() {
    const NotificationRecord* shown = layers.notifications->Current();
    return shown != nullptr ? shown->text : "";
  }
  // True while any pause hold remains. Asked after a load, it shows whether the load gave back the
  // hold it took.
  bool Held() { return GetPauseManager()->HasHolds(); }

  ::test::LevelLayers layers;
};

// Follows a successful load from the request to play. The ordered match lets other calls come
// between the listed ones, so it fixes the order of the steps without fixing the full log.
TEST_F(LevelLoadTest, AFoundUnitLoadsBehindTheLoadingScreenAndPlayStarts) {
  GameFlowState& state = GetGameFlowState();
  PendLoad("OceanVista");
  // A non-zero start value, so that the return to 0 after the load can be seen.
  state.frameCounter = 40;
  ::test::CountingGameRender render;
  ScopedService<GameRender> useRender(GameRenderSlot(), render);

  LoadPendingLevel(state);
  EXPECT_EQ(render.levelStarts, 1u) << "the game's level start runs once per load";

  const Steps calls = TakeCalls();
  EXPECT_TRUE(HasInOrder(calls, {"vision mode reset", "clear fades", "npc counters", "flash load step",
                                 "object list clear", "show loading screen", "objective level data", "camps", "regions",
                                 "animation reset", "remove instances", "stop sounds", "pre-load", "effects reset",
                                 "unit name oceanvista", "stream focus 0", "start oceanvista", "unit timer",
                                 "hud LevelLoadComplete", "hide loading screen", "end of load",
                                 "game flow event 10"}))
      << testing::PrintToString(calls);
  EXPECT_EQ(GetMainTracker().currentState, MainTracker::kPlayGame);
  EXPECT_EQ(state.pendingLevelChange, kLevelChangeNone);
  EXPECT_EQ(state.loadPending, 0);
  EXPECT_EQ(state.frameCounter, 0u);
  EXPECT_FALSE(IsLoadingScreenShown());
  StreamUnit* unit = FindStreamUnitByName("oceanvista");
  ASSERT_NE(unit, nullptr);
  // The same number as in the logged "game flow event 10": the event carries the id of the unit
  // that was loaded.
  EXPECT_EQ(unit->unitId, 10);
  EXPECT_NE(unit->flags & StreamUnit::kFlagLevelUnit, 0u);
  // Black at once, then fading in over 30 frames.
  EXPECT_EQ(layers.effects.GetFadeChannel(9), 100.0f);
  EXPECT_EQ(layers.effects.GetFadeTarget(9), 0.0f);
  EXPECT_FALSE(Held());
}

// A failed lookup still has to undo what the load began: the loading screen goes, the pause hold
// is given back and the pending kind is cleared, while the level start and the completion message
// do not happen.
TEST_F(LevelLoadTest, AMissingUnitIsReportedAndTheGameReturnsToTheMainMenu) {
  GameFlowState& state = GetGameFlowState();
  PendLoad("nowhere");
  ::test::CountingGameRender render;
  ScopedService<GameRender> useRender(GameRenderSlot(), render);

  LoadPendingLevel(state);
  EXPECT_EQ(render.levelStarts, 0u);
  const Steps calls = TakeCalls();
  EXPECT_EQ(CountOf(calls, "hud LevelLoadComplete"), 0);  // the load did not finish
  EXPECT_EQ(CountOf(calls, "game flow event 10"), 0);
  EXPECT_STREQ(NotificationText(), kLevelNotFoundText);
  EXPECT_EQ(GetMainTracker().currentState, MainTracker::kMainMenu);
  EXPECT_EQ(state.pendingLevelChange, kLevelChangeNone);
  EXPECT_EQ(FindStreamUnitByName("nowhere"), nullptr);
  EXPECT_FALSE(IsLoadingScreenShown());
  EXPECT_FALSE(Held());  // the load's pause hold is gone
}

// Being online and having lost the session decide the next state together. A lost session leads to
// the main menu offline and out of the net game online. An online session that is intact waits for
// the game if it is confirmed; otherwise the player leaves with a notification.
TEST_F(LevelLoadTest, TheStateAfterTheLoadFollowsTheSession) {
  struct Case {
    bool online;
    bool sessionLost;
    bool confirms;
    int32_t state;
    const char* notification;
  };
  const Case cases[] = {
      {false, false, true, MainTracker::kPlayGame, ""},
      {false, true, true, MainTracker::kMainMenu, ""},
      {true, true, true, MainTracker::kLeaveNetGame, ""},
      {true, false, true, MainTracker::kWaitForGame, ""},
      {true, false, false, MainTracker::kLeaveNetGame, "Warning_arbitration_connection_lost"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.online << c.sessionLost << c.confirms);
    // The rows share one fixture, so a notification from an earlier row must not be taken for this
    // row's.
    layers.notifications->Clear(true);
    layers.net.SetOnline(c.online);
    layers.net.confirms = c.confirms;
    // The previous row may have left its request pending, and PendLoad's new one would then be
    // ignored.
    GetGameFlowState().loadPending = 0;
    PendLoad("den97");
    MainTracker& tracker = GetMainTracker();
    // Set after the request and right before the load, so the load is what reacts to it.
    tracker.sessionLost = c.sessionLost ? 1 : 0;

    LoadPendingLevel(GetGameFlowState());

    EXPECT_EQ(tracker.currentState, c.state);
    EXPECT_STREQ(NotificationText(), c.notification);
    // Expected in all three online rows, even when the session is lost or not confirmed.
    EXPECT_EQ(CountOf(TakeCalls(), "session load state"), c.online ? 1 : 0);
    tracker.Reset();
  }
}

// The waiting restart is checked before any work is done: the log stays empty, the request stays
// pending and the tracker stays in the load state.
TEST_F(LevelLoadTest, AWaitingRestartOnlySetsTheStartUnitFlag) {
  GameFlowState& state = GetGameFlowState();
  PendLoad("oceanvista");
  // Starts from 0, so the 1 found afterwards was set by the load.
  SetStartUnitFlag(0);
  SetSaveRestartFlag(true);

  LoadPendingLevel(state);

  EXPECT_EQ(GetStartUnitFlag(), 1);
  EXPECT_TRUE(TakeCalls().empty());
  EXPECT_EQ(state.loadPending, 1);
  EXPECT_EQ(GetMainTracker().currentState, MainTracker::kLoadLevel);
}

// A playing movie puts the load off to another state instead of failing it. The players' state is
// kept once, and the flag that asked for it is used up although no unit was loaded.
TEST_F(LevelLoadTest, ABusyMovieSystemWaitsOnInputAndDropsTheKeptPlayer) {
  GameFlowState& state = GetGameFlowState();
  PendLoad("oceanvista");
  state.flagsC |= kFlagsCKeepPlayerState;
  layers.movies.busy = true;

  LoadPendingLevel(state);

  const Steps calls = TakeCalls();
  EXPECT_EQ(GetMainTracker().currentState, MainTracker::kLoadWaitOnInput);
  EXPECT_EQ(CountOf(calls, "keep players"), 1);
  EXPECT_EQ(CountOf(calls, "unit name oceanvista"), 0);  // nothing loaded
  EXPECT_EQ(state.flagsC & kFlagsCKeepPlayerState, 0u);
}

// Either of the two flags is enough to keep the slots. The first row, with neither, shows that a
// plain load clears them.
TEST_F(LevelLoadTest, KeptPlayersKeepTheirSlots) {
  struct Case {
    bool keepFlagC;
    bool keepPlayerFlag;
    bool slotsKept;
  };
  for (const Case& c : {Case{false, false, false}, Case{true, false, true}, Case{false, true, true}}) {
    GetGameFlowState().loadPending = 0;
    PendLoad("oceanvista");
    // Marked after the request is in place, so only the load can be what clears the slot.
    GetGameInformation().playerSlots[2].inUse = 1;
    if (c.keepFlagC) GetGameFlowState().flagsC |= kFlagsCKeepPlayerState;
    SetKeepPlayerFlag(c.keepPlayerFlag);

    LoadPendingLevel(GetGameFlowState());

    EXPECT_EQ(GetGameInformation().playerSlots[2].inUse, c.slotsKept ? 1 : 0);
    EXPECT_FALSE(GetKeepPlayerFlag());  // one load only
    GetMainTracker().Reset();
  }
}

// With a million pumps still pending, the posted quit is what ends the wait. The tracker and the
// pending kind must stay as they were, and no completion is reported.
TEST_F(LevelLoadTest, AShellThatStopsEndsTheLoadWithoutAStateChange) {
  GameFlowState& state = GetGameFlowState();
  PendLoad("oceanvista");
  layers.platform.quitPosted = true;        // the first loading frame sees the quit
  layers.world.pendingPumps = 1000000;  // the object loader never finishes by itself

  LoadPendingLevel(state);

  EXPECT_EQ(GetMainTracker().currentState, MainTracker::kLoadLevel);
  EXPECT_EQ(state.pendingLevelChange, kLevelChangeLoad);
  EXPECT_EQ(CountOf(TakeCalls(), "hud LevelLoadComplete"), 0);
}

// Ending the screen keeps drawing loading frames while the hold is set, and hides the screen only
// when the hold has dropped to 0.
TEST_F(LevelLoadTest, TheLoadingScreenStaysWhileHeld) {
  GameFlowState& state = GetGameFlowState();
  BeginLoadingScreen("oceanvista");
  EXPECT_TRUE(IsLoadingScreenShown());
  EXPECT_EQ(state.loadingScreenHold, 0);
  state.loadingScreenHold = 1;  // a script holds the screen ...
  layers.menus.loadingFramesUntilHoldEnds = 5;
  // The fifth update runs this function and the hold ends, so exactly five updates come before the
  // screen is hidden.
  layers.menus.endHold = [] { GetGameFlowState().loadingScreenHold = 0; };  // ... for five frames
  TakeCalls();

  EndLoadingScreen();

  const Steps calls = TakeCalls();
  EXPECT_EQ(CountOf(calls, "loading screen update"), 5);
  EXPECT_TRUE(HasInOrder(calls, {"loading screen update", "hide loading screen", "end of load"}));
  EXPECT_FALSE(IsLoadingScreenShown());
  EXPECT_EQ(state.loadingScreenHold, 0);

  EndLoadingScreen();  // a second end hides nothing
  EXPECT_TRUE(TakeCalls().empty());
}

// Starting a screen while one is shown does nothing, so one end is enough to match both starts.
TEST_F(LevelLoadTest, OneLoadingScreenAtATime) {
  BeginLoadingScreen("a");
  BeginLoadingScreen("b");
  EXPECT_EQ(CountOf(TakeCalls(), "show loading screen"), 1);
  EndLoadingScreen();
}

}  // namespace
}  // namespace zyn
