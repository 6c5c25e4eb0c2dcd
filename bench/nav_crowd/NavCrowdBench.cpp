// Crowds crossing an open yard through each other, 30 frames a second for 12 seconds: each
// agent starts at a seeded spot and heads for a seeded goal 16 unit lengths off in a seeded
// direction; the yard grows with the crowd so that every agent has the same room (4 x 4 U),
// and a neighbourhood stays the same size however large the crowd.
//
// Ours: movers walk planned routes (the goto: a route planned and handed to the walker),
// through their corridors, with neighbours, repulsion and predictive avoidance, the step on
// the calling thread (multicore 0) or on the middleware's worker (multicore 1). The plain
// crowd: the same agents and goals, each seeking its goal in a straight line and pushed off
// its neighbours pairwise over a uniform grid.
//
// Both report, from the last timed run: arrivals (walks ended within the allowed stop
// distance of the goal), the smallest separation between two agents' centres over every
// frame (U; two bodies touch at 0.5 U), agents off the mesh at the end, and ours the routes
// planned and the mean length of the walkers' neighbour lists half way through. `agent_step`
// is the time of one agent's frame.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cfloat>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "bfx/mover/core/MovementInstance.h"
#include "bfx/mover/core/MoverImpl.h"
#include "bfx/mover/motions/WalkerImpl.h"
#include "bfx/mover/tune/GoalOptions.h"
#include "bfx/mover/tune/MoverTune.h"
#include "bfx/mover/tune/PlannerFilter.h"
#include "bfx/navigator/components/NavigatorInstance.h"
#include "bfx/navigator/repulsors/Repulsor.h"
#include "bfx/planner/geometry/ClosestPoint.h"
#include "bfx/planner/paths/Path.h"
#include "bfx/planner/paths/PolylineOptions.h"
#include "bfx/planner/planner/Planner.h"
#include "bfx/planner/planner/PlannerInstance.h"
#include "bfx/planner/planner/PolylineQueries.h"
#include "bfx/runtime/containers/Array.h"
#include "bfx/runtime/geometry/Transform.h"
#include "bfx/runtime/handles/ResourceHandle.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/resources/PlacementRecord.h"
#include "bfx/runtime/resources/Resources.h"
#include "bfx/runtime/system/Simulation.h"
#include "bfx/runtime/system/SystemContext.h"
#include "bfx/runtime/tasks/SystemMCore.h"
#include "platform/processor/PortableMath.h"
#include "tools/packer/navigation/NavMeshSource.h"
#include "tools/packer/navigation/NavMeshWriter.h"

namespace {

using bfx::Vec3;

constexpr float kUnitLength = 200.0f;
constexpr float kFrame = 1.0f / 30.0f;
constexpr int kFrames = 360;
constexpr float kRoomUnits = 4.0f;
constexpr float kCellUnits = 5.0f;
constexpr float kTripUnits = 16.0f;
/// Starts and goals keep this far (U) from the yard's edges.
constexpr float kMarginUnits = 1.0f;
/// Farther than this (world units) from its area an agent is off the mesh.
constexpr float kOffMeshReach = 1.0f;
constexpr size_t kMiddlewareBytes = 256u << 20;
constexpr uint32_t kSeed = 151;

struct Trip {
  Vec3 from;
  Vec3 to;
};

struct Figures {
  int arrivals = 0;
  float smallestSeparation = FLT_MAX;
  int offMesh = 0;
  int pathsPlanned = 0;
  /// The mean length of the walkers' neighbour lists half way through.
  float meanNeighbours = 0.0f;
};

int CellsAcross(int count) {
  return static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count)) * kRoomUnits / kCellUnits));
}

float YardSide(int count) { return static_cast<float>(CellsAcross(count)) * kCellUnits * kUnitLength; }

/// Seeded starts (kept a body length apart) and goals inside the yard.
std::vector<Trip> TripsFor(int count) {
  const float side = YardSide(count);
  const float margin = kMarginUnits * kUnitLength;
  std::mt19937 random(kSeed + static_cast<uint32_t>(count));
  std::uniform_real_distribution<float> place(margin, side - margin);
  std::uniform_real_distribution<float> heading(0.0f, 6.2831853f);
  std::vector<Trip> trips;
  while (static_cast<int>(trips.size()) < count) {
    const Vec3 from{place(random), place(random), 0.0f};
    bool free = true;
    for (const Trip& t : trips) free = free && bfx::Vec3Length(t.from - from) > kUnitLength;
    if (!free) continue;
    const float angle = heading(random);
    Vec3 to = from + Vec3{zyn::Cos(angle), zyn::Sin(angle), 0.0f} * (kTripUnits * kUnitLength);
    to.x = std::fmin(std::fmax(to.x, margin), side - margin);
    to.y = std::fmin(std::fmax(to.y, margin), side - margin);
    trips.push_back({from, to});
  }
  return trips;
}

/// The least distance between two of the points, in U; every pair is compared.
float SmallestSeparation(const std::vector<Vec3>& points) {
  float least = FLT_MAX;
  for (size_t i = 0; i < points.size(); ++i) {
    for (size_t j = i + 1; j < points.size(); ++j) {
      const float dx = points[i].x - points[j].x;
      const float dy = points[i].y - points[j].y;
      least = std::fmin(least, dx * dx + dy * dy);
    }
  }
  return std::sqrt(least) / kUnitLength;
}

bfx::MoverTune CrowdTune() {
  bfx::MoverTune tune;
  tune.m_groundProbe = 0;  // level ground: reported positions stay on the areas
  tune.m_faceVelocityWhenAligned = 1;
  return tune;
}

void Report(benchmark::State& state, const Figures& figures, int count, bool withPaths) {
  state.counters["arrivals"] = figures.arrivals;
  state.counters["smallest_sep_U"] = figures.smallestSeparation;
  state.counters["off_mesh"] = figures.offMesh;
  if (withPaths) {
    state.counters["paths"] = figures.pathsPlanned;
    state.counters["neighbours"] = figures.meanNeighbours;
  }
  state.counters["agent_step"] =
      benchmark::Counter(static_cast<double>(count) * kFrames,
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

std::atomic<bool> g_frameDone{false};
void NoteFrameDone() { g_frameDone.store(true, std::memory_order_release); }

/// A middleware world over the yard with one mover at each trip's start.
class WalkerYard {
 public:
  explicit WalkerYard(const std::vector<Trip>& trips, int count) : trips_(trips), tune_(CrowdTune()) {
    bfx::SystemParams params;
    params.worldScale = kUnitLength;
    bfx::CreateSystem(nullptr, kMiddlewareBytes, params, nullptr);
    bfx::RegisterPlanner();
    bfx::RegisterNavigator();
    bfx::RegisterMovementModule();
    bfx::Start();
    bfx::g_system->multicore->SetMulticore(false);
    bfx::g_system->multicore->SetFrameDoneCallback(&NoteFrameDone);
    const std::string text = "tile layer 0 clearance 40 parameters 0 50\ngrid 0 0 0 " +
                             std::to_string(CellsAcross(count)) + " " + std::to_string(CellsAcross(count)) + " " +
                             std::to_string(static_cast<int>(kCellUnits * kUnitLength)) + "\n";
    packer::NavMeshSource source;
    std::string error;
    packer::ParseNavMeshSource(text, "yard.nav.txt", &source, &error);
    image_ = packer::WriteNavMeshImage(source, packer::WordOrder::kLittle);
    bfx::AddResource(&handle_, image_.data(), image_.size(), bfx::PlacementRecord{});
    tune_ = CrowdTune();
    for (const Trip& trip : trips_) movers_.push_back(bfx::CreateMover(trip.from, bfx::kIdentityQuaternion, tune_, 0));
  }
  ~WalkerYard() {
    bfx::g_system->multicore->SetMulticore(false);
    for (bfx::MoverImpl* mover : movers_) delete mover;
    bfx::DestroySystem();
  }
  WalkerYard(const WalkerYard&) = delete;
  WalkerYard& operator=(const WalkerYard&) = delete;

  /// Plans every mover's route and hands it to its walker.
  int SendAll() {
    bfx::Planner& planner = *bfx::GetPlanner(bfx::GetDefaultSpace());
    const bfx::AreaFilter standing = bfx::StandingFilterOf(tune_);
    int planned = 0;
    for (size_t i = 0; i < movers_.size(); ++i) {
      const Vec3 from = movers_[i]->GetPosition();
      bfx::Area* start = planner.FindClosestArea(from, 0, standing);
      bfx::Area* goal = planner.FindClosestArea(trips_[i].to, 0, standing);
      bfx::Path* route = bfx::PlanAreaPath(*planner.GetLayer(0), from, start, trips_[i].to, goal,
                                           bfx::PlannerFilterOf(tune_), bfx::PolylineOptions{});
      if (route == nullptr) continue;
      ++planned;
      bfx::GoalShape shape;
      shape.a = shape.b = trips_[i].to;
      movers_[i]->SwitchToWalker()->FollowPath({route, 0}, {route, route->GetCount() - 1}, shape, bfx::GoalOptions());
      delete route;
    }
    return planned;
  }
  static void Frame(bool multicore) {
    g_frameDone.store(false, std::memory_order_relaxed);
    bfx::Simulate(kFrame, nullptr);
    if (!multicore) return;
    while (!g_frameDone.load(std::memory_order_acquire)) {
    }
  }
  void Positions(std::vector<Vec3>* out) const {
    out->clear();
    for (bfx::MoverImpl* mover : movers_) out->push_back(mover->GetPosition());
  }
  float MeanNeighbours() const {
    bfx::Array<bfx::RepulsorImpl*> neighbours(bfx::kCategoryTemp);
    for (bfx::MoverImpl* mover : movers_) {
      if (mover->GetRepulsor() != nullptr) mover->GetRepulsor()->GetNeighbours(&neighbours, true);
    }
    const float mean = static_cast<float>(neighbours.Count()) / static_cast<float>(movers_.size());
    neighbours.ClearAndFree();
    return mean;
  }
  void Finish(Figures* figures) const {
    bfx::Planner& planner = *bfx::GetPlanner(bfx::GetDefaultSpace());
    const bfx::AreaFilter standing = bfx::StandingFilterOf(tune_);
    const float allowed = bfx::GoalOptions().m_allowedToStopDist;
    for (size_t i = 0; i < movers_.size(); ++i) {
      const Vec3 at = movers_[i]->GetPosition();
      const bfx::WalkerImpl* walker = movers_[i]->GetWalker();
      if (walker != nullptr && walker->IsDone() && bfx::Vec3Length(at - trips_[i].to) < allowed) ++figures->arrivals;
      bfx::Area* area = planner.FindClosestArea(at, 0, standing);
      Vec3 nearest = at;
      if (area != nullptr) bfx::ClosestPointOnArea(&nearest, *area, at, nullptr);
      if (area == nullptr || bfx::Vec3Length(nearest - at) > kOffMeshReach) ++figures->offMesh;
    }
  }

 private:
  std::vector<Trip> trips_;
  bfx::MoverTune tune_;
  std::vector<uint8_t> image_;
  bfx::ResourceHandle handle_;
  std::vector<bfx::MoverImpl*> movers_;
};

void BM_WalkerCrowd(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const bool multicore = state.range(1) != 0;
  const std::vector<Trip> trips = TripsFor(count);
  Figures figures;
  std::vector<Vec3> positions;
  for (auto _ : state) {
    state.PauseTiming();
    figures = Figures{};
    {
      WalkerYard yard(trips, count);
      bfx::g_system->multicore->SetMulticore(multicore);
      state.ResumeTiming();
      figures.pathsPlanned = yard.SendAll();
      for (int frame = 0; frame < kFrames; ++frame) {
        WalkerYard::Frame(multicore);
        state.PauseTiming();
        yard.Positions(&positions);
        figures.smallestSeparation = std::fmin(figures.smallestSeparation, SmallestSeparation(positions));
        if (frame == kFrames / 2) figures.meanNeighbours = yard.MeanNeighbours();
        state.ResumeTiming();
      }
      state.PauseTiming();
      bfx::g_system->multicore->SetMulticore(false);
      yard.Finish(&figures);
    }
    state.ResumeTiming();
  }
  Report(state, figures, count, true);
}
BENCHMARK(BM_WalkerCrowd)
    ->ArgsProduct({{64, 256, 1024}, {0, 1}})
    ->ArgNames({"walkers", "multicore"})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

/// The plain crowd: seek in a straight line at the walker's top speed and start-stop
/// acceleration, braking to the goal, pushed off every agent within the combined clearance.
void BM_PlainCrowd(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::vector<Trip> trips = TripsFor(count);
  // The walkers' numbers at the yard's unit length, read from a middleware world of it.
  bfx::SystemParams params;
  params.worldScale = kUnitLength;
  bfx::CreateSystem(nullptr, kMiddlewareBytes, params, nullptr);
  const bfx::MoverTune tune = CrowdTune();
  const float allowed = bfx::GoalOptions().m_allowedToStopDist;
  bfx::DestroySystem();
  const float clearance = 2.0f * (tune.m_radius + tune.m_outerPad + tune.m_innerPad);
  const float push = tune.m_pushProfile[2];
  const float side = YardSide(count);
  const int cells = static_cast<int>(std::ceil(side / clearance));
  const float arrivedReach = 0.01f * kUnitLength;
  Figures figures;
  std::vector<Vec3> position(count), velocity(count);
  std::vector<int> head(static_cast<size_t>(cells) * cells), next(count);
  std::vector<uint8_t> arrived(count);
  const auto cellOf = [&](float v) { return std::min(cells - 1, std::max(0, static_cast<int>(v / clearance))); };
  for (auto _ : state) {
    state.PauseTiming();
    figures = Figures{};
    for (int i = 0; i < count; ++i) {
      position[i] = trips[i].from;
      velocity[i] = {0.0f, 0.0f, 0.0f};
      arrived[i] = 0;
    }
    state.ResumeTiming();
    for (int frame = 0; frame < kFrames; ++frame) {
      std::fill(head.begin(), head.end(), -1);
      for (int i = 0; i < count; ++i) {
        int& first = head[static_cast<size_t>(cellOf(position[i].y)) * cells + cellOf(position[i].x)];
        next[i] = first;
        first = i;
      }
      for (int i = 0; i < count; ++i) {
        if (arrived[i] != 0) continue;
        const Vec3 toGoal = trips[i].to - position[i];
        const float distance = bfx::Vec3Length(toGoal);
        const float speed = std::fmin(tune.m_maxSpeed, std::sqrt(2.0f * tune.m_startStopAcc * distance));
        const Vec3 wanted = distance > 0.0f ? toGoal * (speed / distance) : Vec3{0.0f, 0.0f, 0.0f};
        Vec3 accel = (wanted - velocity[i]) * (1.0f / kFrame);
        const float most = bfx::Vec3Length(accel);
        if (most > tune.m_startStopAcc) accel = accel * (tune.m_startStopAcc / most);
        const int cx = cellOf(position[i].x);
        const int cy = cellOf(position[i].y);
        for (int y = std::max(0, cy - 1); y <= std::min(cells - 1, cy + 1); ++y) {
          for (int x = std::max(0, cx - 1); x <= std::min(cells - 1, cx + 1); ++x) {
            for (int j = head[static_cast<size_t>(y) * cells + x]; j >= 0; j = next[j]) {
              const Vec3 apart = position[i] - position[j];
              const float d = bfx::Vec3Length(apart);
              if (j == i || !(d > 0.0f) || d >= clearance) continue;
              accel = accel + apart * (push * (clearance - d) / (clearance * d));
            }
          }
        }
        velocity[i] = velocity[i] + accel * kFrame;
        const float v = bfx::Vec3Length(velocity[i]);
        if (v > tune.m_maxSpeed) velocity[i] = velocity[i] * (tune.m_maxSpeed / v);
      }
      for (int i = 0; i < count; ++i) {
        if (arrived[i] != 0) continue;
        position[i] = position[i] + velocity[i] * kFrame;
        position[i].x = std::fmin(std::fmax(position[i].x, 0.0f), side);
        position[i].y = std::fmin(std::fmax(position[i].y, 0.0f), side);
        if (bfx::Vec3Length(trips[i].to - position[i]) < arrivedReach) arrived[i] = 1;
      }
      state.PauseTiming();
      figures.smallestSeparation = std::fmin(figures.smallestSeparation, SmallestSeparation(position));
      state.ResumeTiming();
    }
    state.PauseTiming();
    for (int i = 0; i < count; ++i) {
      if (arrived[i] != 0 || bfx::Vec3Length(trips[i].to - position[i]) < allowed) ++figures.arrivals;
      const Vec3& p = position[i];
      if (p.x < 0.0f || p.y < 0.0f || p.x > side || p.y > side) ++figures.offMesh;
    }
    state.ResumeTiming();
  }
  Report(state, figures, count, false);
}
BENCHMARK(BM_PlainCrowd)->Arg(64)->Arg(256)->Arg(1024)->ArgName("agents")->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
