/*
 * Holds the camera service slot, which starts with the no-camera default.
 */
#include "engine/anim/nodes/bones/AnimCameraView.h"

namespace zyn {

ServiceSlot<AnimCameraView>& AnimCameraViewSlot() {
  static NoAnimCameraView none;
  static ServiceSlot<AnimCameraView> slot(none);
  return slot;
}

}  // namespace zyn
