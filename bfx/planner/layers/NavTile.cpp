/*
 * Sets up a tile over a placed chunk: the box is copied, while the areas are only pointed to in
 * the chunk.
 */
#include "bfx/planner/layers/NavTile.h"

#include "bfx/planner/mesh/AreaBlock.h"
#include "bfx/runtime/memory/MemoryCategory.h"

namespace bfx {

NavTile::NavTile(Space* owner, PlannerLayer* owningLayer, MeshChunk* placedChunk, int32_t index)
    : space(owner),
      layer(owningLayer),
      chunk(placedChunk),
      tileIndex(index),
      areaBlock(FirstArea(placedChunk)),
      extraAreas(kCategoryPlanner),
      box(placedChunk->box) {}

}  // namespace bfx
