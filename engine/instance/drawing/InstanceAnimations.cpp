/*
 * Gives callers one slot, first filled with animations that do nothing.
 */
#include "engine/instance/drawing/InstanceAnimations.h"

namespace zyn {

ServiceSlot<InstanceAnimations>& InstanceAnimationsSlot() {
  static LeastInstanceAnimations least;
  static ServiceSlot<InstanceAnimations> slot(least);
  return slot;
}

}  // namespace zyn
