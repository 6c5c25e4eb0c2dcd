/*
 * Binds the draw mask service to the menus' implementation on the first call.
 */
#include "game/ui/InstanceDrawMasks.h"

#include "game/ui/MeshPartMasks.h"

namespace zyn {

ServiceSlot<InstanceDrawMasks>& InstanceDrawMasksSlot() {
  static ServiceSlot<InstanceDrawMasks> slot(GetMenuInstanceDrawMasks(), ServiceDefault::kReal);
  return slot;
}

}  // namespace zyn
