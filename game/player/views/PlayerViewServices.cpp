/*
 * Holds the slots through which the views reach the render, the look sources and the fade
 * services. Each is a function-local static built on the first call, its default declared before
 * the slot that takes it.
 */
#include "game/player/combat/PlayerCombatLookSources.h"
#include "game/player/views/PlayerFading.h"
#include "game/player/views/PlayerLookSources.h"
#include "game/player/views/PlayerViewRender.h"

namespace zyn {

ServiceSlot<PlayerViewRender>& PlayerViewRenderSlot() {
  static LeastPlayerViewRender least;
  static ServiceSlot<PlayerViewRender> slot(least);
  return slot;
}

ServiceSlot<PlayerLookSources>& PlayerLookSourcesSlot() {
  static PlayerCombatLookSources own;
  static ServiceSlot<PlayerLookSources> slot(own, ServiceDefault::kReal);
  return slot;
}

ServiceSlot<PlayerFadeServices>& PlayerFadeServicesSlot() {
  static LeastPlayerFadeServices least;
  static ServiceSlot<PlayerFadeServices> slot(least);
  return slot;
}

}  // namespace zyn
