#include "bfx/planner/mesh/AreaTreeQuery.h"

#include "bfx/planner/layers/NavTile.h"
#include "bfx/planner/mesh/MeshLayout.h"
#include "bfx/runtime/geometry/Transform.h"

namespace bfx {

AreaTreeSphereQuery::AreaTreeSphereQuery(const NavTile& tile, const Vec3& point, float radius)
    : chunk_(reinterpret_cast<uint8_t*>(tile.chunk)),
      point_(TransformPoint(point, tile.tree.inversePlacement)),
      radius_(radius) {
  if (tile.tree.root != nullptr) stack_[top_++] = tile.tree.root;
}

Area* AreaTreeSphereQuery::Next() {
  // Trees deeper than the stack holds are refused when their chunk loads, so pushes fit.
  while (top_ > 0) {
    const uint8_t* node = stack_[--top_];
    const uint32_t word = ReadAreaTreeWord(node);
    if (IsAreaTreeLeaf(word)) return reinterpret_cast<Area*>(chunk_ + AreaTreeLeafOffset(word));
    const auto* split = reinterpret_cast<const AreaTreeSplitNode*>(node);
    const float at = ComponentOnAxis(point_, static_cast<int>(AreaTreeSplitAxis(word)));
    // The far child is pushed first so that the near one is walked first.
    if (at + radius_ > split->farMin) stack_[top_++] = node + AreaTreeFarOffset(word);
    if (at - radius_ < split->nearMax) stack_[top_++] = node + sizeof(AreaTreeSplitNode);
  }
  return nullptr;
}

}  // namespace bfx
