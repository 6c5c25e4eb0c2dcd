/*
 * Hands out one process-wide tuning slot that starts with the least record.
 */
#include "game/actiongraph/GlobalTuning.h"

namespace zyn {

ServiceSlot<GlobalTuning>& GlobalTuningSlot() {
  static LeastGlobalTuning least;
  static ServiceSlot<GlobalTuning> slot(least);
  return slot;
}

}  // namespace zyn
