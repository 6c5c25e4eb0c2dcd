/*
 * Hands out one shared slot, built on first call around a NoAnimCameraView.
 */
#include "engine/anim/nodes/AnimCameraView.h"

namespace zyn {

ServiceSlot<AnimCameraView>& AnimCameraViewSlot() {
  static NoAnimCameraView none;
  static ServiceSlot<AnimCameraView> slot(none);
  return slot;
}

}  // namespace zyn
