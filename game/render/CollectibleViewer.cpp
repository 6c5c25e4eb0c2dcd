/*
 * Defines the collectible viewer's slot, built on the first call with the dynamic light rig as its
 * default.
 */
#include "game/render/CollectibleViewer.h"

#include "game/render/screen/DynamicLightRig.h"

namespace zyn {

ServiceSlot<CollectibleViewer>& CollectibleViewerSlot() {
  static ServiceSlot<CollectibleViewer> slot(DynamicLightRig::Get(), ServiceDefault::kReal);
  return slot;
}

CollectibleViewer& GetCollectibleViewer() { return CollectibleViewerSlot().Get(); }

}  // namespace zyn
