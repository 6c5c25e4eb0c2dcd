// The end of a network round: the Flash layer and the menus show the round screens over the
// held world, the end-of-round callback pushes the game mode's screen, and leaving the state
// closes the screens and gives the player's actions back.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/shell/loop/GameFlowState.h"
#include "game/shell/shell/PCGameShell.h"
#include "game/shell/tracker/MainTracker.h"
#include "game/shell/tracker/MainTrackerStates.h"
#include "tests/game/shell/loop/RecordingLayers.h"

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

  looptest::RecordingLayers layers;
  looptest::RecordingPlatform platform;
  PCGameShell shell{&platform};
};

TEST_F(EndNetRoundStateTest, RoundScreensOpenOverTheHeldWorldAndCloseOnLeaving) {
  GetGameFlowState().worldState = kWorldPausedOrLoading;
  looptest::TakeCalls();
  GetMainTracker().SetState(MainTracker::kEndNetRound);
  const std::vector<std::string> entered = looptest::TakeCalls();
  const size_t layer = Find(entered, "flash layer 1 1 1");
  ASSERT_LT(layer, entered.size());
  EXPECT_LT(layer, Find(entered, "round ended")) << "the Flash layer is set before the menus are told";
  ASSERT_LT(Find(entered, "round ended"), entered.size());
  EXPECT_EQ(GetGameFlowState().worldState, kWorldRoundEnded);
  EXPECT_EQ(layers.flash.layerState[1], 1);
  ASSERT_NE(layers.menus.endOfRound, nullptr);

  // Without game-flow data the session's mode has no entry: the callback pushes -1.
  layers.menus.endOfRound->Call();
  EXPECT_EQ(looptest::TakeCalls(), std::vector<std::string>{"push menu -1"});

  GetMainTracker().leaveRequested = 1;
  GetMainTracker().Update();
  EXPECT_EQ(GetMainTracker().currentState, MainTracker::kLeaveNetGame);
  const std::vector<std::string> left = looptest::TakeCalls();
  EXPECT_LT(Find(left, "round screens closed"), Find(left, "flash layer 1 0 1"));
  EXPECT_LT(Find(left, "flash layer 1 0 1"), left.size());
  EXPECT_EQ(layers.menus.endOfRound, nullptr);
  EXPECT_EQ(layers.flash.layerState[1], 0);
}

}  // namespace
}  // namespace zyn
