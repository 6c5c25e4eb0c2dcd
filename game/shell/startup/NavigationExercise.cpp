/*
 * Puts a steady, repeatable load on the navigation middleware and tallies the answers. Each step
 * waits for the yard's mesh, then asks for paths and navprobes, which are answered within the
 * call, and keeps one ray probe going whose answer is picked up in a later frame. It then steps
 * the movers and flyers, which therefore start only once the yard is in. The summary counts what
 * the planner holds at that moment and logs it beside the tallies, the mover and flyer lines and
 * the timing table.
 */
#include "game/shell/startup/NavigationExercise.h"

#include <string>

#include "bfx/planner/layers/IslandTable.h"
#include "bfx/planner/layers/NavTile.h"
#include "bfx/planner/layers/PlannerLayer.h"
#include "bfx/planner/mesh/AreaBlock.h"
#include "bfx/planner/mesh/AreaPieces.h"
#include "bfx/planner/paths/PolylineOptions.h"
#include "bfx/planner/paths/PolylinePath.h"
#include "bfx/planner/planner/NavProbe.h"
#include "bfx/planner/planner/Planner.h"
#include "bfx/planner/planner/PlannerInstance.h"
#include "bfx/planner/planner/PolylineQueries.h"
#include "bfx/planner/search/AreaFilter.h"
#include "bfx/runtime/debug/LogDevice.h"
#include "bfx/runtime/handles/ResourceHandle.h"
#include "bfx/runtime/probes/ProbeService.h"
#include "bfx/runtime/system/MiddlewareLock.h"
#include "bfx/runtime/system/Simulation.h"
#include "bfx/runtime/system/Space.h"
#include "bfx/runtime/system/SystemContext.h"
#include "bfx/runtime/timers/TimerManager.h"
#include "engine/core/log/Log.h"
#include "engine/core/random/Random.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitNavigationData.h"
#include "engine/navigation/UnitNavigation.h"
#include "game/shell/startup/Benchmark.h"
#include "game/shell/startup/FlyerExercise.h"
#include "game/shell/startup/MoverExercise.h"

namespace zyn {

namespace {

// The yard's extent in world units (x and y from 0), and how far a navprobe walks.
constexpr float kYardSize = 6000.0f;
constexpr float kNavProbeDistance = 1500.0f;
// The ray probe drops from above the yard's highest ground to below its lowest.
constexpr float kRayProbeTop = 600.0f;
constexpr float kRayProbeBottom = -200.0f;
constexpr uint32_t kGroundLayer = 0;
// The cart on the headland's track: the yard's second obstacle markup, on at 5 s of 30 Hz frames.
constexpr uint32_t kSwitchedObstacle = 1;
constexpr uint32_t kSwitchFrame = 150;
// The points are drawn from a stream of their own, so every run asks the same questions
// (a multiplicative stream: its low word odd).
constexpr uint32_t kYardSeedLow = 0x59415245u;
constexpr uint32_t kYardSeedHigh = 0x1u;

struct ExerciseState {
  NavigationExerciseCounts counts;
  Random points{kYardSeedLow, kYardSeedHigh};
  bfx::ProbeRecord* rayProbe = nullptr;
};

ExerciseState& State() {
  static ExerciseState state;
  return state;
}

bfx::Vec3 YardPoint(Random& points) {
  return {points.NextFloatInRange(0.0f, kYardSize), points.NextFloatInRange(0.0f, kYardSize), 0.0f};
}

// What the planner holds: tiles, areas in use (a cut area counts its pieces), islands and the
// areas cut by obstacles, over every layer of the default space.
struct PlannerFigures {
  uint32_t tiles = 0;
  uint32_t areas = 0;
  uint32_t islands = 0;
  uint32_t cuts = 0;
  int32_t obstacles = 0;
};

// Walks the layers, their tile slots and each tile's areas to build the totals; nothing is cached,
// so the figures describe the moment of the call. The obstacle count is asked of the planner as a
// whole, not summed by layer.
PlannerFigures CountPlanner(bfx::Planner& planner) {
  PlannerFigures figures;
  figures.obstacles = planner.GetLiveObstacleCount();
  for (uint32_t index = 0; index < bfx::Planner::kLayerCount; ++index) {
    bfx::PlannerLayer* layer = planner.GetLayer(index);
    if (layer == nullptr) continue;
    figures.tiles += static_cast<uint32_t>(layer->GetTileCount());
    figures.islands += static_cast<uint32_t>(layer->GetIslands().GetUsedCount());
    for (int32_t slot = 0; slot < layer->GetHighWater(); ++slot) {
      bfx::NavTile* tile = layer->GetTile(slot);
      // Slots below the high-water mark can be empty, so the mark bounds the walk but is not
      // itself a tile count.
      if (tile == nullptr) continue;
      for (bfx::Area* area = bfx::FirstArea(tile->chunk); area != bfx::AreaBlockEnd(tile->chunk);
           area = bfx::NextArea(area)) {
        const bfx::AreaPieces* pieces = area->pieces;
        // A pieces record with a count of 0 means the area is whole. A tile with 10 areas, one of
        // them cut into 3 pieces, adds 1 to cuts and 12 to areas.
        const bool cut = pieces != nullptr && pieces->count != 0;
        figures.cuts += cut ? 1u : 0u;
        figures.areas += cut ? pieces->count : 1u;
      }
      figures.areas += static_cast<uint32_t>(tile->extraAreas.Count());
    }
  }
  return figures;
}

// Any missing link, from the space to the ground layer, means no; a ground layer without tiles
// does too, so queries are not sent to an empty mesh.
bool YardIsIn(bfx::Space* space) {
  bfx::Planner* planner = space != nullptr ? bfx::GetPlanner(space) : nullptr;
  bfx::PlannerLayer* ground = planner != nullptr ? planner->GetLayer(kGroundLayer) : nullptr;
  return ground != nullptr && ground->GetTileCount() != 0;
}

void SwitchHeadlandCart() {
  const StreamUnit* unit = FindStreamUnitByName(kBenchmarkUnit);
  const UnitNavigationData* navigation = unit != nullptr ? GetUnitNavigationData(*unit) : nullptr;
  // The index is 1, so the unit needs at least two obstacles. If the unit, its navigation data or
  // the obstacle is absent, obstacleSwitched stays false and the summary says "no".
  if (navigation == nullptr || navigation->obstacleCount <= kSwitchedObstacle) return;
  SetMarkupObstacleEnabled(&navigation->obstacles[kSwitchedObstacle], true);
  State().counts.obstacleSwitched = true;
}

// The answer to last frame's ray probe (the host casts it before the step), then a new one.
void CastRayProbe(bfx::Space& space, Random& points) {
  ExerciseState& state = State();
  // The record belongs to the exercise until it is released, so the hit is read first, and the
  // pointer is cleared to make room for the next request.
  if (state.rayProbe != nullptr && state.rayProbe->done) {
    state.counts.rayProbeHits += state.rayProbe->hit ? 1u : 0u;
    bfx::ReleaseProbe(state.rayProbe);
    state.rayProbe = nullptr;
  }
  // A probe still waiting for its answer blocks a new request, so at most one is outstanding.
  if (state.rayProbe != nullptr) return;
  const bfx::Vec3 at = YardPoint(points);
  state.rayProbe = bfx::RequestProbe(space, {at.x, at.y, kRayProbeTop}, {at.x, at.y, kRayProbeBottom}, {}, 0, 0);
  // Only requests that returned a record are counted. The last one may still be unanswered when
  // the run ends, so it can be missing from the hits.
  state.counts.rayProbes += state.rayProbe != nullptr ? 1u : 0u;
}

// Writes the timing table's lines into the game's log.
class NavigationLogDevice final : public bfx::LogDevice {
 public:
  void Write(const char* text, size_t length) override {
    // Text may arrive in fragments that don't end at a line break, so it is gathered here and
    // logged by whole lines. After "ab\ncd", "ab" is logged and "cd" waits for its own line break;
    // empty lines are dropped.
    pending_.append(text, length);
    for (size_t end = pending_.find('\n'); end != std::string::npos; end = pending_.find('\n')) {
      if (end != 0) Log("%s", pending_.substr(0, end).c_str());
      pending_.erase(0, end + 1);
    }
  }

 private:
  std::string pending_;
};

}  // namespace

void StepNavigationExercise() {
  // The lock is held to the end of the step, and StepMoverExercise takes it again inside, so it
  // has to allow nesting on one thread.
  const bfx::MiddlewareLock lock;
  bfx::Space* space = bfx::GetDefaultSpace();
  if (bfx::g_system == nullptr || !YardIsIn(space)) return;
  ExerciseState& state = State();
  NavigationExerciseCounts& counts = state.counts;
  bfx::g_system->diagnosticsFlags[bfx::kTimingFlagByte] = 1;
  // The timers' frame closes here, with the last step done: the table's means are per frame.
  if (counts.frames != 0 && bfx::g_system->timers != nullptr) bfx::g_system->timers->PrintToScreen();
  ++counts.frames;
  // The count starts when the yard is in, not at the run's start. The equality holds for a single
  // frame, so the switch is tried once and not repeated.
  if (counts.frames == kSwitchFrame) SwitchHeadlandCart();
  const bfx::ResourceHandle spaceHandle = bfx::ResourceHandle::To(space);
  const bfx::AreaFilter filter{};
  for (uint32_t i = 0; i < kExercisePolylinePaths; ++i) {
    // The two points are drawn in separate statements, which fixes the order in which they take
    // values from the stream.
    const bfx::Vec3 from = YardPoint(state.points);
    const bfx::Vec3 to = YardPoint(state.points);
    bfx::ResourceHandle route;
    bfx::FindPolylinePath(&route, spaceHandle, from, to, kGroundLayer, filter, bfx::PolylineOptions{});
    ++counts.polylinePaths;
    // A valid handle alone is not enough: a route without entries counts as not found.
    counts.routesFound += bfx::PolylinePath::IsValid(route) && bfx::PolylinePath::GetEntryCount(route) != 0 ? 1u : 0u;
  }
  for (uint32_t i = 0; i < kExerciseNavProbes; ++i) {
    const bfx::Vec3 from = YardPoint(state.points);
    const bfx::Vec3 towards = YardPoint(state.points);
    bfx::NavProbeResult probe;
    bfx::ResetNavProbeResult(from, &probe);
    // The second point gives only a flat direction; the length of the walk is the separate
    // distance, so the probe may stop short of that point or go past it.
    bfx::NavProbe(spaceHandle, from, {towards.x - from.x, towards.y - from.y, 0.0f}, kNavProbeDistance, kGroundLayer,
                  filter, &probe);
    ++counts.navProbes;
    counts.navProbeWalls += probe.hit != 0 ? 1u : 0u;
  }
  CastRayProbe(*space, state.points);
  StepMoverExercise();
  StepFlyerExercise();
}

const NavigationExerciseCounts& GetNavigationExerciseCounts() { return State().counts; }

void LogNavigationSummary() {
  const bfx::MiddlewareLock lock;
  bfx::Space* space = bfx::GetDefaultSpace();
  bfx::Planner* planner = space != nullptr ? bfx::GetPlanner(space) : nullptr;
  // Without a default space or planner the line is still logged, with zeros for the planner's
  // figures.
  const PlannerFigures figures = planner != nullptr ? CountPlanner(*planner) : PlannerFigures{};
  const UnitNavigationCounts unit = GetUnitNavigationCounts();
  const NavigationExerciseCounts& counts = State().counts;
  // Keeps the per-frame divisions valid when no step ran. With 300 frames, 2400 polyline paths
  // print as 8 per frame.
  const uint32_t frames = counts.frames != 0 ? counts.frames : 1;
  Log("[Navigation] tiles %u, areas %u, islands %u, links %u, obstacles %d (markups %u), cuts %u, probes %u (walls %u; "
      "ray probes %u, ground hits %u), polyline paths %u per frame (%u of %u found), steps %u, cart switched %s",
      figures.tiles, figures.areas, figures.islands, unit.links, figures.obstacles, unit.obstacles, figures.cuts,
      counts.navProbes / frames, counts.navProbeWalls, counts.rayProbes, counts.rayProbeHits,
      counts.polylinePaths / frames, counts.routesFound, counts.polylinePaths, counts.frames,
      counts.obstacleSwitched ? "yes" : "no");
  LogMoverSummary();
  LogFlyerSummary();
  if (bfx::g_system == nullptr || bfx::g_system->timers == nullptr) return;
  NavigationLogDevice device;
  bfx::g_system->timers->Print(device);
}

}  // namespace zyn
