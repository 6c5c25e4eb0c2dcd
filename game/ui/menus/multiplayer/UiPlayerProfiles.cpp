/*
 * Creates the slot on first use, building the fallback service before the slot that is given it.
 */
#include "game/ui/menus/multiplayer/UiPlayerProfiles.h"

namespace zyn {

ServiceSlot<UiPlayerProfiles>& UiPlayerProfilesSlot() {
  static LeastUiPlayerProfiles least;
  static ServiceSlot<UiPlayerProfiles> slot(least);
  return slot;
}

UiPlayerProfiles& GetUiPlayerProfiles() { return UiPlayerProfilesSlot().Get(); }

}  // namespace zyn
