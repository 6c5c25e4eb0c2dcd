/*
 * Creates the navigator's system-wide instance and the component it gives a space, and looks both
 * up again. They share one slot number, the instance in the module registry and the component in
 * the space, and the casts in the lookups rely on that slot holding these types.
 */
#include "bfx/navigator/components/NavigatorInstance.h"

#include "bfx/navigator/components/NavigatorSpaceComponent.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/system/MiddlewareLock.h"
#include "bfx/runtime/system/Space.h"
#include "bfx/runtime/system/SystemContext.h"

namespace bfx {

NavigatorInstance::NavigatorInstance()
    : spaceComponents(kCategoryNavigator), debugOptions(new (kCategoryNavigator) NavigatorDebugOptions()) {
  ClearCounters();
}

NavigatorInstance::~NavigatorInstance() { delete debugOptions; }

// Start runs this too, so the serials begin at 0 again and the live count is zeroed, not
// recounted.
void NavigatorInstance::ClearCounters() {
  repulsorSerial = 0;
  reservationSerial = 0;
  liveRepulsors = 0;
  repulsionSwitch = 0;
}

void NavigatorInstance::Start() { ClearCounters(); }

void NavigatorInstance::CreateSpaceComponent(Space& space) {
  auto* component = new (kCategoryNavigator) NavigatorSpaceComponent(&space, this);
  space.SetComponent(kNavigatorSlot, component);
}

void RegisterNavigator() {
  // Held to the end of the function, so registering and then looking at the slot happen under one
  // lock.
  const MiddlewareLock lock;
  auto* instance = new (kCategoryNavigator) NavigatorInstance();
  g_system->modules->Register(kNavigatorSlot, instance);
  // A slot already taken keeps its module; the new one is not the registry's.
  if (g_system->modules->GetInstance(kNavigatorSlot) != instance) delete instance;
}

NavigatorInstance* GetNavigatorInstance() {
  if (g_system == nullptr || g_system->modules == nullptr) return nullptr;
  return static_cast<NavigatorInstance*>(g_system->modules->GetInstance(kNavigatorSlot));
}

NavigatorSpaceComponent* GetNavigatorComponent(Space* space) {
  return space != nullptr ? static_cast<NavigatorSpaceComponent*>(space->GetComponent(kNavigatorSlot)) : nullptr;
}

}  // namespace bfx
