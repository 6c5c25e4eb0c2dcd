/*
 * Holds the one shared slot through which target component reads are fetched or replaced.
 */
#include "game/components/sensible/TargetComponentReads.h"

namespace zyn {

ServiceSlot<TargetComponentReads>& TargetComponentReadsSlot() {
  static LeastTargetComponentReads least;
  static ServiceSlot<TargetComponentReads> slot(least);
  return slot;
}

}  // namespace zyn
