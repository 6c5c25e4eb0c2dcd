/*
 * Keeps the single vision-mode slot, built on first use around VisionModeImpl::Get(), and forwards
 * lookups to it.
 */
#include "game/render/vision/VisionMode.h"

#include "game/render/vision/VisionModeImpl.h"

namespace zyn {

ServiceSlot<VisionMode>& VisionModeSlot() {
  static ServiceSlot<VisionMode> slot(VisionModeImpl::Get(), ServiceDefault::kReal);
  return slot;
}

VisionMode& GetVisionMode() { return VisionModeSlot().Get(); }

}  // namespace zyn
