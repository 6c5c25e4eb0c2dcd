// The same world and paths for both: a 400 x 400 floor and 64 boxes (each an instance's)
// standing on it; 2,000 launches (fixed seed: a muzzle 1.5 units up, a heading and an
// elevation, 2 to 6 units a frame, a fall of 0.01 to 1 unit a frame, a fade of 0 to 0.05)
// followed for at most 90 frames. Both
// step the velocity (fade, then fall) before the position and cast each frame's segment; the
// solver through the shots' ray, the baseline through the game world's plain cast.
// Counters: paths that landed, frames flown to the landings, and the landings both agree on
// (within 0.01 units).

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "game/physics/families/projectiles/ArcSimulation.h"
#include "game/physics/families/projectiles/TrajectorySolver.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/RayWorld.h"

namespace {

constexpr int kBoxes = 64;
constexpr int kPaths = 2000;
constexpr uint32_t kSteps = 90;
constexpr float kAgreement = 0.01f;

struct Scene {
  Scene() {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(-150.0f, 150.0f);
    std::uniform_real_distribution<float> size(0.5f, 4.0f);
    for (int i = 0; i < kBoxes; ++i) {
      const float h = size(random);
      zyn::Instance& owner = instances.Add(static_cast<uint32_t>(100 + i));
      rays.AddBox({across(random), across(random), h, 0}, {size(random), size(random), h, 0}, &owner);
    }
    rays.Settle();
    std::uniform_real_distribution<float> heading(0.0f, 6.2831853f);
    std::uniform_real_distribution<float> elevation(-0.2f, 0.9f);
    std::uniform_real_distribution<float> speed(2.0f, 6.0f);
    std::uniform_real_distribution<float> fall(0.01f, 1.0f);
    std::uniform_real_distribution<float> fade(0.0f, 0.05f);
    for (int i = 0; i < kPaths; ++i) {
      const float a = heading(random), e = elevation(random), s = speed(random);
      const zyn::Vector3 velocity{s * std::cos(e) * std::cos(a), s * std::cos(e) * std::sin(a), s * std::sin(e), 0};
      paths.push_back({{0, 0, 1.5f, 0}, velocity, -fall(random), fade(random), 0.0f, kSteps, zyn::kTrajectoryMask, nullptr});
    }
  }
  ::test::InstanceWorld instances;
  ::test::RayWorld rays{200.0f};
  std::vector<zyn::TrajectoryPath> paths;
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

/// Where each baseline path landed (NaN x when it did not), for the agreement counter.
std::vector<zyn::Vector3> BaselineLandings() {
  std::vector<zyn::Vector3> landings;
  for (const zyn::TrajectoryPath& path : TheScene().paths) {
    zyn::ArcHit hit{};
    const bool landed = zyn::FindArcHit(path.start, path.velocity, {0, 0, path.gravity, 0}, path.fade, path.maxSteps,
                                        nullptr, &hit);
    landings.push_back(landed ? hit.point : zyn::Vector3{NAN, 0, 0, 0});
  }
  return landings;
}

void BM_SteppedTrajectorySolver(benchmark::State& state) {
  Scene& scene = TheScene();
  zyn::SteppedTrajectorySolver solver;
  const std::vector<zyn::Vector3> baseline = BaselineLandings();
  uint32_t landed = 0, agree = 0;
  double frames = 0.0;
  for (auto _ : state) {
    landed = agree = 0;
    frames = 0.0;
    for (size_t i = 0; i < scene.paths.size(); ++i) {
      zyn::TrajectoryHit hit;
      if (!solver.Solve(scene.paths[i], &hit)) continue;
      ++landed;
      frames += hit.steps;
      zyn::Vector3 d = hit.point;
      d.SubAssign(baseline[i]);
      agree += std::isfinite(baseline[i].x) && d.Length() <= kAgreement ? 1 : 0;
    }
    benchmark::DoNotOptimize(frames);
  }
  state.counters["landed"] = landed;
  state.counters["frames"] = frames;
  state.counters["agree"] = agree;
}

void BM_FindArcHitBaseline(benchmark::State& state) {
  Scene& scene = TheScene();
  uint32_t landed = 0;
  double frames = 0.0;
  for (auto _ : state) {
    landed = 0;
    frames = 0.0;
    for (const zyn::TrajectoryPath& path : scene.paths) {
      zyn::ArcHit hit{};
      if (!zyn::FindArcHit(path.start, path.velocity, {0, 0, path.gravity, 0}, path.fade, path.maxSteps, nullptr, &hit))
        continue;
      ++landed;
      frames += hit.fraction;
    }
    benchmark::DoNotOptimize(frames);
  }
  state.counters["landed"] = landed;
  state.counters["frames"] = frames;
}

BENCHMARK(BM_SteppedTrajectorySolver)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindArcHitBaseline)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
