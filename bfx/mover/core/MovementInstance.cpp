/*
 * Puts one movement module into the system's registry and finds it again by its slot. The module's
 * start sets its counters back to zero, and each space it is asked to equip gets a component that
 * points back to the module.
 */
#include "bfx/mover/core/MovementInstance.h"

#include "bfx/mover/core/MoverSpaceComponent.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/system/MiddlewareLock.h"
#include "bfx/runtime/system/Space.h"
#include "bfx/runtime/system/SystemContext.h"

namespace bfx {

MovementInstance::MovementInstance() : spaceComponents(kCategoryMover) {}

void MovementInstance::Start() {
  nextMoverId = 0;
  nextProbeId = 0;
  liveMovers = 0;
}

void MovementInstance::CreateSpaceComponent(Space& space) {
  space.SetComponent(kMovementSlot, new (kCategoryMover) MoverSpaceComponent(&space, this));
}

void RegisterMovementModule() {
  const MiddlewareLock lock;
  auto* instance = new (kCategoryMover) MovementInstance();
  g_system->modules->Register(kMovementSlot, instance);
  // A slot already taken keeps its module; the new one is not the registry's.
  if (g_system->modules->GetInstance(kMovementSlot) != instance) delete instance;
}

MovementInstance* GetMovementInstance() {
  // Gives null while the system or its registry does not exist, so it can be asked before either
  // is set up.
  if (g_system == nullptr || g_system->modules == nullptr) return nullptr;
  return static_cast<MovementInstance*>(g_system->modules->GetInstance(kMovementSlot));
}

}  // namespace bfx
