#pragma once
// Finds the areas of a tile that may touch a sphere by walking the tile's area tree with
// an explicit stack. The point is given in space coordinates and taken into the chunk's own
// frame, which the tree keeps. Results are candidates: their areas are not tested.
//
//   bfx::AreaTreeSphereQuery query(tile, point, radius);
//   while (bfx::Area* area = query.Next()) ...

#include <cstdint>

#include "bfx/runtime/boxtree/AreaTreeLayout.h"
#include "bfx/runtime/geometry/Vec3.h"

namespace bfx {

class NavTile;
struct Area;

class AreaTreeSphereQuery {
 public:
  AreaTreeSphereQuery(const NavTile& tile, const Vec3& point, float radius);

  /// The next candidate area, or null once the walk is done.
  Area* Next();

 private:
  uint8_t* chunk_;
  Vec3 point_;
  float radius_;
  const uint8_t* stack_[kAreaTreeStackEntries];
  int32_t top_ = 0;
};

}  // namespace bfx
