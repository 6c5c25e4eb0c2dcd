/*
 * Builds the world and advances it. A frame enters through Simulate, which passes it to the
 * multicore system; SimulateStep does a step's work under the lock, adding dt to the shared
 * simulated time and stepping the spaces in creation order. The context must exist first, and
 * stepping or shifting also needs Start to have run.
 */
#include "bfx/runtime/system/Simulation.h"

#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/system/MiddlewareLock.h"
#include "bfx/runtime/system/ModuleRegistry.h"
#include "bfx/runtime/system/Space.h"
#include "bfx/runtime/system/SystemContext.h"
#include "bfx/runtime/system/World.h"
#include "bfx/runtime/tasks/SystemMCore.h"
#include "bfx/runtime/timers/TimerManager.h"
#include "bfx/runtime/timers/TimerRegistration.h"

namespace bfx {

void Start() {
  const MiddlewareLock lock;
  World* world = new (kCategorySystem) World();
  g_system->world = world;
  // The world is already reachable through g_system while the components are made, but its
  // defaultSpace is still null.
  world->defaultSpace = world->CreateSpace(*g_system->modules);
  world->defaultSpaceHandle = ResourceHandle::To(world->defaultSpace);
  // Comes last, so each module's Start finds the default space in place.
  g_system->modules->Activate();
}

void Simulate(float dt, const WorkerParams* params) {
  PassThroughLock();
  g_system->multicore->Simulate(dt, params);
}

void SetMulticore(bool enable) {
  const MiddlewareLock lock;
  g_system->multicore->SetMulticore(enable);
}

void SimulateStep(float dt) {
  const MiddlewareLock lock;
  const ScopedTimer timer(g_simulateTimer);
  g_system->simulatedTime += dt;
  for (Space* space : g_system->world->spaces) space->Step(dt);
}

void ShiftOrigin(const Vec3& offset) {
  const MiddlewareLock lock;
  g_system->world->defaultSpace->Shift(offset);
}

float GetSimulatedTime() { return g_system->simulatedTime; }

Space* GetDefaultSpace() {
  const MiddlewareLock lock;
  return g_system != nullptr && g_system->world != nullptr ? g_system->world->defaultSpace : nullptr;
}

}  // namespace bfx
