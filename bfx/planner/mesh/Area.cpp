/*
 * Gets an area's unit normal from three of its stored vertices.
 */
#include "bfx/planner/mesh/MeshLayout.h"

namespace bfx {

Vec3 Area::GetNormal() const {
  const Vec3& origin = Edges()[0].vertex;
  return Vec3Normalize(Cross(Edges()[1].vertex - origin, Edges()[PlaneVertex()].vertex - origin));
}

}  // namespace bfx
