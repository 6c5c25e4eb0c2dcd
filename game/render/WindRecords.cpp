/*
 * Provides the shared service slot, with a LeastWindRecords as its default.
 */
#include "game/render/WindRecords.h"

namespace zyn {

ServiceSlot<WindRecords>& WindRecordsSlot() {
  static LeastWindRecords least;
  static ServiceSlot<WindRecords> slot(least);
  return slot;
}

}  // namespace zyn
