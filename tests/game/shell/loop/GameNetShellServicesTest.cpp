// The session code's requests reach the game: a session's level name becomes the shell's
// current unit and the level load's next level, the top-level state machine tells whether it
// is leaving a network game, a text id without a menu text is its own text, a debug line takes
// its height without a font, nobody is signed in online without the online layer, and the
// installed answers are the game's.
#include "game/shell/loop/GameNetShellServices.h"

#include <gtest/gtest.h>

#include "engine/core/statics/Service.h"
#include "game/net/services/NetShellServices.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/shell/PCGameShell.h"
#include "game/shell/tracker/MainTracker.h"

namespace zyn {
namespace {

class GameNetShellServicesTest : public testing::Test {
 protected:
  NetShellServices& services_ = GetGameNetShellServices();
};

TEST_F(GameNetShellServicesTest, ASessionsLevelNameBecomesTheCurrentUnitAndTheNextLevel) {
  PCGameShell shell;
  SetPCGameShell(&shell);
  ResetGameFlowState();
  services_.SetGameLevelName("mp_harbour");
  EXPECT_STREQ(shell.GetCurrentUnitName(), "mp_harbour");
  EXPECT_STREQ(GetGameFlowState().nextLevelName, "") << "the buffer is its own request";
  services_.SetLevelNameBuffer("mp_harbour");
  EXPECT_STREQ(GetGameFlowState().nextLevelName, "mp_harbour");
  services_.SetLevelNameBuffer(nullptr);
  EXPECT_STREQ(GetGameFlowState().nextLevelName, "mp_harbour") << "no name changes nothing";
  SetPCGameShell(nullptr);
  services_.SetGameLevelName("mp_harbour");  // no shell: nothing to reach
  ResetGameFlowState();
}

TEST_F(GameNetShellServicesTest, OnlyTheLeaveNetGameStateIsLeavingANetworkGame) {
  MainTracker& tracker = GetMainTracker();
  const int32_t before = tracker.currentState;
  for (int32_t state = MainTracker::kNone; state < MainTracker::kStateCount; ++state) {
    tracker.currentState = state;
    EXPECT_EQ(services_.IsLeavingNetGame(), state == MainTracker::kLeaveNetGame) << state;
  }
  tracker.currentState = before;
}

TEST_F(GameNetShellServicesTest, TextsDebugLinesAndSignInHaveAnswersWithoutTheirLayers) {
  EXPECT_STREQ(services_.LocalizeString("Warning_Host_Migration_in_Progress"), "Warning_Host_Migration_in_Progress");
  EXPECT_STREQ(services_.LocalizeString(nullptr), "");
  int32_t y = 40;
  services_.DrawDebugLine("1 (0.50) - NetTask - Status_Pending", 16, y);
  EXPECT_EQ(y, 40 + LeastNetShellServices::kDebugLineHeight);
  EXPECT_FALSE(services_.IsUserSignedInOnline());
  GameModeLimits limits;
  EXPECT_FALSE(services_.FindGameModeLimits(3, limits)) << "the game-flow data names no player limits";
}

TEST_F(GameNetShellServicesTest, InstallingPutsTheGamesAnswersInForce) {
  ScopedService<NetShellServices> restore(NetShellServicesSlot(), GetNetShellServices());
  InstallGameNetShellServices();
  EXPECT_EQ(&GetNetShellServices(), &GetGameNetShellServices());
}

}  // namespace
}  // namespace zyn
