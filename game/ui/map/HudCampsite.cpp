/*
 * Builds the campsite slot on first use, starting with the screen that does nothing.
 */
#include "game/ui/map/HudCampsite.h"

namespace zyn {

ServiceSlot<HudCampsite>& HudCampsiteSlot() {
  static LeastHudCampsite least;
  static ServiceSlot<HudCampsite> slot(least);
  return slot;
}

HudCampsite& GetHudCampsite() { return HudCampsiteSlot().Get(); }

}  // namespace zyn
