/*
 * Wraps Vector3::GetNormalized so that its result can stand inside an expression.
 */
#include "engine/collision/geometry/VectorOps.h"

namespace zyn::vec {

Vector3 FastNormalized(const Vector3& v) {
  Vector3 out;
  v.GetNormalized(&out);
  return out;
}

}  // namespace zyn::vec
