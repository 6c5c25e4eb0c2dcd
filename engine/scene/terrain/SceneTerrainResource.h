#pragma once
// A terrain resource as the design data holds it under its id: a kind word, its part table
// and a byte that must be clear; the part table gives the part count and the shared
// placements (16-byte placement entries) that belong to no single cell.
//
//   if (const zyn::SceneTerrainPartTable* parts = zyn::FindTerrainParts(entry.resourceId)) ...
//
// Little-endian, 32-bit pointer words fixed up by the section loader.

#include <cstdint>

#include "engine/core/Ptr32.h"
#include "engine/scene/cells/CellGroupData.h"

namespace zyn {

struct SceneTerrainPartTable {
  uint32_t partCount;
  uint32_t unused4[4];
  uint32_t sharedPlacementCount;
  Ptr32<SceneCellPlacement> sharedPlacements;
};
static_assert(sizeof(SceneTerrainPartTable) == 28);

struct SceneTerrainResource {
  /// The kind word of a resource whose shared terrain the scene sets up.
  static constexpr uint32_t kSharedTerrainKind = 1;
  uint32_t kind;
  Ptr32<SceneTerrainPartTable> parts;
  uint32_t unused8;
  uint8_t reserved12;  ///< must be 0 for shared terrain
  uint8_t unused13[3];
};
static_assert(sizeof(SceneTerrainResource) == 16);

/// The terrain resource of the id with its part table when both, and the shared placements
/// the table lists, lie within the resource's bytes; else null.
const SceneTerrainResource* FindTerrainResource(uint32_t id);

}  // namespace zyn
