/*
 * Creates the front-end service slot on first use, after the least answers it starts with.
 */
#include "game/ui/menus/UiFrontEndServices.h"

namespace zyn {

ServiceSlot<UiFrontEndServices>& UiFrontEndServicesSlot() {
  static LeastUiFrontEndServices least;
  static ServiceSlot<UiFrontEndServices> slot(least);
  return slot;
}

UiFrontEndServices& GetUiFrontEndServices() { return UiFrontEndServicesSlot().Get(); }

}  // namespace zyn
