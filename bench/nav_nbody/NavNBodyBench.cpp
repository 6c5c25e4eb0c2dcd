// The same crowd for both: 1000 agent boxes (half-sizes 1.5 to 3 units, 2 units tall)
// crossing a 150-unit yard, each turning a little and moving 0.05 to 0.2 units per step,
// turned back at the yard's edges, for 300 steps. Each step moves every box and reads the
// number of overlapping pairs. The track is made once, so both read the same boxes.
//
// Before the timed runs, one pass prints every step's pair counts: the middleware's must
// equal a direct count over all boxes; Bullet's may be higher by its quantised bounds.
//
// Then the navigator's neighbourhood adaptation on a clump of 200 repulsors (full reach 10
// units, smallest 0.6) jostling a little each round, 40 rounds: the rounds through the
// space's sweep and prune beside the same rule over neighbourhoods found by a direct scan
// of every pair.

#include <benchmark/benchmark.h>

#include <BulletCollision/BroadphaseCollision/btAxisSweep3.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "tests/support/BoxOverlap.h"
#include "bfx/navigator/components/NavigatorInstance.h"
#include "bfx/navigator/components/NavigatorSpaceComponent.h"
#include "bfx/navigator/repulsors/NeighbourhoodAdaptation.h"
#include "bfx/navigator/repulsors/Repulsor.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/nbody/NBodySet.h"
#include "bfx/runtime/system/Simulation.h"
#include "bfx/runtime/system/SystemContext.h"

namespace {

constexpr int kBoxes = 1000;
constexpr int kSteps = 300;
constexpr float kYard = 150.0f;
constexpr float kHeight = 2.0f;
constexpr float kMaxTurn = 0.1f;
constexpr size_t kMiddlewareBytes = 4u << 20;
constexpr unsigned short kBulletHandles = kBoxes + 8;

using Track = std::vector<std::vector<bfx::Box>>;

/// Every box at every step (step 0 is where they start).
const Track& TheTrack() {
  static const Track track = [] {
    std::mt19937 rng(148);
    std::uniform_real_distribution<float> place(0.0f, kYard), half(1.5f, 3.0f), speed(0.05f, 0.2f),
        turn(-kMaxTurn, kMaxTurn), heading(-0.5f, 0.5f);
    struct Agent {
      float x, y, half, speed, heading;
    };
    std::vector<Agent> agents(kBoxes);
    for (Agent& a : agents) a = {place(rng), place(rng), half(rng), speed(rng), heading(rng)};
    Track steps(kSteps + 1, std::vector<bfx::Box>(kBoxes));
    for (int step = 0; step <= kSteps; ++step) {
      for (int i = 0; i < kBoxes; ++i) {
        Agent& a = agents[i];
        steps[step][i] = {{a.x - a.half, a.y - a.half, 0.0f}, {a.x + a.half, a.y + a.half, kHeight}};
        a.heading += turn(rng);
        float dx = std::cos(a.heading) * a.speed;
        const float dy = std::sin(a.heading) * a.speed;
        if (a.x + dx < 0.0f || a.x + dx > kYard) {
          a.heading = 3.14159265f - a.heading;
          dx = -dx;
        }
        a.x += dx;
        a.y = std::fmin(std::fmax(a.y + dy, 0.0f), kYard);
      }
    }
    return steps;
  }();
  return track;
}

btVector3 ToBullet(const bfx::Vec3& v) { return {v.x, v.y, v.z}; }

/// The middleware's context with the navigator and its default space, made once for the
/// whole run.
void EnsureMiddleware() {
  static const bool made = [] {
    bfx::CreateSystem(nullptr, kMiddlewareBytes, bfx::SystemParams{}, nullptr);
    bfx::RegisterNavigator();
    bfx::Start();
    return true;
  }();
  (void)made;
}

class MiddlewareCrowd {
 public:
  explicit MiddlewareCrowd(const std::vector<bfx::Box>& start) {
    set_.Init();
    for (const bfx::Box& box : start) bodies_.push_back(set_.Add(box, nullptr));
  }
  ~MiddlewareCrowd() {
    for (bfx::NBody* body : bodies_) set_.Remove(body);
    set_.Destroy();
  }
  int64_t Step(const std::vector<bfx::Box>& boxes) {
    for (int i = 0; i < kBoxes; ++i) set_.Move(bodies_[i], boxes[i]);
    int64_t ends = 0;
    for (const bfx::NBody* body : bodies_) ends += body->pairs.Count();
    return ends / 2;
  }

 private:
  bfx::NBodySet set_;
  std::vector<bfx::NBody*> bodies_;
};

class BulletCrowd {
 public:
  explicit BulletCrowd(const std::vector<bfx::Box>& start)
      : dispatcher_(&configuration_),
        // The raycast accelerator is a second broad phase kept beside the sweep: left out.
        sweep_(btVector3(-10, -10, -10), btVector3(kYard + 10, kYard + 10, kHeight + 10), kBulletHandles, nullptr,
               true) {
    for (const bfx::Box& box : start) {
      proxies_.push_back(sweep_.createProxy(ToBullet(box.min), ToBullet(box.max), 0, nullptr, 1, 1, &dispatcher_));
    }
  }
  ~BulletCrowd() {
    for (btBroadphaseProxy* proxy : proxies_) sweep_.destroyProxy(proxy, &dispatcher_);
  }
  int64_t Step(const std::vector<bfx::Box>& boxes) {
    for (int i = 0; i < kBoxes; ++i) sweep_.setAabb(proxies_[i], ToBullet(boxes[i].min), ToBullet(boxes[i].max), &dispatcher_);
    sweep_.calculateOverlappingPairs(&dispatcher_);
    return sweep_.getOverlappingPairCache()->getNumOverlappingPairs();
  }

 private:
  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_;
  btAxisSweep3 sweep_;
  std::vector<btBroadphaseProxy*> proxies_;
};

int64_t DirectCount(const std::vector<bfx::Box>& boxes) {
  int64_t pairs = 0;
  for (int i = 0; i < kBoxes; ++i) {
    for (int j = i + 1; j < kBoxes; ++j) pairs += test::BoxesOverlap(boxes[i], boxes[j]) ? 1 : 0;
  }
  return pairs;
}

/// Prints each step's three counts; the number of steps where the middleware's differs from
/// the direct count.
int CheckPairCounts() {
  EnsureMiddleware();
  const Track& track = TheTrack();
  MiddlewareCrowd ours(track[0]);
  BulletCrowd bullet(track[0]);
  int wrong = 0;
  int64_t bulletExtra = 0;
  for (int step = 1; step <= kSteps; ++step) {
    const int64_t mine = ours.Step(track[step]);
    const int64_t theirs = bullet.Step(track[step]);
    const int64_t direct = DirectCount(track[step]);
    wrong += mine != direct ? 1 : 0;
    bulletExtra += theirs - direct;
    std::printf("step %3d pairs: sweep and prune %lld, btAxisSweep3 %lld, direct %lld\n", step,
                static_cast<long long>(mine), static_cast<long long>(theirs), static_cast<long long>(direct));
  }
  std::printf("steps where the sweep and prune differs from the direct count: %d; btAxisSweep3's extra pairs: %lld\n",
              wrong, static_cast<long long>(bulletExtra));
  return wrong;
}

template <typename Crowd>
void RunCrowd(benchmark::State& state) {
  EnsureMiddleware();
  const Track& track = TheTrack();
  int64_t pairs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto crowd = std::make_unique<Crowd>(track[0]);
    state.ResumeTiming();
    pairs = 0;
    for (int step = 1; step <= kSteps; ++step) pairs += crowd->Step(track[step]);
    benchmark::DoNotOptimize(pairs);
    state.PauseTiming();
    crowd.reset();
    state.ResumeTiming();
  }
  state.counters["pairs/step"] = static_cast<double>(pairs) / kSteps;
  state.counters["box moves"] = static_cast<double>(kBoxes) * kSteps;
}

void BM_NBodySetMove(benchmark::State& state) { RunCrowd<MiddlewareCrowd>(state); }
void BM_BulletAxisSweep3(benchmark::State& state) { RunCrowd<BulletCrowd>(state); }

constexpr int kClump = 200;
constexpr int kRounds = 40;
constexpr float kClumpRadius = 3.0f;
constexpr float kJostle = 0.05f;
constexpr bfx::RepulsorShape kClumpShape{0.3f, 0.2f, 0.1f};
constexpr float kClumpFullReach = 10.0f;
constexpr int32_t kNeighbourLimit = bfx::NavigatorSpaceComponent::kNeighbourLimit;

/// Where each repulsor of the clump stands in each round.
const std::vector<std::vector<bfx::Vec3>>& TheClump() {
  static const std::vector<std::vector<bfx::Vec3>> rounds = [] {
    std::mt19937 rng(200);
    std::uniform_real_distribution<float> place(-kClumpRadius, kClumpRadius), jostle(-kJostle, kJostle);
    std::vector<std::vector<bfx::Vec3>> positions(kRounds + 1, std::vector<bfx::Vec3>(kClump));
    for (bfx::Vec3& p : positions[0]) p = {place(rng), place(rng), 0.0f};
    for (int round = 1; round <= kRounds; ++round) {
      for (int i = 0; i < kClump; ++i) {
        const bfx::Vec3& was = positions[round - 1][i];
        positions[round][i] = {was.x + jostle(rng), was.y + jostle(rng), 0.0f};
      }
    }
    return positions;
  }();
  return rounds;
}

/// The clump's repulsors in the default space's navigator.
class ClumpThroughTheBroadPhase {
 public:
  ClumpThroughTheBroadPhase() : space_(bfx::GetDefaultSpace()) {
    for (const bfx::Vec3& p : TheClump()[0]) {
      clump_.push_back(new (bfx::kCategoryNavigator) bfx::RepulsorImpl(space_, p, {0, 0, 0}, kClumpShape,
                                                                      kClumpFullReach, 1, 1, nullptr,
                                                                      bfx::kRepulsorOwnerMover));
    }
  }
  ~ClumpThroughTheBroadPhase() {
    for (bfx::RepulsorImpl* repulsor : clump_) bfx::DestroyRepulsor(repulsor);
  }
  /// One adaptation round, then every repulsor moves to where it stands in `round`; the
  /// number of reaches that changed.
  int64_t Round(int round) {
    bfx::Array<bfx::RepulsorImpl*>& repulsors = bfx::GetNavigatorComponent(space_)->GetRepulsors();
    for (int i = 0; i < kClump; ++i) before_[i] = clump_[i]->GetReach();
    bfx::GrowNeighbourhoods(repulsors, kNeighbourLimit);
    bfx::ShrinkNeighbourhoods(repulsors, kNeighbourLimit);
    int64_t changes = 0;
    for (int i = 0; i < kClump; ++i) {
      changes += clump_[i]->GetReach() != before_[i] ? 1 : 0;
      clump_[i]->SetPositionLocal(TheClump()[round][i]);
    }
    return changes;
  }
  double MeanNeighbours() const {
    double sum = 0.0;
    for (const bfx::RepulsorImpl* repulsor : clump_) sum += repulsor->GetProxy()->pairs.Count();
    return sum / kClump;
  }

 private:
  bfx::Space* space_;
  std::vector<bfx::RepulsorImpl*> clump_;
  float before_[kClump] = {};
};

/// The same rule with each neighbourhood found by testing every pair of proxy boxes.
class ClumpByDirectScan {
 public:
  ClumpByDirectScan() : position_(TheClump()[0]), reach_(kClump, kClumpFullReach), neighbours_(kClump) {}
  int64_t Round(int round) {
    const std::vector<float> before = reach_;
    for (auto& list : neighbours_) list.clear();
    for (int i = 0; i < kClump; ++i) {
      for (int j = i + 1; j < kClump; ++j) {
        if (!test::BoxesOverlap(BoxOf(i), BoxOf(j))) continue;
        neighbours_[i].push_back(j);
        neighbours_[j].push_back(i);
      }
    }
    for (int i = 0; i < kClump; ++i) {
      if (static_cast<int32_t>(neighbours_[i].size()) <= kNeighbourLimit) {
        reach_[i] = std::fmin(kClumpFullReach, reach_[i] + kClumpFullReach * kReachStep);
      }
    }
    const float smallest = kClumpShape.MinimumReach();
    for (int i = 0; i < kClump; ++i) {
      if (static_cast<int32_t>(neighbours_[i].size()) <= kNeighbourLimit) continue;
      int roomiest = -1;
      float largest = 0.0f;
      auto consider = [&](int k) {
        if (reach_[k] - smallest > largest) {
          largest = reach_[k] - smallest;
          roomiest = k;
        }
      };
      for (int k : neighbours_[i]) consider(k);
      consider(i);
      if (roomiest >= 0) reach_[roomiest] = std::fmax(reach_[roomiest] - kClumpFullReach * kReachStep, smallest);
    }
    int64_t changes = 0;
    for (int i = 0; i < kClump; ++i) changes += reach_[i] != before[i] ? 1 : 0;
    // The new reaches take effect with the moves, as the repulsors' do.
    position_ = TheClump()[round];
    boxReach_ = reach_;
    return changes;
  }
  double MeanNeighbours() const {
    double sum = 0.0;
    for (int i = 0; i < kClump; ++i) {
      for (int j = 0; j < kClump; ++j) sum += j != i && test::BoxesOverlap(BoxOf(i), BoxOf(j)) ? 1 : 0;
    }
    return sum / kClump;
  }

 private:
  static constexpr float kReachStep = 0.1f;

  bfx::Box BoxOf(int i) const {
    const bfx::Vec3& p = position_[i];
    const float r = boxReach_[i];
    return {{p.x - r, p.y - r, p.z - r}, {p.x + r, p.y + r, p.z + r}};
  }

  std::vector<bfx::Vec3> position_;
  std::vector<float> reach_;
  std::vector<float> boxReach_ = std::vector<float>(kClump, kClumpFullReach);
  std::vector<std::vector<int>> neighbours_;
};

/// Times the rounds alone; the clump is made and destroyed outside the timing.
template <typename Clump>
void RunAdaptation(benchmark::State& state) {
  EnsureMiddleware();
  int64_t changes = 0;
  double meanNeighbours = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    auto clump = std::make_unique<Clump>();
    state.ResumeTiming();
    changes = 0;
    for (int round = 1; round <= kRounds; ++round) changes += clump->Round(round);
    benchmark::DoNotOptimize(changes);
    state.PauseTiming();
    meanNeighbours = clump->MeanNeighbours();
    clump.reset();
    state.ResumeTiming();
  }
  state.counters["reach changes/round"] = static_cast<double>(changes) / kRounds;
  state.counters["mean neighbours"] = meanNeighbours;
  state.counters["repulsors"] = kClump;
}

void BM_NeighbourhoodAdaptation(benchmark::State& state) { RunAdaptation<ClumpThroughTheBroadPhase>(state); }
void BM_NeighbourhoodAdaptationDirectScan(benchmark::State& state) { RunAdaptation<ClumpByDirectScan>(state); }

BENCHMARK(BM_NBodySetMove)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BulletAxisSweep3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NeighbourhoodAdaptation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NeighbourhoodAdaptationDirectScan)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (CheckPairCounts() != 0) return 1;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
