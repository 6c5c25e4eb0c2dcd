#pragma once
// The game started in-process as the main job runs it: headless (the dummy video driver),
// its user folders in a scratch folder, on the packed sample data, straight into the
// benchmark's level, whose own end (a quit and a checkpoint) is switched off, or at the front
// end's first screen. Nothing starts
// when the data folder cannot be entered. The game's instances stay when it goes: a holder
// that outlives the program's services removes them first (zyn::RemoveAllInstances).
//
//   ::test::HeadlessGame game(VALLORN_DATA_PATH, ::test::HeadlessGame::Timing::kFixedStep);
//   if (game.IsPlaying()) zyn::RunMainLoopFrame();

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "engine/core/time/Clock.h"
#include "engine/file/FileSystemHooks.h"
#include "engine/file/FileSystemStack.h"
#include "game/shell/loop/DataRoot.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/loop/GameStart.h"
#include "game/shell/shell/PCGameShell.h"
#include "game/shell/startup/Benchmark.h"
#include "game/shell/tracker/MainTracker.h"
#include "tests/support/TempFolder.h"

namespace test {

// A started game ends its process without exit handlers, as the game's own exit does: the
// static component arrays would otherwise free the last components after the services
// their destructors call. The program's result stands as the tests left it.
class EndLikeTheGame final : public testing::EmptyTestEventListener {
 public:
  void OnTestProgramEnd(const testing::UnitTest& tests) override {
    std::fflush(nullptr);
    std::_Exit(tests.Passed() ? EXIT_SUCCESS : EXIT_FAILURE);
  }
};
/// Makes the test program end like the game (once; a program that starts the game calls it
/// from a static initialiser).
inline bool EndTestProgramLikeTheGame() {
  static const bool appended = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new EndLikeTheGame);
    return true;
  }();
  return appended;
}

class HeadlessGame {
 public:
  /// Real time: frames as long as they take, as the main job runs. Fixed step: every frame
  /// one 30 Hz step of game time, so runs repeat whatever the machine.
  enum class Timing { kRealTime, kFixedStep };

  /// Where the game starts: in the benchmark's level, or at the front end's first screen as a
  /// player's start without -benchmark.
  enum class Start { kBenchmarkLevel, kFrontEnd };

  HeadlessGame(const char* dataPath, Timing timing, Start start = Start::kBenchmarkLevel) {
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"})
      setenv(name, folder_.Path().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // The game reads its object list and data banks from the packed sample data.
    if (chdir(dataPath) != 0) return;
    zyn::SetDataRootHandler(&zyn::SetDataRoot);
    zyn::MountBaseFileSystems();
    zyn::InitClock();
    zyn::MountGameArchives();
    zyn::SetPCGameShell(&shell_);
    const bool benchmark = start == Start::kBenchmarkLevel;
    shell_.GetSettings().benchmark = benchmark;  // straight into the level
    zyn::StartGame(0);
    if (timing == Timing::kFixedStep) zyn::GetGameFlowState().timingFlags |= zyn::kTimingFixedStep;
    zyn::RunMainLoopFrame();  // LoadLevel: the level is live at once
    if (benchmark) zyn::SetBenchmarkState(zyn::kBenchmarkOff);  // its end would quit and take a checkpoint
  }
  ~HeadlessGame() { zyn::SetPCGameShell(nullptr); }
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  bool IsPlaying() const { return zyn::GetMainTracker().currentState == zyn::MainTracker::kPlayGame; }

 private:
  TempFolder folder_;
  zyn::PCGameShell shell_;
};

}  // namespace test
