/*
 * Builds axis-aligned boxes as matrices, with the min/max form reduced to a centre and half
 * extents first.
 */
#include "engine/core/math/AxisBox.h"

#include <algorithm>

namespace zyn {

Matrix* MakeAxisBox(Matrix* box, const Vector3& centre, const Vector3& halfExtents) {
  // The floor also catches negative extents, as when min exceeds max: min 2 and max 0 give -1,
  // raised to the minimum, while the centre stays at 1.
  const float hx = std::max(halfExtents.x, kAxisBoxMinHalfExtent);
  const float hy = std::max(halfExtents.y, kAxisBoxMinHalfExtent);
  const float hz = std::max(halfExtents.z, kAxisBoxMinHalfExtent);
  box->SetRows({hx, 0, 0, 0}, {0, hy, 0, 0}, {0, 0, hz, 0}, {centre.x, centre.y, centre.z, centre.w});
  return box;
}

Matrix* MakeAxisBoxFromMinMax(Matrix* box, const Vector3& min, const Vector3& max) {
  const Vector3 half = {(max.x - min.x) * 0.5f, (max.y - min.y) * 0.5f, (max.z - min.z) * 0.5f,
                        (max.w - min.w) * 0.5f};
  const Vector3 centre = {(max.x + min.x) * 0.5f, (max.y + min.y) * 0.5f, (max.z + min.z) * 0.5f,
                          (max.w + min.w) * 0.5f};
  return MakeAxisBox(box, centre, half);
}

}  // namespace zyn
