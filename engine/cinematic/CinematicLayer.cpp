/*
 * Holds the layer slot in function-local statics, so the fallback layer exists before the slot
 * built over it.
 */
#include "engine/cinematic/CinematicLayer.h"

#include "engine/cinematic/LeastCinematicLayer.h"

namespace zyn {

ServiceSlot<CinematicLayer>& CinematicLayerSlot() {
  static LeastCinematicLayer least;
  static ServiceSlot<CinematicLayer> slot(least);
  return slot;
}

CinematicLayer& GetCinematicLayer() { return CinematicLayerSlot().Get(); }

}  // namespace zyn
