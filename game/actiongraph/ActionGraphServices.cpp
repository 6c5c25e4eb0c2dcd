/*
 * Serves graph data straight from the design data blocks and hands out the one services slot that
 * callers share.
 */
#include "game/actiongraph/ActionGraphServices.h"

#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/resource/DTPDataSection.h"

namespace zyn {

GraphDataRef FindDesignGraphData(uint32_t resourceId) {
  uint32_t size = 0;
  const auto* data = static_cast<const uint8_t*>(FindDTPData(resourceId, &size));
  if (data == nullptr) return {};
  // The extent is half-open, ending one past the block's last byte.
  return {reinterpret_cast<const ActionGraphDataHeader*>(data), {data, data + size}};
}

GraphDataRef LeastActionGraphServices::FindGraphData(uint32_t resourceId) { return FindDesignGraphData(resourceId); }

void LeastActionGraphServices::DestroyInstancePermanently(Instance& instance) { QueueInstanceRemoval(instance); }

ServiceSlot<ActionGraphServices>& ActionGraphServicesSlot() {
  // Declared before the slot that refers to it, so it is also destroyed after it.
  static LeastActionGraphServices least;
  static ServiceSlot<ActionGraphServices> slot(least);
  return slot;
}

}  // namespace zyn
