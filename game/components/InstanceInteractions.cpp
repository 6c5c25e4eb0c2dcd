#include "game/components/InstanceInteractions.h"

namespace zyn {

ServiceSlot<InstanceInteractions>& InstanceInteractionsSlot() {
  static LeastInstanceInteractions least;
  static ServiceSlot<InstanceInteractions> slot(least);
  return slot;
}

}  // namespace zyn
