/*
 * Sends a menu-state change by name, as a payload of three integers, and drops it silently while
 * there is no event manager.
 */
#include "game/ui/MenuStateChange.h"

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"

namespace zyn {

void BroadcastMenuStateChange(int32_t phase, int32_t first, int32_t second) {
  EventManager* events = GetEventManager();
  if (events == nullptr) return;
  const MenuStateChange change = {phase, first, second};
  events->BroadcastByName("evMenuStateChanged", nullptr, sizeof change, &change, 0);
}

}  // namespace zyn
