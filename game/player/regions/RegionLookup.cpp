// Which region an instance stands in, whether a key names a region, and the flag word the
// region data gives a region.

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

uint32_t RegionManager::GetRegionId(uint32_t key) const {
  for (uint32_t i = 0; i < count_; ++i)
    if (records_[i].key == key) return key;
  return 0;
}

}  // namespace zyn
