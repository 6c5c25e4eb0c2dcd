// A view volume's screen rectangle between its near and far limits in the flat forms the
// jobs test against: the convex block (8 corner verts, the forward plane and the four sides,
// 6 edge directions) and a frustum with its corner points.

#include <cstring>

#include "engine/scene/culling/Frustum.h"
#include "engine/scene/culling/PackedOcclusionTree.h"
#include "engine/scene/culling/Polytope.h"
#include "engine/scene/volumes/ViewVolume.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace {

constexpr uint32_t kScreenCorners = 4;
/// How far along a perspective volume's axes its corners are laid.
constexpr float kCornerDistance = 1000.0f;

Vector4 ScaledBy(const Vector4& v, float s) { return {v.x * s, v.y * s, v.z * s, 0.0f}; }
Vector4 Plus(const Vector4& a, const Vector4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, 0.0f}; }
Vector4 Minus(const Vector4& a, const Vector4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, 0.0f}; }
Vector4 CrossOf(const Vector4& a, const Vector4& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}
/// The direction scaled by the reciprocal-square-root estimate of its length squared.
Vector4 UnitEstimate(const Vector4& v) { return ScaledBy(v, InverseSqrtEstimate(v.x * v.x + (v.y * v.y + v.z * v.z))); }

}  // namespace

void ViewVolume::ToPolytope(PolytopeBlock* out) const {
  out->SetDefaultCounts();
  const float xs[kScreenCorners] = {screenMinX, screenMaxX, screenMaxX, screenMinX};
  const float ys[kScreenCorners] = {screenMinY, screenMinY, screenMaxY, screenMaxY};
  Vector4 rays[kScreenCorners];
  for (uint32_t i = 0; i < kScreenCorners; ++i) rays[i] = Plus(forward, Plus(ScaledBy(right, xs[i]), ScaledBy(up, ys[i])));
  const float e = eye.x * forward.x + (eye.y * forward.y + eye.z * forward.z);
  const Vector4 base = Minus(eye, viewPoint);
  Vector4* verts = out->Verts();
  for (uint32_t i = 0; i < kScreenCorners; ++i) {
    verts[i] = Plus(ScaledBy(rays[i], nearDistance - e), base);
    verts[kScreenCorners + i] = Plus(ScaledBy(rays[i], farDistance - e), base);
  }
  Vector4* planes = out->Planes();
  planes[0] = forward;
  for (uint32_t i = 0; i < kScreenCorners; ++i) planes[1 + i] = UnitEstimate(CrossOf(rays[i], rays[(i + 1) % kScreenCorners]));
  Vector4* edges = out->Edges();
  edges[0] = right;
  edges[1] = up;
  for (uint32_t i = 0; i < kScreenCorners; ++i) edges[2 + i] = UnitEstimate(Minus(verts[kScreenCorners + i], verts[i]));
  out->UpdateBounds();
}

void Frustum::FromViewVolume(Frustum* frustum, float minX, float maxX, float minY, float maxY, const ViewVolume& volume) {
  const bool perspective = (volume.flags & ViewVolume::kPerspective) != 0;
  const float e = volume.eye.x * volume.forward.x + (volume.eye.y * volume.forward.y + volume.eye.z * volume.forward.z);
  const float nearDistance = volume.nearDistance - e, farDistance = volume.farDistance - e;
  // Counter-clockwise as the eye sees them, so that the planes face out.
  const float xs[kScreenCorners] = {minX, maxX, maxX, minX};
  const float ys[kScreenCorners] = {minY, minY, maxY, maxY};
  Vector4 corners[kScreenCorners];
  for (uint32_t i = 0; i < kScreenCorners; ++i) {
    const Vector4 across = Plus(ScaledBy(volume.right, xs[i]), ScaledBy(volume.up, ys[i]));
    corners[i] = perspective ? Plus(volume.eye, ScaledBy(Plus(across, volume.forward), kCornerDistance))
                             : Plus(volume.eye, Plus(across, ScaledBy(volume.forward, nearDistance)));
  }
  frustum->SetFromPolygon(volume.eye, volume.forward, nearDistance, farDistance, corners, kScreenCorners,
                          perspective ? 1 : 0);
  frustum->eye = volume.eye;
}

uint32_t Frustum::SerialiseVerts(PointSet* out) const {
  out->count = verts.count;
  if (verts.count != 0) std::memcpy(out + 1, verts.data, sizeof(Vector4) * verts.count);
  return static_cast<uint32_t>(sizeof(Vector4) * (verts.count + 1));
}

}  // namespace zyn
