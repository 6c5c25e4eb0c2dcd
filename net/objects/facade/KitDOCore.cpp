/*
 * Starts the station manager only after all four members are constructed.
 */
#include "net/objects/facade/KitDOCore.h"

namespace Corvane {

KitDOCore::KitDOCore(Scheduler& scheduler) : protocols_(scheduler), joins_(protocols_), environment_(protocols_) {
  protocols_.GetStationManager().Initialize();
}

}  // namespace Corvane
