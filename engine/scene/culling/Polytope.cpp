/*
 * Builds the convex hull of a frustum and a light, tests boxes against it and packs it into one
 * block. BuildShadowCaster sorts the frustum's faces into lit and unlit, appends verts, axes and
 * edges through PolytopeBuilder and ends in ComputeBounds, which makes the axes unit and measures
 * the verts on them. TestCentreExtentBox reads axes and bounds as a pair, so verts or planes
 * changed by hand need ComputeBounds again.
 */
#include "engine/scene/culling/Polytope.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "engine/scene/culling/AxisProjection.h"
#include "engine/scene/culling/CullingAnswer.h"
#include "engine/scene/culling/CullingLanes.h"
#include "engine/scene/culling/Frustum.h"
#include "engine/scene/culling/PolytopeBuilder.h"

namespace zyn {

namespace {

constexpr uint32_t kNearPlane = 0;
constexpr uint32_t kFarPlane = 1;
// Side j spans corners j - 1 and j of both rings (corner 0 wraps to k - 1), so sides j and j + 1
// meet along the edge from near corner j to far corner j.
constexpr uint32_t kFirstSide = 2;
/// A swept silhouette axis needs one component at least this far from zero.
constexpr float kShortAxis = 6.1035156e-05f;  // 2^-14

bool Lit(const Plane& plane, const Vector4& l) { return cull::Dot3(AsVector(plane), l) - plane.w > 0.0f; }

// An edge almost parallel to the light has a cross product near zero, whose direction is mostly
// rounding. An edge of length 1 that is 0.00001 radians off gives about 0.00001 and is dropped.
bool LongEnough(const Vector4& axis) {
  return std::fabs(axis.x) >= kShortAxis || std::fabs(axis.y) >= kShortAxis || std::fabs(axis.z) >= kShortAxis;
}

}  // namespace

void Polytope::Init() {
  verts = CullingArray{};
  planes = CullingArray{};
  bounds = CullingArray{};
  edges = CullingArray{};
}

void Polytope::BuildShadowCaster(const Frustum& frustum, const Vector4& l, bool local) {
  cull::PolytopeBuilder build(this);
  build.Empty();
  // The verts are the near ring, then the far ring, k corners each; the planes must number k + 2.
  const uint32_t k = frustum.verts.count / 2;
  const Vector4* v = frustum.Verts();
  const Plane* fp = frustum.Planes();
  const auto nearV = [&](uint32_t j) -> const Vector4& { return v[j]; };
  const auto farV = [&](uint32_t j) -> const Vector4& { return v[k + j]; };
  const auto previous = [k](uint32_t j) { return j == 0 ? k - 1 : j - 1; };
  const auto side = [&](uint32_t j) -> const Plane& { return fp[kFirstSide + j]; };
  const auto next = [k](uint32_t j) { return j + 1 == k ? 0 : j + 1; };

  if (local) {
    uint8_t* lit = build.Flags(frustum.planes.count);
    bool any = false;
    for (uint32_t i = 0; i < frustum.planes.count; ++i) {
      lit[i] = Lit(fp[i], l) ? 1 : 0;
      any = any || lit[i] != 0;
    }
    if (!any) {  // the light is inside: the frustum itself
      build.Reserve(k + 2, 2 * k, 3 * k);
      build.AddAxis(AsVector(fp[kNearPlane]));
      build.AddAxis(AsVector(fp[kFarPlane]));
      for (uint32_t j = 0; j < k; ++j) {
        const uint32_t p = previous(j);
        build.AddAxis(AsVector(side(j)));
        build.AddVert(nearV(j));
        build.AddVert(farV(j));
        build.AddEdge(cull::Sub(nearV(p), nearV(j)));
        build.AddEdge(cull::Sub(farV(p), farV(j)));
        build.AddEdge(cull::Sub(nearV(j), farV(j)));
      }
    } else {
      build.Reserve(3 * k, 2 * k + 1, 5 * k + 1);
      // Some face is lit, so the light is a corner of the hull and the lit faces disappear inside
      // it.
      build.AddVert(l);
      uint8_t* met = build.Flags(2 * k);
      const bool nearLit = lit[kNearPlane] != 0;
      const bool farLit = lit[kFarPlane] != 0;
      if (!nearLit) {
        for (uint32_t j = 0; j < k; ++j) build.AddVertOnce(met, j, nearV(j));
        build.AddAxis(AsVector(fp[kNearPlane]));
      }
      if (!farLit) {
        for (uint32_t j = 0; j < k; ++j) build.AddVertOnce(met, k + j, farV(j));
        build.AddAxis(AsVector(fp[kFarPlane]));
      }
      for (uint32_t j = 0; j < k; ++j) {
        const uint32_t p = previous(j);
        const bool s = lit[kFirstSide + j] != 0;
        const bool t = lit[kFirstSide + next(j)] != 0;
        if (!s) {
          build.AddVertOnce(met, p, nearV(p));
          build.AddVertOnce(met, k + p, farV(p));
          build.AddVertOnce(met, j, nearV(j));
          build.AddVertOnce(met, k + j, farV(j));
        }
        // One lit and one unlit face make their shared edge part of the silhouette, which spans a
        // new hull face with the light. The sign of the cross product does not matter, since the
        // bounds keep both min and max.
        if (nearLit != s) {
          const Vector4 a = cull::Sub(nearV(p), l), b = cull::Sub(nearV(j), l);
          build.AddEdge(a);
          build.AddEdge(b);
          build.AddAxis(cull::Cross(a, b));
        }
        if (nearLit || s) build.AddEdge(cull::Sub(nearV(p), nearV(j)));
        if (farLit != s) {
          const Vector4 a = cull::Sub(farV(p), l), b = cull::Sub(farV(j), l);
          build.AddEdge(a);
          build.AddEdge(b);
          build.AddAxis(cull::Cross(a, b));
        }
        if (!farLit || !s) build.AddEdge(cull::Sub(farV(p), farV(j)));
        if (s != t) {
          const Vector4 a = cull::Sub(nearV(j), l), b = cull::Sub(farV(j), l);
          build.AddEdge(a);
          build.AddEdge(b);
          build.AddAxis(cull::Cross(a, b));
        }
        // Between two lit sides this edge lies inside the hull and is left out.
        if (!s || !t) build.AddEdge(cull::Sub(nearV(j), farV(j)));
        if (!s) build.AddAxis(AsVector(side(j)));
      }
    }
  } else {
    build.Reserve(2 * k + 4, 4 * k, 3 * frustum.verts.count + 2);
    // l must not be zero, as it is divided by its length. With b unit, the length of a swept axis
    // depends only on the edge and its angle to the light.
    const Vector4 b = cull::Scale(cull::Xyz(l), 1.0f / std::sqrt(cull::Dot3(l, l)));
    build.AddEdge(b);
    // The sweep keeps each face normal and edge direction of the frustum: an unlit face stays in
    // place and a lit one moves by l.
    build.AddAxis(AsVector(fp[kNearPlane]));
    build.AddAxis(AsVector(fp[kFarPlane]));
    for (uint32_t j = 0; j < k; ++j) {
      const uint32_t p = previous(j);
      build.AddAxis(AsVector(side(j)));
      build.AddEdge(cull::Sub(nearV(p), nearV(j)));
      build.AddEdge(cull::Sub(farV(p), farV(j)));
      build.AddEdge(cull::Sub(nearV(j), farV(j)));
    }
    uint8_t* lit = build.Flags(frustum.planes.count);
    for (uint32_t i = 0; i < frustum.planes.count; ++i) lit[i] = cull::Dot3(AsVector(fp[i]), b) > 0.0f ? 1 : 0;
    const bool n = lit[kNearPlane] != 0;
    const bool f = lit[kFarPlane] != 0;
    const auto addSwept = [&](const Vector4& axis) {
      if (LongEnough(axis)) build.AddAxis(axis);
    };
    for (uint32_t j = 0; j < k; ++j) {
      const uint32_t p = previous(j);
      const bool s = lit[kFirstSide + j] != 0;
      const bool t = lit[kFirstSide + next(j)] != 0;
      // A corner stays unless its three faces are all lit, and is copied to its swept place if one
      // of them is. One lit face of three gives both points, three lit faces only the moved one.
      if (!(n && s && t)) build.AddVert(nearV(j));
      if (n || s || t) build.AddVert(cull::Add(nearV(j), l));
      if (!(f && s && t)) build.AddVert(farV(j));
      if (f || s || t) build.AddVert(cull::Add(farV(j), l));
      if (n != s) addSwept(cull::Cross(cull::Sub(nearV(p), nearV(j)), b));
      if (f != s) addSwept(cull::Cross(cull::Sub(farV(p), farV(j)), b));
      if (s != t) addSwept(cull::Cross(cull::Sub(nearV(j), farV(j)), b));
    }
  }
  ComputeBounds();
}

void Polytope::ComputeBounds() {
  bounds.Reserve8({allocator, kCullingTagPolytopeBounds}, planes.count);
  bounds.count = planes.count;
  Vector4* axes = Planes();
  PolytopeBounds* out = Bounds();
  for (uint32_t i = 0; i < planes.count; ++i) {
    Vector3 axis = std::bit_cast<Vector3>(axes[i]);
    // Must come before the projection: on a stored axis (2, 0, 0), verts at x -1 and 3 would
    // measure {-2, 6} instead of {-1, 3}.
    axis.Normalize();
    axes[i] = std::bit_cast<Vector4>(axis);
    Vector4 extent;
    ProjectVerts(&extent, axes[i]);
    out[i] = PolytopeBounds{extent.x, extent.y};
  }
}

void Polytope::ProjectVerts(Vector4* out, const Vector4& axis) const { ProjectPoints(out, axis, Verts(), verts.count); }

// Compares intervals axis by axis. Against bounds {0, 10} a box with reach 1 is apart at centre 12
// (11 > 10), crosses at 11 and is within them at 5. Only the stored axes are tried, no crosses
// with the edges, so a box just outside may still count as crossing.
int Polytope::TestCentreExtentBox(const CentreExtentBox& box) const {
  const Vector4* axes = Planes();
  const PolytopeBounds* extent = Bounds();
  bool inside = true;
  const __m128 centre = simd::Load(box.centre);
  const __m128 half = simd::Load(box.halfExtents);
  for (uint32_t i = 0; i < planes.count; ++i) {
    const __m128 axis = simd::Load(axes[i]);
    const float g = cull::Dot3Of(axis, centre);
    const float r = cull::Dot3Of(cull::Abs(axis), half);
    if (extent[i].min > g + r || extent[i].max < g - r) return kCullingApart;
    inside = inside && extent[i].min <= g - r && g + r <= extent[i].max;
  }
  return planes.count > 0 && inside ? kCullingInside : kCullingOverlapping;
}

size_t Polytope::FlattenedBytes() const {
  // A plane and its bounds pair take one and a half units of 16 bytes, rounded up. For 5 planes, 6
  // edges and 8 verts that is 8 + 6 + 8 + 1 = 23 units, or 368 bytes.
  return ((planes.count * 3 + 1) / 2 + edges.count + verts.count + 1) * sizeof(Vector4);
}

void Polytope::Flatten(PolytopeBlock* out) const {
  out->vertCount = verts.count;
  out->planeCount = planes.count;
  out->edgeCount = edges.count;
  out->boundsOffset = verts.count + planes.count + edges.count;
  Vector4* body = reinterpret_cast<Vector4*>(out + 1);
  const auto copy = [&body](const CullingArray& array) {
    if (array.count > 0) std::memcpy(body, array.data, sizeof(Vector4) * array.count);
    body += array.count;
  };
  // PolytopeBlock finds each array by adding up the counts before it, so this order is fixed.
  copy(verts);
  copy(planes);
  copy(edges);
  if (bounds.count > 0) std::memcpy(body, bounds.data, sizeof(PolytopeBounds) * bounds.count);
}

}  // namespace zyn
