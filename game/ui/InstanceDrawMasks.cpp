#include "game/ui/InstanceDrawMasks.h"

namespace zyn {

ServiceSlot<InstanceDrawMasks>& InstanceDrawMasksSlot() {
  static LeastInstanceDrawMasks least;
  static ServiceSlot<InstanceDrawMasks> slot(least);
  return slot;
}

}  // namespace zyn
