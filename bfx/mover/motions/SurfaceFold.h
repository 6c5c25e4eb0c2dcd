#pragma once
// Carries a vector across an edge between two areas of different slope: its part along the
// edge stays, its part across the edge in the old plane turns into the new plane, and its
// part along the old normal is dropped.
//
//   velocity = bfx::FoldAcrossEdge(velocity, oldArea->GetNormal(), newArea->GetNormal(), axis);

#include "bfx/runtime/geometry/Vec3.h"

namespace bfx {

inline Vec3 FoldAcrossEdge(const Vec3& v, const Vec3& oldNormal, const Vec3& newNormal, const Vec3& edgeAxis) {
  const Vec3 axis = Vec3Normalize(edgeAxis);
  const Vec3 oldAcross = Cross(axis, oldNormal);
  const Vec3 newAcross = Cross(axis, newNormal);
  return axis * Dot(v, axis) + newAcross * Dot(v, oldAcross);
}

}  // namespace bfx
