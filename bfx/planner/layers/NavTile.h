#pragma once
// One placed chunk of a planner mesh: a tile of one layer. Its areas stay where the
// resource holds them; the tile knows its chunk, its slot, its box in space coordinates and
// how to take points into the chunk's own frame, in which its area tree stays.

#include <cstdint>

#include "bfx/runtime/containers/Array.h"
#include "bfx/runtime/geometry/Box.h"
#include "bfx/runtime/geometry/Transform.h"
#include "bfx/runtime/memory/MemoryObject.h"

namespace bfx {

class PlannerLayer;
class Space;
struct Area;
struct BoxTreeNode;
struct MeshChunk;

/// Where a tile's area tree lies and the frame it keeps.
struct AreaTreeRecord {
  const uint8_t* treeStart = nullptr;
  const uint8_t* root = nullptr;
  /// The tree memory is the tile's to free (loaded tiles leave it clear).
  bool owned = false;
  /// From space coordinates into the chunk's own.
  Matrix4 inversePlacement = IdentityMatrix();
};

/// What a tile's areas have been entered in the layer's islands.
enum class TileIslandState : int32_t { kRegistered = 0, kFailed = 1, kBuilding = 2 };

class NavTile : public MemoryObject {
 public:
  NavTile(Space* space, PlannerLayer* layer, MeshChunk* chunk, int32_t tileIndex);
  NavTile(const NavTile&) = delete;
  NavTile& operator=(const NavTile&) = delete;

  Space* space;
  PlannerLayer* layer;
  MeshChunk* chunk;
  int32_t tileIndex;
  Area* areaBlock;
  AreaTreeRecord tree;
  /// Bridge areas added by stitching, in order of addition.
  Array<Area*> extraAreas;
  Box box;
  /// The tile's leaf in the layer's tile box index.
  BoxTreeNode* indexEntry = nullptr;
  TileIslandState islandState = TileIslandState::kBuilding;
};

}  // namespace bfx
