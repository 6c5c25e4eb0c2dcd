/*
 * Creates the marker service's slot on first use, starting with the do-nothing implementation.
 */
#include "game/ui/hud/HudPlayerMarkers.h"

namespace zyn {

ServiceSlot<HudPlayerMarkers>& HudPlayerMarkersSlot() {
  static LeastHudPlayerMarkers least;
  static ServiceSlot<HudPlayerMarkers> slot(least);
  return slot;
}

}  // namespace zyn
