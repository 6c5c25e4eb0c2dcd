/*
 * Keeps a fixed crowd of movers walking and counts what they do. The first step creates them and
 * gives each its first goto; later steps release held jumps, notice arrivals and send the arrived
 * mover to a new spot. Spots, walkers and counts share one process-wide state, and the summary
 * turns those counts into means.
 */
#include "game/shell/startup/MoverExercise.h"

#include <vector>

#include "bfx/mover/core/MoverImpl.h"
#include "bfx/runtime/geometry/Transform.h"
#include "bfx/runtime/system/MiddlewareLock.h"
#include "engine/core/log/Log.h"
#include "engine/core/random/Random.h"

namespace zyn {

namespace {

// The yard's extent in world units (x and y from 0).
constexpr float kMoverYardSize = 6000.0f;
// The trench's banks where the jump link lands: west of x 1400 and east of x 2100, about y 2500.
constexpr float kWestBankLow = 900.0f;
constexpr float kWestBankHigh = 1300.0f;
constexpr float kEastBankLow = 2200.0f;
constexpr float kEastBankHigh = 2600.0f;
constexpr float kBankNorth = 2700.0f;
constexpr float kBankSouth = 2300.0f;
// The spots come from a stream of their own, so every run sends the same gotos.
constexpr uint32_t kMoverSeedLow = 0x4d4f5645u;
constexpr uint32_t kMoverSeedHigh = 0x3u;

struct Walker {
  bfx::MoverImpl* mover = nullptr;
  bool crossesTrench = false;
  bool onWestBank = true;
  bool wasAtGoal = false;
};

struct MoverExerciseState {
  MoverExerciseCounts counts;
  Random spots{kMoverSeedLow, kMoverSeedHigh};
  std::vector<Walker> walkers;
};

MoverExerciseState& MoverState() {
  static MoverExerciseState* state = new MoverExerciseState();  // lives with the process
  return *state;
}

// A trench walker changes banks before its spot is drawn, so successive calls alternate sides.
// Walker 0 is set up with onWestBank true: its start is drawn on the east bank (x 2200 to 2600),
// its first goto on the west (x 900 to 1300).
bfx::Vec3 NextSpot(Random& spots, Walker& walker) {
  if (!walker.crossesTrench) {
    return {spots.NextFloatInRange(0.0f, kMoverYardSize), spots.NextFloatInRange(0.0f, kMoverYardSize), 0.0f};
  }
  walker.onWestBank = !walker.onWestBank;
  const float x = walker.onWestBank ? spots.NextFloatInRange(kWestBankLow, kWestBankHigh)
                                    : spots.NextFloatInRange(kEastBankLow, kEastBankHigh);
  return {x, spots.NextFloatInRange(kBankSouth, kBankNorth), 0.0f};
}

void SendOn(MoverExerciseState& state, Walker& walker) {
  walker.mover->QueueGotoPos(NextSpot(state.spots, walker), bfx::GoalOptions(), false);
  ++state.counts.gotos;
}

void MakeMovers(MoverExerciseState& state) {
  const bfx::MoverTune tune;
  for (uint32_t i = 0; i < kExerciseMovers; ++i) {
    Walker walker;
    walker.crossesTrench = i < kExerciseTrenchMovers;
    walker.onWestBank = (i % 2) == 0;
    const bfx::Vec3 start = NextSpot(state.spots, walker);
    walker.mover = bfx::CreateMover(start, bfx::kIdentityQuaternion, tune, 0);
    // A mover that could not be made is left out of the list and the count, though its start spot
    // has already been drawn from the stream.
    if (walker.mover == nullptr) continue;
    state.walkers.push_back(walker);
    // The stored copy is sent on, not the local one, because NextSpot flips onWestBank and the
    // flip must last until the next goto.
    SendOn(state, state.walkers.back());
  }
  state.counts.movers = static_cast<uint32_t>(state.walkers.size());
}

}  // namespace

void StepMoverExercise() {
  const bfx::MiddlewareLock lock;
  MoverExerciseState& state = MoverState();
  if (state.counts.frames++ == 0) MakeMovers(state);
  // These four are summed afresh from the movers and then replace the stored figures, whereas
  // arrivals, gotos and speedSum grow from frame to frame.
  uint32_t planned = 0;
  uint32_t jumps = 0;
  uint32_t stuck = 0;
  uint32_t still = 0;
  for (Walker& walker : state.walkers) {
    bfx::MoverImpl* mover = walker.mover;
    // The trench's link holds its jump for the game; the exercise lets it go at once.
    if (mover->IsJumpWaiting(nullptr) && mover->HoldJump(true)) mover->ReleaseJump();
    const bool atGoal = mover->GetMotionKind() == bfx::kMotionIdle && mover->IsAtGoal();
    // Only the change to being at the goal counts as an arrival, so a mover that rests there for
    // several frames is counted and sent on once.
    if (atGoal && !walker.wasAtGoal) {
      ++state.counts.arrivals;
      SendOn(state, walker);
    }
    // This keeps the value read before SendOn; the mover must be seen away from its goal in some
    // later frame before another arrival can count.
    walker.wasAtGoal = atGoal;
    planned += static_cast<uint32_t>(mover->GetPathsPlanned());
    jumps += static_cast<uint32_t>(mover->GetJumpsStarted());
    stuck += mover->IsStuck() ? 1u : 0u;
    still += mover->GetStillObstacle().pendingSpace != nullptr ? 1u : 0u;
    state.counts.speedSum += bfx::Vec3Length(mover->GetVelocity());
  }
  state.counts.pathsPlanned = planned;
  state.counts.jumps = jumps;
  state.counts.stuck = stuck;
  state.counts.stillObstacles = still;
}

const MoverExerciseCounts& GetMoverExerciseCounts() { return MoverState().counts; }

void LogMoverSummary() {
  const MoverExerciseCounts& counts = MoverState().counts;
  const uint32_t frames = counts.frames != 0 ? counts.frames : 1;
  // One sample is one mover in one frame: 48 movers over 600 frames give 28800. Zero frames or
  // movers count as 1, so an empty run divides by 1.
  const double samples = static_cast<double>(frames) * (counts.movers != 0 ? counts.movers : 1);
  Log("[Movers] movers %u, gotos %u, paths planned %u (%.2f per frame), arrivals %u, jumps %u, stuck %u, still "
      "obstacles %u, mean speed %.1f",
      counts.movers, counts.gotos, counts.pathsPlanned, static_cast<double>(counts.pathsPlanned) / frames,
      counts.arrivals, counts.jumps, counts.stuck, counts.stillObstacles, counts.speedSum / samples);
}

}  // namespace zyn
