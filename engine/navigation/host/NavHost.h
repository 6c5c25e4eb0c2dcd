#pragma once
// The game's host of the navigation middleware: it makes the middleware once at start-up
// over a block of the game heap, starts it as the last step of the game's start-up, and
// each in-game frame answers the middleware's pending ray probes against the game's
// collision world before stepping it. There is no shutdown: the middleware lives until
// the process ends.
//
//   zyn::NavHost::Create(&RegisterNavigationModules);   // after the physics client exists
//   zyn::NavHost::FinishStartup();                       // the game's start-up is done
//   each in-game frame: zyn::NavHost::Step(frameScale * (1.0f / 30.0f));

#include <cstddef>
#include <cstdint>

#include "bfx/runtime/tasks/SystemMCore.h"

namespace bfx {
class Renderer;
}

namespace zyn::NavHost {

/// Registers the middleware's modules before it starts.
using ModuleRegistration = void (*)();

/// The middleware's memory block, taken from the game heap.
inline constexpr size_t kMiddlewareBlockSize = 0x200000;
/// The middleware's length unit in world units.
inline constexpr float kWorldScale = 200.0f;
/// The up-axis code of +Z.
inline constexpr int32_t kUpAxisZ = 2;
/// Pending probes are taken and answered this many at a time.
inline constexpr int32_t kProbeBatchSize = 16;
/// The planner layer the planner's debug display shows.
inline constexpr uint32_t kPlannerDebugLayer = 0;

/// Makes the middleware (once a process: a context that exists already is kept), with
/// deferred probes and multicore on, and runs `registerModules` (null: the planner only).
/// A game heap that cannot give the block ends the program with a report.
void Create(ModuleRegistration registerModules);
/// Starts the middleware's world (once: a started world is kept) and points the planner's
/// debug display at its layer.
void FinishStartup();
/// The in-game frame's step: answers the pending ray probes, then steps the middleware by dt.
void Step(float dt);
/// Answers every pending ray probe through the host's collider, in batches.
void ServiceRayProbes();
/// The settings every step is handed with.
const bfx::WorkerParams& StepSettings();
/// The debug renderer made at creation (null before).
bfx::Renderer* GetRenderer();

}  // namespace zyn::NavHost
