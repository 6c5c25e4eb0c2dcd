// The end of a network round: the Flash layer and the menus show the round screens over the
// held world, the end-of-round callback pushes the game mode's screen, and leaving the state
// closes the screens and gives the player's actions back.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/net/rules/GameRulesManager.h"
#include "game/shell/data/GameFlowData.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/shell/PCGameShell.h"
#include "game/shell/tracker/MainTracker.h"
#include "game/shell/tracker/MainTrackerStates.h"
#include "tests/support/RecordingSets.h"

namespace zyn {
namespace {

// Position of a call in a list; the list's size when it is not there.
size_t Find(const std::vector<std::string>& calls, const std::string& call) {
  return static_cast<size_t>(std::find(calls.begin(), calls.end(), call) - calls.begin());
}

class EndNetRoundStateTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetGameFlowState();
    SetPCGameShell(&shell);
    layers.net.sessionState = 9;  // in a session's round
    MainTracker& tracker = GetMainTracker();
    tracker.Reset();
    tracker.currentState = MainTracker::kPlayGame;
  }
  void TearDown() override {
    GetMainTracker().Reset();
    SetPCGameShell(nullptr);
  }

  ::test::LoopLayers layers;
  ::test::RecordingPlatform platform;
  PCGameShell shell{&platform};
};

TEST_F(EndNetRoundStateTest, RoundScreensOpenOverTheHeldWorldAndCloseOnLeaving) {
  GetGameFlowState().worldState = kWorldPausedOrLoading;
  ::test::TakeCalls();
  GetMainTracker().SetState(MainTracker::kEndNetRound);
  const std::vector<std::string> entered = ::test::TakeCalls();
  const size_t layer = Find(entered, "flash layer 1 1 1");
  ASSERT_LT(layer, entered.size());
  EXPECT_LT(layer, Find(entered, "round ended")) << "the Flash layer is set before the menus are told";
  ASSERT_LT(Find(entered, "round ended"), entered.size());
  EXPECT_EQ(GetGameFlowState().worldState, kWorldRoundEnded);
  EXPECT_EQ(layers.flash.layerState[1], 1);
  ASSERT_NE(layers.menus.endOfRound, nullptr);

  // Without game-flow data the session's mode has no entry: the callback pushes -1.
  layers.menus.endOfRound->Call();
  EXPECT_EQ(::test::TakeCalls(), std::vector<std::string>{"push menu -1"});

  GetMainTracker().leaveRequested = 1;
  GetMainTracker().Update();
  EXPECT_EQ(GetMainTracker().currentState, MainTracker::kLeaveNetGame);
  const std::vector<std::string> left = ::test::TakeCalls();
  EXPECT_LT(Find(left, "round screens closed"), Find(left, "flash layer 1 0 1"));
  EXPECT_LT(Find(left, "flash layer 1 0 1"), left.size());
  EXPECT_EQ(layers.menus.endOfRound, nullptr);
  EXPECT_EQ(layers.flash.layerState[1], 0);
}

TEST(EndOfRoundScreenTest, ScreenFollowsTheEntryAndTheTimeLeft) {
  constexpr uint16_t kNone = kNoEndOfRoundScreen;
  constexpr float kNoTimer = -1.0f;
  struct Case {
    uint16_t screenA;
    uint16_t screenB;
    uint32_t limit;
    float secondsLeft;  // kNoTimer: the game rules in force, which time no round
    int32_t pushed;
  };
  const Case cases[] = {
      {40, 41, 60, 90.0f, 40},       // time left above the limit: A
      {40, 41, 60, 60.0f, 40},       // at the limit: still A
      {40, 41, 60, 59.5f, 41},       // below the limit: B
      {40, kNone, 60, 10.0f, 40},    // below, but no B: A
      {kNone, 41, 60, 90.0f, 41},    // no A: B whatever the time
      {kNone, 41, 60, kNoTimer, 41},
      {40, 41, 60, kNoTimer, 40},    // no timer: nothing to hold against the limit
      {40, 41, 0, 0.0f, 40},         // no limit: never below it
  };
  for (const Case& c : cases) {
    GameModeEntry entry{};
    entry.endScreenA = c.screenA;
    entry.endScreenB = c.screenB;
    entry.roundTimeLimit = c.limit;
    const float left =
        c.secondsLeft == kNoTimer ? GameRulesManager::GetInstance().GetSecondsLeft() : c.secondsLeft;
    EXPECT_EQ(ChooseEndOfRoundScreen(&entry, left), c.pushed)
        << c.screenA << " " << c.screenB << " limit " << c.limit << " left " << c.secondsLeft;
  }
  EXPECT_EQ(ChooseEndOfRoundScreen(nullptr, 0.0f), -1) << "a mode without an entry";
}

}  // namespace
}  // namespace zyn
