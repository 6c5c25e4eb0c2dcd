/*
 * Box queries and transforms built on per-axis minima and maxima. Bounds start from the empty box
 * and grow, so zero boxes give the empty box back.
 */
#include "bfx/runtime/geometry/Box.h"

#include <cmath>

namespace bfx {

bool BoxContains(const Box& box, const Vec3& p) {
  return box.min.x <= p.x && p.x <= box.max.x && box.min.y <= p.y && p.y <= box.max.y && box.min.z <= p.z &&
         p.z <= box.max.z;
}

Box BoxUnion(const Box& a, const Box& b) { return {Vec3Min(a.min, b.min), Vec3Max(a.max, b.max)}; }

Box BoxOfBoxes(const Box* boxes, int32_t count) {
  Box result = kEmptyBox;
  for (int32_t i = 0; i < count; ++i) result = BoxUnion(result, boxes[i]);
  return result;
}

int32_t BoxLongestAxis(const Box& box) {
  const Vec3 extent = box.max - box.min;
  // Ties go to the later axis: extents 5, 5, 1 give 1, and a cube gives 2.
  if (extent.x > extent.y && extent.x > extent.z) return 0;
  return extent.y > extent.z ? 1 : 2;
}

float PointBoxDistanceSq(const Box& box, const Vec3& p) {
  // A point inside the box is its own clamp, so the distance is 0.
  const Vec3 d = p - ClampVector(p, box.min, box.max);
  return Dot(d, d);
}

float PointBoxDistance(const Box& box, const Vec3& p) { return std::sqrt(PointBoxDistanceSq(box, p)); }

Box TransformBox(const Box& box, const Matrix4& matrix) {
  Box result = kEmptyBox;
  for (int corner = 0; corner < 8; ++corner) {
    // Bits 0, 1 and 2 of the corner pick max over min for x, y and z: corner 5 (binary 101) is max
    // x, min y, max z.
    const Vec3 p{(corner & 1) ? box.max.x : box.min.x, (corner & 2) ? box.max.y : box.min.y,
                 (corner & 4) ? box.max.z : box.min.z};
    const Vec3 placed = TransformPoint(p, matrix);
    result = {Vec3Min(result.min, placed), Vec3Max(result.max, placed)};
  }
  return result;
}

void OrientedBoxPlanes(const Box& box, const Matrix4& matrix, Plane planes[kBoxPlaneCount]) {
  const Vec3 placedMin = TransformPoint(box.min, matrix);
  const Vec3 placedMax = TransformPoint(box.max, matrix);
  for (int row = 0; row < 3; ++row) {
    const Vec3 axis{matrix.m[row][0], matrix.m[row][1], matrix.m[row][2]};
    const Vec3 opposite = axis * -1.0f;
    // Inside means Dot(normal, p) >= w. For an unmoved box from 0 to 2, row 0 gives x >= 0 here
    // and -x >= -2 below, which is x <= 2.
    planes[2 * row] = {axis, Dot(axis, placedMin)};
    planes[2 * row + 1] = {opposite, Dot(opposite, placedMax)};
  }
}

float BoxHalfDiagonal(const Box& box) { return Vec3Length(box.max - box.min) * 0.5f; }

}  // namespace bfx
