#include "game/player/views/PlayerLookSources.h"
#include "game/player/views/PlayerViewRender.h"

namespace zyn {

ServiceSlot<PlayerViewRender>& PlayerViewRenderSlot() {
  static LeastPlayerViewRender least;
  static ServiceSlot<PlayerViewRender> slot(least);
  return slot;
}

ServiceSlot<PlayerLookSources>& PlayerLookSourcesSlot() {
  static LeastPlayerLookSources least;
  static ServiceSlot<PlayerLookSources> slot(least);
  return slot;
}

}  // namespace zyn
