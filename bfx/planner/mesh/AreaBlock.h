#pragma once
// Walking the areas of a checked mesh chunk in storage order.
//
//   for (bfx::Area* area = bfx::FirstArea(chunk); area != bfx::AreaBlockEnd(chunk); area = bfx::NextArea(area))

#include <cstdint>

#include "bfx/planner/mesh/MeshLayout.h"

namespace bfx {

inline Area* FirstArea(MeshChunk* chunk) { return reinterpret_cast<Area*>(chunk + 1); }
inline Area* AreaBlockEnd(MeshChunk* chunk) {
  return reinterpret_cast<Area*>(reinterpret_cast<uint8_t*>(chunk + 1) + chunk->areaBytes);
}
inline Area* NextArea(Area* area) { return reinterpret_cast<Area*>(reinterpret_cast<uint8_t*>(area) + area->RecordBytes()); }
/// The area tree, which follows the area block.
inline uint8_t* AreaTreeStart(MeshChunk* chunk) { return reinterpret_cast<uint8_t*>(AreaBlockEnd(chunk)); }

}  // namespace bfx
