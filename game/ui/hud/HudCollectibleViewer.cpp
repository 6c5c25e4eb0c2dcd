/*
 * Builds the do-nothing viewer first, because the slot is constructed from it.
 */
#include "game/ui/hud/HudCollectibleViewer.h"

namespace zyn {

ServiceSlot<HudCollectibleViewer>& HudCollectibleViewerSlot() {
  static LeastHudCollectibleViewer least;
  static ServiceSlot<HudCollectibleViewer> slot(least);
  return slot;
}

}  // namespace zyn
