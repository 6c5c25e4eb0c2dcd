/*
 * Spreads one scalar over all four lanes, w included; the squared form does without the square
 * root.
 */
#include "engine/collision/geometry/Aabb.h"

#include <cmath>

namespace zyn {

Vector3 LengthSplat(const Vector3& v) {
  const float length = std::sqrt(v.LengthSquared());
  return {length, length, length, length};
}

Vector3 LengthSquaredSplat(const Vector3& v) {
  const float squared = v.LengthSquared();
  return {squared, squared, squared, squared};
}

}  // namespace zyn
