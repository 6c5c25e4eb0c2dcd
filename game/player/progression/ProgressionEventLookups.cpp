/*
 * Builds the slot on first use, answering from the least lookups by default.
 */
#include "game/player/progression/ProgressionEventLookups.h"

namespace zyn {

ServiceSlot<ProgressionEventLookups>& ProgressionEventLookupsSlot() {
  static LeastProgressionEventLookups least;
  static ServiceSlot<ProgressionEventLookups> slot(least);
  return slot;
}

}  // namespace zyn
