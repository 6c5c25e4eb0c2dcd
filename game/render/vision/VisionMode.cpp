#include "game/render/vision/VisionMode.h"

#include "game/render/vision/LeastVisionMode.h"

namespace zyn {

ServiceSlot<VisionMode>& VisionModeSlot() {
  static LeastVisionMode least;
  static ServiceSlot<VisionMode> slot(least);
  return slot;
}

VisionMode& GetVisionMode() { return VisionModeSlot().Get(); }

}  // namespace zyn
