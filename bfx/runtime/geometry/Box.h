#pragma once
// Axis-aligned boxes: min then max; the empty box runs from FLT_MAX to -FLT_MAX, so a
// union with it is the other box.
//
//   bfx::Box box = bfx::kEmptyBox;
//   box = bfx::BoxUnion(box, other);

#include <cstdint>

#include "bfx/runtime/geometry/Scalars.h"
#include "bfx/runtime/geometry/Segments.h"
#include "bfx/runtime/geometry/Transform.h"
#include "bfx/runtime/geometry/Vec3.h"

namespace bfx {

struct Box {
  Vec3 min;
  Vec3 max;
};

inline constexpr Box kEmptyBox{{kMaxFloat, kMaxFloat, kMaxFloat}, {-kMaxFloat, -kMaxFloat, -kMaxFloat}};

/// min <= p <= max on every axis.
bool BoxContains(const Box& box, const Vec3& p);
Box BoxUnion(const Box& a, const Box& b);
/// The union of `count` boxes, from the empty box.
Box BoxOfBoxes(const Box* boxes, int32_t count);
/// 0 when the x extent exceeds both others, else 1 when y exceeds z, else 2.
int32_t BoxLongestAxis(const Box& box);
/// Squared distance from p to p clamped into the box.
float PointBoxDistanceSq(const Box& box, const Vec3& p);
float PointBoxDistance(const Box& box, const Vec3& p);
/// The box of the eight corners placed by `matrix`.
Box TransformBox(const Box& box, const Matrix4& matrix);
/// Planes of a box placed by `matrix`: each matrix row through the placed min corner, then its
/// negation through the placed max corner (rows 0, 1, 2 in turn), so the inside of all six is
/// the placed box.
inline constexpr int32_t kBoxPlaneCount = 6;
void OrientedBoxPlanes(const Box& box, const Matrix4& matrix, Plane planes[kBoxPlaneCount]);
/// Half the diagonal of the box.
float BoxHalfDiagonal(const Box& box);

}  // namespace bfx
