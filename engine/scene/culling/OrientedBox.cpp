/*
 * Fills a matrix with the box's rows and reinterprets it, which requires Matrix and OrientedBox to
 * match in size.
 */
#include "engine/scene/culling/OrientedBox.h"

#include <bit>

#include "engine/core/math/AxisBox.h"

namespace zyn {

void OrientedBox::SetFromAabb(OrientedBox* out, const Vector4& centre, const Vector4& halfExtents) {
  Matrix rows;
  MakeAxisBox(&rows, std::bit_cast<Vector3>(centre), std::bit_cast<Vector3>(halfExtents));
  *out = std::bit_cast<OrientedBox>(rows);
}

}  // namespace zyn
