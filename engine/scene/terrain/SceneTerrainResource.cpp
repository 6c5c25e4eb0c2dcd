/*
 * Looks up a terrain resource by id and returns it only once its table and shared placements prove
 * to lie inside the loaded bytes.
 */
#include "engine/scene/terrain/SceneTerrainResource.h"

#include "engine/resource/DTPDataSection.h"

namespace zyn {

namespace {

// Compares against the room left rather than adding, so a large length cannot wrap: at offset 90
// of 100 bytes, 16 bytes fail against 10.
bool Within(const void* begin, uint32_t size, const void* at, uint64_t bytes) {
  const auto first = reinterpret_cast<uintptr_t>(begin), where = reinterpret_cast<uintptr_t>(at);
  return where >= first && where - first <= size && bytes <= size - (where - first);
}

}  // namespace

const SceneTerrainResource* FindTerrainResource(uint32_t id) {
  uint32_t size = 0;
  const void* data = FindDTPData(id, &size);
  if (data == nullptr || size < sizeof(SceneTerrainResource)) return nullptr;
  const auto* resource = static_cast<const SceneTerrainResource*>(data);
  const SceneTerrainPartTable* parts = resource->parts.Get();
  if (parts == nullptr || !Within(data, size, parts, sizeof *parts)) return nullptr;
  // A count of zero leaves the pointer unchecked, so it must not be followed then. The 64-bit
  // product keeps a huge count from wrapping to a small size.
  if (parts->sharedPlacementCount != 0 &&
      !Within(data, size, parts->sharedPlacements.Get(), uint64_t{parts->sharedPlacementCount} * sizeof(SceneCellPlacement))) {
    return nullptr;
  }
  return resource;
}

}  // namespace zyn
