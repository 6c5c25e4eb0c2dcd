/*
 * Derives an area's axes from its first edge and its normal, and tests one bit of its search word.
 */
#include "bfx/mover/motion/AreaFrame.h"

#include "bfx/planner/mesh/MeshLayout.h"

namespace bfx {

Matrix4 AreaFrame(const Area& area) {
  const Vec3 forward = Vec3Normalize(area.Edges()[1].vertex - area.Edges()[0].vertex);
  const Vec3 normal = area.GetNormal();
  return MatrixFromAxes(forward, Cross(normal, forward), normal, {0.0f, 0.0f, 0.0f});
}

bool HasTiltMark(const Area& area) { return (area.searchWord & kAreaPropertyBit) != 0; }

}  // namespace bfx
