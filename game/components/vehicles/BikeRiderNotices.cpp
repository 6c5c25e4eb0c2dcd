/*
 * Holds one shared notice slot, built on first use with the silent notices.
 */
#include "game/components/vehicles/BikeRiderNotices.h"

namespace zyn {

ServiceSlot<BikeRiderNotices>& BikeRiderNoticesSlot() {
  static LeastBikeRiderNotices least;
  static ServiceSlot<BikeRiderNotices> slot(least);
  return slot;
}

}  // namespace zyn
