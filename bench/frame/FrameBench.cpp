// One empty in-game frame of the main loop (PlayGame, every later subsystem still its least
// form), beside a bare loop that only reads the clock: the baseline that later subsystems
// add to.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/time/Clock.h"
#include "engine/file/FileSystemHooks.h"
#include "engine/file/FileSystemStack.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "game/shell/loop/DataRoot.h"
#include "game/shell/loop/GameStart.h"
#include "game/shell/shell/PCGameShell.h"
#include "game/shell/startup/Benchmark.h"
#include "game/shell/tracker/MainTracker.h"

namespace {

// A headless game in PlayGame on the packed sample data, its user folders in a scratch folder.
class HeadlessGame {
 public:
  HeadlessGame() {
    char pattern[] = "/tmp/vallorn-frame-bench-XXXXXX";
    folder_ = mkdtemp(pattern) != nullptr ? pattern : "/tmp";
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"})
      setenv(name, folder_.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // The game reads its object list and data banks from the packed sample data.
    if (chdir(VALLORN_DATA_PATH) != 0) return;
    zyn::SetDataRootHandler(&zyn::SetDataRoot);
    zyn::MountBaseFileSystems();
    zyn::InitClock();
    zyn::MountGameArchives();
    zyn::SetPCGameShell(&shell_);
    shell_.GetSettings().benchmark = true;  // straight into the level
    zyn::StartGame(0);
    zyn::RunMainLoopFrame();                // LoadLevel: the level is live at once
    zyn::SetBenchmarkState(zyn::kBenchmarkOff);  // measure frames, not the benchmark
  }
  ~HeadlessGame() {
    zyn::SetPCGameShell(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  bool IsPlaying() const { return zyn::GetMainTracker().currentState == zyn::MainTracker::kPlayGame; }

 private:
  std::string folder_;
  zyn::PCGameShell shell_;
};

HeadlessGame& Game() {
  static HeadlessGame game;
  return game;
}

void BM_EmptyInGameFrame(benchmark::State& state) {
  if (!Game().IsPlaying()) {
    state.SkipWithError("the game did not reach PlayGame");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(zyn::RunMainLoopFrame());
}
BENCHMARK(BM_EmptyInGameFrame);

void BM_BareClockLoop(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(zyn::GetTimeMicroseconds());
}
BENCHMARK(BM_BareClockLoop);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The game's instances leave through their full removal while every service and component
  // array they call still stands. Left to the instance array's own static destructor, they
  // would go after the game's function-local services (an uber composite's joints freed
  // through a destroyed joint service, a joint component's joint after its world).
  zyn::RemoveAllInstances();
  return 0;
}
