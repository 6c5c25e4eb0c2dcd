// Quit requests during a network session are handled once, through the session; the loop
// itself ends through the shell's quit path and ExitGame.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/log/Log.h"
#include "game/shell/input/Input.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/loop/GameStart.h"
#include "game/shell/tracker/MainTracker.h"
#include "tests/support/RecordingSets.h"
#include "tests/support/TempFolder.h"

namespace zyn {
namespace {

using ::test::TakeCalls;

// The flow state, the quit handling and the tracker are process-wide and outlive a test, so each
// test resets them first. `platform` is declared before `shell` because the shell's initialiser
// takes its address.
class QuitHandlingTest : public testing::Test {
 protected:
  void SetUp() override {
    // All three folders lead into the temporary folder, so the log that the last test opens is
    // written where that test looks for it.
    setenv("XDG_CONFIG_HOME", folder.Path().c_str(), 1);
    setenv("XDG_STATE_HOME", folder.Path().c_str(), 1);
    setenv("XDG_DATA_HOME", folder.Path().c_str(), 1);
    ::test::ForgetOncePerProcessState();
    ResetGameFlowState();
    ResetQuitHandling();
    SetPCGameShell(&shell);
    GetMainTracker().Reset();
  }
  void TearDown() override {
    GetMainTracker().Reset();
    // The global pointer is cleared while the member `shell` still exists, so it never points at a
    // destroyed shell.
    SetPCGameShell(nullptr);
    Input::Shutdown();
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_STATE_HOME");
    unsetenv("XDG_DATA_HOME");
  }

  // Puts the tracker in a state without running enter or exit.
  static void Place(int32_t state) { GetMainTracker().currentState = state; }

  ::test::TempFolder folder;
  ::test::LoopLayers layers;
  ::test::RecordingPlatform platform;
  PCGameShell shell{&platform};
};

TEST_F(QuitHandlingTest, WithoutASessionTheTrackerIsLeftAlone) {
  shell.SetQuitFlag(true);
  for (int32_t state : {MainTracker::kPlayGame, MainTracker::kMainMenu, MainTracker::kEndNetRound}) {
    Place(state);
    HandleQuitRequest();
    EXPECT_EQ(GetMainTracker().currentState, state);
  }
  EXPECT_TRUE(TakeCalls().empty());
}

// The quit flag is set once and stays set for all four frames. The answer therefore depends on the
// tracker's state and on whether the request was already handled, and the last two rows differ in
// nothing but that.
TEST_F(QuitHandlingTest, InASessionLoadingWaitsAndTheNextStateLeavesOnce) {
  layers.net.sessionState = 6;
  shell.SetQuitFlag(true);
  struct Frame {
    int32_t state;
    int32_t stateAfter;
    int leaves;
  };
  const Frame frames[] = {
      {MainTracker::kLoadLevel, MainTracker::kLoadLevel, 0},      // not now
      {MainTracker::kWaitForGame, MainTracker::kWaitForGame, 0},  // not now
      {MainTracker::kMainMenu, MainTracker::kMainMenu, 1},        // the session is left
      {MainTracker::kMainMenu, MainTracker::kMainMenu, 0},        // handled already
  };
  for (const Frame& frame : frames) {
    Place(frame.state);
    // Drops what earlier frames recorded, so the count below covers this frame alone.
    TakeCalls();
    HandleQuitRequest();
    std::vector<std::string> calls = TakeCalls();
    EXPECT_EQ(GetMainTracker().currentState, frame.stateAfter) << frame.state;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "net leave"), frame.leaves) << frame.state;
  }
}

TEST_F(QuitHandlingTest, InASessionPlayLeavesThroughLeaveNetGame) {
  layers.net.sessionState = 6;
  Place(MainTracker::kPlayGame);
  // A call without a quit must not count as the handled request, or the second call below would
  // leave the tracker in play.
  HandleQuitRequest();  // no quit yet
  EXPECT_EQ(GetMainTracker().currentState, MainTracker::kPlayGame);
  shell.SetQuitFlag(true);
  HandleQuitRequest();
  EXPECT_EQ(GetMainTracker().currentState, MainTracker::kLeaveNetGame);
}

TEST_F(QuitHandlingTest, AQuitEndsTheLoopWithExitGameAndTheLogClosed) {
  // The statement runs in a child process, since ExitGame ends the process it runs in. The quit is
  // requested before the loop starts, and the parent then reads the log file that the child left
  // behind.
  EXPECT_EXIT(
      {
        OpenLog();
        shell.RequestQuit();
        RunMainLoop(0);
      },
      testing::ExitedWithCode(0), "");
  std::string log = ::test::ReadFile(folder.Path() + "/vallorn/game_shell_loop_tests.log");
  EXPECT_NE(log.find("Exiting the game."), std::string::npos);
  EXPECT_NE(log.find("--- TORVIK log closed ---"), std::string::npos);
}

}  // namespace
}  // namespace zyn
