/*
 * Collects the triangles that fall inside a capture projection as a flat list of world positions
 * with projected texture coordinates. SetProjection must come before AddTriangles, which projects
 * each corner with the matrix held at that moment; triangles already added are not projected
 * again. Corners pass through ClipOutcode, AddClippedTriangle and AddVertex, and batches add to
 * the same list. ComputeBounds belongs after the last batch, as it measures the list as it stands.
 */
#include "engine/render/models/CapturedModel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/math/MatrixInverse.h"
#include "engine/render/scene/TransformPointByMatrix.h"

namespace zyn {

namespace {

// Must stay a power of two, because slots are picked by masking with size - 1.
constexpr uint32_t kCacheSize = 128;
constexpr uint32_t kPlaneCount = 6;
// Indices are 16-bit, so none can equal this mark of an empty slot.
constexpr uint32_t kNoIndex = 0xFFFFFFFF;

// Signed distance inside plane `plane` (bit order of the outcode); negative outside.
float Inside(const Vector4& p, uint32_t plane) {
  switch (plane) {
    case 0: return p.x;
    case 1: return p.y;
    case 2: return p.z;
    case 3: return p.w - p.x;
    case 4: return p.w - p.y;
    default: return p.w - p.z;
  }
}

// Blends w as well, so projected corners are cut before the divide, where the same t fits both the
// world and the projected position.
Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}

}  // namespace

// One bit for each plane of the volume 0..w on x, y and z, numbered as Inside numbers them. The
// point (-1, 2, 0.5, 1) gives 0x01 | 0x10 = 0x11. A point exactly on a plane counts as inside.
uint32_t ClipOutcode(const Vector4& p) {
  return (p.x < 0.0f ? 0x01u : 0u) | (p.y < 0.0f ? 0x02u : 0u) | (p.z < 0.0f ? 0x04u : 0u) |
         (p.x > p.w ? 0x08u : 0u) | (p.y > p.w ? 0x10u : 0u) | (p.z > p.w ? 0x20u : 0u);
}

CapturedModel::CapturedModel() { captureMatrix_.SetIdentity(); }

void CapturedModel::SetProjection(const Matrix& camera, float fieldOfView, float nearZ, float farZ, uint32_t word) {
  Matrix view;
  MatrixOrthoInverse(&view, camera);
  Matrix projection;
  BuildPerspectiveMatrix(&projection, fieldOfView, 1.0f, nearZ, farZ);
  // x' = 0.5 x + 0.5 w, y' = 0.5 y + 0.5 w: -w..w becomes 0..w, no flip.
  Matrix bias;
  bias.SetRows({0.5f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.5f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, {0.5f, 0.5f, 0.0f, 1.0f});
  Matrix viewProjection;
  MatrixMultiply(&viewProjection, projection, view);
  // The bias goes on last, so x / w and y / w of a captured point run 0..1 and can serve directly
  // as texture coordinates.
  MatrixMultiply(&captureMatrix_, bias, viewProjection);
  projectionWord_ = word;
}

void CapturedModel::AddTriangles(const CaptureBatch& batch) {
  struct CacheEntry {
    CaptureCorner corner;
    uint32_t index;
  };
  CacheEntry cache[kCacheSize];
  // The cache lives for one call, since an index names a vertex only within its own batch.
  for (CacheEntry& entry : cache) entry.index = kNoIndex;
  Matrix identity;
  identity.SetIdentity();
  // Without a world matrix the vertices are taken as world positions already.
  const Matrix& world = batch.world != nullptr ? *batch.world : identity;
  const uint32_t vertexCount = std::min(batch.vertexCount, kMaxBatchVertices);
  for (uint32_t t = 0; t < batch.triangleCount; ++t) {
    const uint16_t* tri = batch.indices + 3 * t;
    // A repeated index means a triangle without area, which is dropped before any transform.
    if (tri[0] == tri[1] || tri[1] == tri[2] || tri[0] == tri[2]) continue;
    // An index past the batch's vertices would read outside its data.
    if (tri[0] >= vertexCount || tri[1] >= vertexCount || tri[2] >= vertexCount) continue;
    const CaptureCorner* corners[3];
    for (int k = 0; k < 3; ++k) {
      CacheEntry& entry = cache[tri[k] & (kCacheSize - 1)];
      if (entry.index != tri[k]) {
        float position[3];
        // A vertex must begin with three floats of position. Copying the bytes lets the stride
        // place them at any alignment.
        std::memcpy(position, batch.vertices + size_t{tri[k]} * batch.vertexStride, sizeof(position));
        entry.corner.world = TransformPointByMatrix(world, {position[0], position[1], position[2], 1.0f});
        entry.corner.world.w = 1.0f;
        entry.corner.projected = TransformPointByMatrix(captureMatrix_, entry.corner.world);
        entry.corner.outcode = ClipOutcode(entry.corner.projected);
        entry.index = tri[k];
      }
      corners[k] = &entry.corner;
    }
    // Copies: a later corner of the same triangle may share the cache slot.
    const CaptureCorner a = *corners[0];
    const CaptureCorner b = *corners[1];
    const CaptureCorner c = *corners[2];
    AddClippedTriangle(a, b, c);
  }
}

void CapturedModel::AddClippedTriangle(const CaptureCorner& a, const CaptureCorner& b, const CaptureCorner& c) {
  // A bit common to all three means the whole triangle lies beyond that one plane, so nothing of
  // it can be visible.
  if ((a.outcode & b.outcode & c.outcode) != 0) return;
  const uint32_t crossed = a.outcode | b.outcode | c.outcode;
  if (crossed == 0) {
    AddVertex(a.world, a.projected);
    AddVertex(b.world, b.projected);
    AddVertex(c.world, c.projected);
    return;
  }
  // Each plane cut adds at most one corner, so nine hold a triangle cut by all six.
  CaptureCorner polygon[kMaxClippedCorners + 1] = {a, b, c};
  CaptureCorner clipped[kMaxClippedCorners + 1];
  uint32_t count = 3;
  for (uint32_t plane = 0; plane < kPlaneCount && count >= 3; ++plane) {
    // Cut points lie between existing corners, so a plane that no original corner is outside of
    // needs no cut.
    if ((crossed >> plane & 1u) == 0) continue;
    uint32_t out = 0;
    for (uint32_t i = 0; i < count; ++i) {
      const CaptureCorner& from = polygon[i];
      const CaptureCorner& to = polygon[(i + 1) % count];
      const float dFrom = Inside(from.projected, plane);
      const float dTo = Inside(to.projected, plane);
      if (dFrom >= 0.0f && out < kMaxClippedCorners) clipped[out++] = from;
      if ((dFrom >= 0.0f) != (dTo >= 0.0f) && out < kMaxClippedCorners) {
        // The signs differ here, so the divisor is not zero. Distances 3 and -1 give t = 0.75,
        // three quarters of the way to the outside corner.
        const float t = dFrom / (dFrom - dTo);
        CaptureCorner& cut = clipped[out++];
        cut.world = Lerp(from.world, to.world, t);
        cut.projected = Lerp(from.projected, to.projected, t);
        cut.outcode = ClipOutcode(cut.projected) & ~(1u << plane);  // on the plane itself
      }
    }
    count = out;
    std::copy(clipped, clipped + count, polygon);
  }
  // The clipped polygon is convex, so a fan from corner 0 covers it: five corners give three
  // triangles. Fewer than three corners add nothing, and the list keeps growing in whole
  // triangles, which ComputeBounds counts on.
  for (uint32_t i = 1; i + 1 < count; ++i) {
    AddVertex(polygon[0].world, polygon[0].projected);
    AddVertex(polygon[i].world, polygon[i].projected);
    AddVertex(polygon[i + 1].world, polygon[i + 1].projected);
  }
}

void CapturedModel::AddVertex(const Vector4& world, const Vector4& projected) {
  // A w of zero has no quotient, so the coordinate falls back to 0.
  const float u = projected.w != 0.0f ? projected.x / projected.w : 0.0f;
  const float v = projected.w != 0.0f ? projected.y / projected.w : 0.0f;
  vertices_.push_back({world.x, world.y, world.z, CapturedVertex::kWhite, u, v, {0, 0}});
}

void CapturedModel::ComputeBounds() {
  // With no full triangle, the count, centre and size keep their former values.
  if (vertices_.size() < 3) return;
  triangleCount_ = static_cast<uint32_t>(vertices_.size() / 3);
  // Starting from the first vertex rather than from zero keeps the origin out of the box unless
  // the model reaches it.
  float low[3] = {vertices_[0].x, vertices_[0].y, vertices_[0].z};
  float high[3] = {low[0], low[1], low[2]};
  for (const CapturedVertex& vertex : vertices_) {
    const float p[3] = {vertex.x, vertex.y, vertex.z};
    for (int k = 0; k < 3; ++k) {
      low[k] = std::min(low[k], p[k]);
      high[k] = std::max(high[k], p[k]);
    }
  }
  boundsCentre_ = {(low[0] + high[0]) * 0.5f, (low[1] + high[1]) * 0.5f, (low[2] + high[2]) * 0.5f, 0.0f};
  const float dx = high[0] - low[0], dy = high[1] - low[1], dz = high[2] - low[2];
  // This is the full diagonal, not a radius: a box of 2 by 3 by 6 gives 7.
  boundsSize_ = std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace zyn
