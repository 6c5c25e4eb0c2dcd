/*
 * Moves a flattened polytope in place while keeping each plane's bounds true to the verts. The
 * header's counts locate the arrays, so they must be set before the other methods run. Translate
 * only shifts the bounds, while Transform changes the axes too and has to measure the verts again.
 */
#include <cfloat>

#include "engine/core/math/Matrix.h"
#include "engine/scene/culling/Polytope.h"

namespace zyn {

namespace {

float AlongAxis(const Vector4& a, const Vector4& b) { return a.x * b.x + (a.y * b.y + a.z * b.z); }

// w passes through unchanged; the extent on a moved axis is read from the bounds.
Vector4 RotatedAxis(const Vector4& v, const Matrix& m) {
  const Vector3 t = TransformVector(Vector3{v.x, v.y, v.z, 0.0f}, m);
  return {t.x, t.y, t.z, v.w};
}

}  // namespace

void PolytopeBlock::SetDefaultCounts() {
  vertCount = kViewVerts;
  planeCount = kViewPlanes;
  edgeCount = kViewEdges;
  boundsOffset = kViewVerts + kViewPlanes + kViewEdges;
}

void PolytopeBlock::UpdateBounds() {
  const Vector4* verts = Verts();
  const Vector4* planes = Planes();
  PolytopeBounds* bounds = Bounds();
  for (uint32_t p = 0; p < planeCount; ++p) {
    // Without verts the pair stays inverted, {FLT_MAX, -FLT_MAX}.
    float lo = FLT_MAX, hi = -FLT_MAX;
    for (uint32_t v = 0; v < vertCount; ++v) {
      const float along = AlongAxis(planes[p], verts[v]);
      lo = along < lo ? along : lo;
      hi = along > hi ? along : hi;
    }
    bounds[p] = {lo, hi};
  }
}

void PolytopeBlock::ShiftBounds(const Vector4& offset) {
  const Vector4* planes = Planes();
  PolytopeBounds* bounds = Bounds();
  for (uint32_t p = 0; p < planeCount; ++p) {
    // Moving the verts by (3, 0, 0) turns {2, 5} on the axis (1, 0, 0) into {5, 8}, with no pass
    // over the verts.
    const float along = AlongAxis(planes[p], offset);
    bounds[p] = {bounds[p].min + along, bounds[p].max + along};
  }
}

void PolytopeBlock::Translate(const Vector4& offset) {
  Vector4* verts = Verts();
  for (uint32_t v = 0; v < vertCount; ++v) verts[v] = {verts[v].x + offset.x, verts[v].y + offset.y, verts[v].z + offset.z, verts[v].w};
  ShiftBounds(offset);
}

void PolytopeBlock::Transform(const Matrix& matrix) {
  Vector4* verts = Verts();
  for (uint32_t v = 0; v < vertCount; ++v) {
    const Vector3 t = TransformPoint(Vector3{verts[v].x, verts[v].y, verts[v].z, 0.0f}, matrix);
    verts[v] = {t.x, t.y, t.z, verts[v].w};
  }
  Vector4* planes = Planes();
  for (uint32_t p = 0; p < planeCount; ++p) planes[p] = RotatedAxis(planes[p], matrix);
  Vector4* edges = Edges();
  for (uint32_t e = 0; e < edgeCount; ++e) edges[e] = RotatedAxis(edges[e], matrix);
  // Comes last because it needs both the moved verts and the turned axes.
  UpdateBounds();
}

}  // namespace zyn
