// In-game frames of the main loop (PlayGame) beside a bare loop that only reads the clock:
// - LevelFrame: the benchmark level with everything it holds (its instances, their bodies,
//   the streaming along the benchmark's path);
// - EmptyInGameFrame: the same game once every instance has left, so the frame runs with no
//   level content: what is left is the cost of the frame's own steps.
// Each prints the mean time of the frame's steps (the world, scripts, physics, animation,
// cloth, the render glue; "rest" is the main loop around them), the live instances and the
// instance passes per frame, which show that the in-game frame ran.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/time/Clock.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/InstanceUpdate.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "game/shell/loop/GameStart.h"
#include "game/shell/timing/FrameStepTimes.h"
#include "tests/support/HeadlessGame.h"

namespace {

constexpr double kNanosecondsPerMicrosecond = 1000.0;

// The benchmark's level in PlayGame, until Empty takes every instance through its full
// removal (their bodies, joints and effects with them); their placements stay born, so
// nothing comes back.
class LevelGame {
 public:
  bool IsPlaying() const { return game_.IsPlaying(); }
  bool IsEmptied() const { return emptied_; }
  void Empty() {
    if (emptied_) return;
    zyn::RemoveAllInstances();
    emptied_ = true;
  }

 private:
  test::HeadlessGame game_{VALLORN_DATA_PATH, test::HeadlessGame::Timing::kRealTime};
  bool emptied_ = false;
};

LevelGame& Game() {
  static LevelGame game;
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
