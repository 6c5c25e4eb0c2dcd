// The culling volumes against a frustum's planes. Spheres and boxes take four planes a lane
// each; cones and capsules clip their axis segment plane by plane.

#include <algorithm>
#include <cassert>

#include "engine/scene/culling/BasicCullingVolume.h"
#include "engine/scene/culling/CullingLanes.h"
#include "engine/scene/culling/Frustum.h"

namespace zyn {

namespace {

constexpr uint32_t kLanes = 4;

/// Planes [first, first + 4) as lanes of nx, ny, nz and w; past the end the last plane
/// repeats, which changes no answer.
struct PlaneLanes {
  __m128 nx, ny, nz, w;
  PlaneLanes(const Plane* planes, uint32_t first, uint32_t count) {
    // A count of 0 would wrap here, but the loops below never construct lanes for an empty set.
    // With 6 planes and first 4 the lanes hold planes 4, 5, 5, 5.
    const uint32_t last = count - 1;
    nx = simd::Load(planes[std::min(first, last)]);
    ny = simd::Load(planes[std::min(first + 1, last)]);
    nz = simd::Load(planes[std::min(first + 2, last)]);
    w = simd::Load(planes[std::min(first + 3, last)]);
    _MM_TRANSPOSE4_PS(nx, ny, nz, w);
  }
  /// The four planes' normals dotted with v.
  __m128 Dot(const Vector4& v) const {
    // v.w stays out of the dot, so a sphere can be passed whole with its radius in w.
    return cull::Dot3Soa(nx, ny, nz, _mm_set1_ps(v.x), _mm_set1_ps(v.y), _mm_set1_ps(v.z));
  }
};

}  // namespace

// A sphere is outside a plane when n.c > w + r, so touching still intersects. Planes are judged
// one by one: a sphere past a corner may be outside no single plane and still give true.
bool Frustum::IntersectsSphere(const BasicCullingVolume& volume, const Frustum& frustum) {
  const Plane* planes = frustum.Planes();
  const uint32_t count = frustum.planes.count;
  const __m128 radius = _mm_set1_ps(volume.sphere.w);
  // One branch for a camera frustum's six planes: the answer is the same in any order.
  __m128 outside = _mm_setzero_ps();
  for (uint32_t i = 0; i < count; i += kLanes) {
    const PlaneLanes lanes(planes, i, count);
    outside = _mm_or_ps(outside, _mm_cmpgt_ps(lanes.Dot(volume.sphere), _mm_add_ps(lanes.w, radius)));
  }
  return _mm_movemask_ps(outside) == 0;
}

bool Frustum::IntersectsOrientedBox(const BasicCullingVolume& volume, const Frustum& frustum) {
  const Plane* planes = frustum.Planes();
  const uint32_t count = frustum.planes.count;
  const OrientedBox& box = volume.box;
  __m128 outside = _mm_setzero_ps();
  for (uint32_t i = 0; i < count; i += kLanes) {
    const PlaneLanes lanes(planes, i, count);
    const __m128 centre = lanes.Dot(box.centre);
    // The box's reach along each normal. The axes must carry the half lengths, as no extent is
    // multiplied in: half axes 1, 2 and 3 along x, y and z reach 2 on the normal (0, 1, 0).
    const __m128 radius = _mm_add_ps(_mm_add_ps(cull::Abs(lanes.Dot(box.axes[0])), cull::Abs(lanes.Dot(box.axes[1]))),
                                     cull::Abs(lanes.Dot(box.axes[2])));
    outside = _mm_or_ps(outside, _mm_cmpgt_ps(_mm_sub_ps(centre, radius), lanes.w));
  }
  return _mm_movemask_ps(outside) == 0;
}

// Looks for an axis point no further outside each plane than its own radius. n.x - r - w is linear
// along the axis, so each plane but the last cuts the segment back to where that value is not
// positive.
bool PlanesIntersectCone(const Plane* planes, const BasicCullingVolume& volume, uint32_t count) {
  assert(count >= 1);
  const ConeShape& c = volume.cone;
  Vector4 s = c.p;
  Vector4 e = cull::Add(c.p, cull::Scale(c.u, c.length));
  float ra = c.r0;
  float rb = c.r1;
  for (uint32_t i = 0; i + 1 < count; ++i) {
    const Vector4& n = AsVector(planes[i]);
    const float ds = (cull::Dot3(n, s) - ra) - planes[i].w;
    const float de = (cull::Dot3(n, e) - rb) - planes[i].w;
    if (ds > 0.0f) {
      if (de >= 0.0f) return false;
      // ds 3 and de -1 give t 0.75: s moves three quarters of the way to e, and the radius is
      // blended by the same t so that it stays the cone's radius at the new end.
      const float t = ds / (ds - de);
      s = cull::Add(s, cull::Scale(cull::Sub(e, s), t));
      ra = ra + (rb - ra) * t;
    } else if (de > 0.0f) {
      const float t = de / (de - ds);
      e = cull::Add(e, cull::Scale(cull::Sub(s, e), t));
      rb = rb + (ra - rb) * t;
    }
  }
  const Plane& last = planes[count - 1];
  const Vector4& n = AsVector(last);
  // The last plane needs no cut: a linear value is negative somewhere on the segment exactly when
  // it is negative at an end.
  return cull::Dot3(n, s) < last.w + ra || cull::Dot3(n, e) < last.w + rb;
}

bool Frustum::IntersectsCone(const Frustum& frustum, const BasicCullingVolume& cone) {
  return PlanesIntersectCone(frustum.Planes(), cone, frustum.planes.count);
}

bool Frustum::IntersectsCapsule(const Frustum& frustum, const BasicCullingVolume& volume) {
  const CapsuleShape& c = volume.capsule;
  const Plane* planes = frustum.Planes();
  const uint32_t count = frustum.planes.count;
  assert(count >= 1);
  Vector4 s = c.p;
  Vector4 e = cull::Add(c.p, cull::Scale(c.u, c.length));
  for (uint32_t i = 0; i + 1 < count; ++i) {
    const Vector4& n = AsVector(planes[i]);
    // The radius is constant, so moving the plane out by it leaves a bare segment to cut.
    const float bound = planes[i].w + c.radius;
    const float ds = cull::Dot3(n, s) - bound;
    const float de = cull::Dot3(n, e) - bound;
    if (ds > 0.0f) {
      if (de >= 0.0f) return false;
      s = cull::Add(s, cull::Scale(cull::Sub(e, s), ds / (ds - de)));
    } else if (de > 0.0f) {
      e = cull::Add(e, cull::Scale(cull::Sub(s, e), de / (de - ds)));
    }
  }
  const Plane& last = planes[count - 1];
  const Vector4& n = AsVector(last);
  const float bound = last.w + c.radius;
  return cull::Dot3(n, s) < bound || cull::Dot3(n, e) < bound;
}

}  // namespace zyn
