/*
 * Function-local statics build the fallback host before the slot constructed over it.
 */
#include "engine/cinematic/CinematicHost.h"

namespace zyn {

ServiceSlot<CinematicHost>& CinematicHostSlot() {
  static LeastCinematicHost least;
  static ServiceSlot<CinematicHost> slot(least);
  return slot;
}

}  // namespace zyn
