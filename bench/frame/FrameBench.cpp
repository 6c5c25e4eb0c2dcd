// In-game frames of the main loop (PlayGame) beside a bare loop that only reads the clock:
// - LevelFrame: the benchmark level with everything it holds (its instances, their bodies,
//   the streaming along the benchmark's path);
// - EmptyInGameFrame: the same game once every instance has left, so the frame runs with no
//   level content: what is left is the cost of the frame's own steps.
// Each prints the mean time of the frame's steps (the world, scripts, physics, animation,
// cloth, the render glue; "rest" is the main loop around them), the live instances and the
// instance passes per frame, which show that the in-game frame ran.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/time/Clock.h"
#include "engine/file/FileSystemHooks.h"
#include "engine/file/FileSystemStack.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/InstanceUpdate.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "game/shell/loop/DataRoot.h"
#include "game/shell/loop/GameStart.h"
#include "game/shell/shell/PCGameShell.h"
#include "game/shell/startup/Benchmark.h"
#include "game/shell/timing/FrameStepTimes.h"
#include "game/shell/tracker/MainTracker.h"

namespace {

constexpr double kNanosecondsPerMicrosecond = 1000.0;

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
  bool IsEmptied() const { return emptied_; }
  // Every instance leaves through its full removal (their bodies, joints and effects with
  // them); their placements stay born, so nothing comes back.
  void Empty() {
    if (emptied_) return;
    zyn::RemoveAllInstances();
    emptied_ = true;
  }

 private:
  std::string folder_;
  zyn::PCGameShell shell_;
  bool emptied_ = false;
};

HeadlessGame& Game() {
  static HeadlessGame game;
  return game;
}

// Runs one frame per iteration and prints the frame's steps and its correctness counters.
void RunFrames(benchmark::State& state) {
  zyn::ResetFrameStepTimes();
  const uint64_t passesBefore = zyn::GetInstanceUpdateCounts().passes;
  for (auto _ : state) benchmark::DoNotOptimize(zyn::RunMainLoopFrame());
  zyn::CloseFrameStepWindow(true);
  const double frames = static_cast<double>(state.iterations());
  struct Named {
    const char* name;
    zyn::FrameStep step;
  };
  for (const Named& named : {Named{"world_us", zyn::FrameStep::kWorld}, Named{"scripts_us", zyn::FrameStep::kScripts},
                             Named{"physics_us", zyn::FrameStep::kPhysics},
                             Named{"animation_us", zyn::FrameStep::kAnimation},
                             Named{"cloth_us", zyn::FrameStep::kCloth},
                             Named{"render_us", zyn::FrameStep::kRenderGlue}}) {
    state.counters[named.name] =
        static_cast<double>(zyn::GetMeasuredFrameStepNanoseconds(named.step)) / kNanosecondsPerMicrosecond / frames;
  }
  state.counters["instances"] = zyn::GetInstanceCount();
  state.counters["passes"] = static_cast<double>(zyn::GetInstanceUpdateCounts().passes - passesBefore) / frames;
  state.counters["playing"] = Game().IsPlaying() ? 1 : 0;
}

// Registered first: the empty frame below takes the level's content away for good.
void BM_LevelFrame(benchmark::State& state) {
  if (!Game().IsPlaying() || Game().IsEmptied()) {
    state.SkipWithError("the game is not in PlayGame with its level");
    return;
  }
  RunFrames(state);
}
BENCHMARK(BM_LevelFrame);

void BM_EmptyInGameFrame(benchmark::State& state) {
  if (!Game().IsPlaying()) {
    state.SkipWithError("the game did not reach PlayGame");
    return;
  }
  Game().Empty();
  RunFrames(state);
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
