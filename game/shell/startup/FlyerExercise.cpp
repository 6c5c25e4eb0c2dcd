/*
 * Drives a few flying movers around the hall and counts what they do. StepFlyerExercise waits
 * until the planner has data, creates the movers, and from then on compares each mover with what
 * was last seen of it, turning the differences into counts. A flyer that has hovered long enough
 * goes back through SendOn to a new random point. State, counts and the random stream live in one
 * object made on first use.
 */
#include "game/shell/startup/FlyerExercise.h"

#include <vector>

#include "bfx/mover/mover3d/Mover3DImpl.h"
#include "bfx/planner3d/planner/Planner3D.h"
#include "bfx/runtime/system/MiddlewareLock.h"
#include "bfx/runtime/system/Simulation.h"
#include "engine/core/log/Log.h"
#include "engine/core/random/Random.h"

namespace zyn {

namespace {

// The flight hall over the yard (data/navigation/yard.nav.txt), kept a little inside its walls.
constexpr float kHallLow = 200.0f;
constexpr float kHallHigh = 5800.0f;
constexpr float kHallFloor = 1000.0f;
constexpr float kHallCeiling = 1800.0f;
// Frames a flyer hovers where it arrived before it is sent on (3 s of 30 Hz frames).
constexpr uint32_t kHoverFrames = 90;
// The points come from a stream of their own, so every run sends the same gotos.
constexpr uint32_t kFlyerSeedLow = 0x464c5952u;
constexpr uint32_t kFlyerSeedHigh = 0x5u;

// What the exercise last saw of one mover. Arrival and circling are kept as flags so that each is
// counted once per goto, however many frames it lasts.
struct Flyer {
  bfx::Mover3DImpl* mover = nullptr;
  const bfx::Path3D* path = nullptr;
  int32_t waypoint = 0;
  bool arrived = false;
  bool circled = false;
  uint32_t hoveredFrames = 0;
};

struct FlyerExerciseState {
  FlyerExerciseCounts counts;
  Random points{kFlyerSeedLow, kFlyerSeedHigh};
  std::vector<Flyer> flyers;
};

FlyerExerciseState& FlyerState() {
  static FlyerExerciseState* state = new FlyerExerciseState();  // lives with the process
  return *state;
}

bfx::Vec3 HallPoint(Random& points) {
  return {points.NextFloatInRange(kHallLow, kHallHigh), points.NextFloatInRange(kHallLow, kHallHigh),
          points.NextFloatInRange(kHallFloor, kHallCeiling)};
}

// Path and waypoint are left alone here: the step resets them when it sees that the mover's path
// has changed.
void SendOn(FlyerExerciseState& state, Flyer& flyer) {
  flyer.mover->GotoPos3D(HallPoint(state.points), 0, false);
  ++state.counts.gotos;
  flyer.arrived = false;
  flyer.circled = false;
  flyer.hoveredFrames = 0;
}

void MakeFlyers(FlyerExerciseState& state) {
  bfx::Mover3DTune tune;
  bfx::ResetMover3DTune(&tune);
  tune.hover = true;
  tune.hoverSpeedFraction = 0.5f;
  tune.hoverLayerHeight = tune.bodyRadius * 3.0f;
  for (uint32_t i = 0; i < kExerciseFlyers; ++i) {
    bfx::Mover3D* made = bfx::CreateMover3D(HallPoint(state.points), bfx::kIdentityQuaternion, tune);
    // A mover that could not be made is left out. If none could, the list stays empty and the next
    // frame tries again.
    if (made == nullptr) continue;
    state.flyers.push_back({static_cast<bfx::Mover3DImpl*>(made)});
    ++state.counts.flyers;
  }
  for (Flyer& flyer : state.flyers) SendOn(state, flyer);
}

bool HallIsIn() {
  bfx::Planner3D* planner = bfx::GetPlanner3D(bfx::GetDefaultSpace());
  return planner != nullptr && planner->GetSets().Count() != 0;
}

}  // namespace

void StepFlyerExercise() {
  // Held for the whole step, as the planner and the movers' fields are read directly.
  const bfx::MiddlewareLock lock;
  if (!HallIsIn()) return;
  FlyerExerciseState& state = FlyerState();
  ++state.counts.frames;
  if (state.flyers.empty()) MakeFlyers(state);
  for (Flyer& flyer : state.flyers) {
    bfx::Mover3DImpl* mover = flyer.mover;
    if (mover->path != flyer.path) {
      // A path that went away is noted but not counted; only a change to another existing path
      // counts.
      state.counts.paths += mover->path != nullptr ? 1u : 0u;
      flyer.path = mover->path;
      flyer.waypoint = 0;
    }
    if (mover->waypointIndex > flyer.waypoint) {
      // Several waypoints may be passed within one frame: going from 2 to 5 adds 3.
      state.counts.waypointsPassed += static_cast<uint32_t>(mover->waypointIndex - flyer.waypoint);
      flyer.waypoint = mover->waypointIndex;
    }
    if (!flyer.arrived && mover->arrived) {
      flyer.arrived = true;
      ++state.counts.arrivals;
    }
    if (!flyer.arrived) continue;
    if (!flyer.circled && mover->orbitDirection != 0.0f) {
      flyer.circled = true;
      ++state.counts.hovering;
    }
    // The arrival frame already counts as the first, so the flyer is sent on 89 frames after it.
    if (++flyer.hoveredFrames >= kHoverFrames) SendOn(state, flyer);
  }
}

const FlyerExerciseCounts& GetFlyerExerciseCounts() { return FlyerState().counts; }

void LogFlyerSummary() {
  const FlyerExerciseCounts& counts = FlyerState().counts;
  Log("[Flyers] flyers %u, gotos %u, 3D paths %u, waypoints passed %u, arrivals %u, hovering %u", counts.flyers,
      counts.gotos, counts.paths, counts.waypointsPassed, counts.arrivals, counts.hovering);
}

}  // namespace zyn
