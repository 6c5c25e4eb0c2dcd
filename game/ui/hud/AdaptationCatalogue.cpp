/*
 * Holds the process-wide catalogue slot, which starts with a catalogue that finds nothing.
 */
#include "game/ui/hud/AdaptationCatalogue.h"

namespace zyn {

ServiceSlot<AdaptationCatalogue>& AdaptationCatalogueSlot() {
  static LeastAdaptationCatalogue least;
  static ServiceSlot<AdaptationCatalogue> slot(least);
  return slot;
}

}  // namespace zyn
