// Which region an instance stands in, and the flag word the region data gives a region.

#include <cstdint>

#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "game/player/regions/RegionManager.h"

namespace zyn {

uint32_t RegionManager::GetInstanceRegion(const Instance& instance) const {
  const StreamComponent* stream = GetStreamComponent(&instance);
  return stream != nullptr ? GetStreamUnitRegionKey(stream->currentUnitId) : 0;
}

uint32_t RegionManager::GetRegionFlag(uint32_t key) {
  const RegionRecord* record = Resolve(key);
  const RegionDataRecord* data = record != nullptr ? DataOf(*record) : nullptr;
  return data != nullptr ? data->flags : 0;
}

}  // namespace zyn
