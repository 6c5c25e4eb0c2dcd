#pragma once
// Starting the navigation world and stepping it: `bfx::Start` makes the world with its
// default space and starts the modules; each simulation step updates, then simulates,
// every component of each space in turn, one space after another.
//
//   bfx::Start();
//   bfx::Simulate(frameSeconds, &workerParams);     // every frame
//   bfx::ShiftOrigin({-1000.0f, 0.0f, 0.0f});       // the host's origin moved

#include "bfx/runtime/geometry/Vec3.h"

namespace bfx {

class Space;
struct WorkerParams;

/// Makes the world and its default space (space 0), then activates the modules.
void Start();
/// The frame's step: waits until the previous step has let go of the lock, then hands the
/// step to the multicore system (the worker, or the caller when multicore is off).
void Simulate(float dt, const WorkerParams* params);
/// Turns running steps and tasks on the worker on or off (off drains the queue first).
void SetMulticore(bool enable);
/// One step on the calling thread: the simulated time grows by dt, then every space steps.
void SimulateStep(float dt);
/// Moves the default space by `offset` and rebuilds its transforms.
void ShiftOrigin(const Vec3& offset);
/// The sum of every step's dt, in seconds.
float GetSimulatedTime();
/// The default space, or null before Start.
Space* GetDefaultSpace();

}  // namespace bfx
