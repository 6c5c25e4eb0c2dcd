/*
 * Projects boxes and point sets onto an axis as minimum and maximum, and finds the nearest point
 * on a line or segment. The box functions reduce a box to a centre c and radius r on the axis and
 * return c - r and c + r. The axis is not normalized, so the results scale with its length.
 * NearestPointOnSegment clamps what NearestPointOnLine finds.
 */
#include "engine/scene/culling/AxisProjection.h"

#include <bit>

#include "engine/scene/culling/CullingLanes.h"

namespace zyn {

namespace {

/// |(a - q) x d|^2 below this: q lies on the line.
constexpr float kOnLineTolerance = 1.1920929e-7f;  // 2^-23

/// c in lane 3 and r = (|A0.d| + |A1.d|) + |A2.d| in lane 0 of the box's rows against d.
inline void OrientedBoxCentreRadius(const OrientedBox& box, const Vector4& d, float* c, float* r) {
  __m128 x = simd::Load(box.axes[0]), y = simd::Load(box.axes[1]), z = simd::Load(box.axes[2]);
  __m128 w = simd::Load(box.centre);
  // After the transpose x, y and z each hold one component of the three axes and the centre, so
  // one Dot3Soa yields all four dot products.
  _MM_TRANSPOSE4_PS(x, y, z, w);
  const __m128 axis = simd::Load(d);
  // Lanes 0-2: the three half axes on d, lane 3: the centre on d.
  const __m128 dots = cull::Dot3Soa(x, y, z, simd::Splat<0>(axis), simd::Splat<1>(axis), simd::Splat<2>(axis));
  const __m128 a = cull::Abs(dots);
  const __m128 radius = _mm_add_ss(_mm_add_ss(a, simd::Splat<1>(a)), simd::Splat<2>(a));
  *r = _mm_cvtss_f32(radius);
  *c = _mm_cvtss_f32(simd::Splat<3>(dots));
}

}  // namespace

void ProjectOrientedBox(const OrientedBox& box, Vector4* out, const Vector4& d) {
  float c, r;
  OrientedBoxCentreRadius(box, d, &c, &r);
  *out = Vector4{c - r, c + r, 0.0f, 0.0f};
}

void ProjectOrientedBoxSplat(const OrientedBox& box, Vector4* outMin, Vector4* outMax, const Vector4& d) {
  float c, r;
  OrientedBoxCentreRadius(box, d, &c, &r);
  *outMin = cull::SplatOf(c - r);
  *outMax = cull::SplatOf(c + r);
}

Vector4 ProjectBoxOntoAxis(const Vector4& centre, const Vector4& halfExtent, const Vector4& axis) {
  const __m128 d = simd::Load(axis);
  const float c = cull::Dot3Of(simd::Load(centre), d);
  // Taking |d| picks the corner farthest along the axis. With d = (1, -2, 0), centre (4, 1, 0) and
  // half extents (3, 1, 5), c = 2 and r = 5, giving -3 to 7.
  const float r = cull::Dot3Of(cull::Abs(d), simd::Load(halfExtent));
  return Vector4{c - r, c + r, 0.0f, 0.0f};
}

void ProjectCentreExtentBox(const CentreExtentBox& box, Vector4* outMin, Vector4* outMax, const Vector4& d) {
  const Vector4 extent = ProjectBoxOntoAxis(box.centre, box.halfExtents, d);
  *outMin = cull::SplatOf(extent.x);
  *outMax = cull::SplatOf(extent.y);
}

void ProjectPoints(Vector4* out, const Vector4& d, const Vector4* points, uint32_t n) {
  const __m128 axis = simd::Load(d);
  const __m128 dx = simd::Splat<0>(axis), dy = simd::Splat<1>(axis), dz = simd::Splat<2>(axis);
  // Point 0 is read before any count test, so n must be at least 1. Seeding all four lanes with it
  // keeps the fold valid when n is below 4.
  __m128 lo = simd::Splat<0>(cull::Dot3Lane(simd::Load(points[0]), axis));
  __m128 hi = lo;
  uint32_t i = 0;
  for (; i + 4 <= n; i += 4) {
    __m128 x = simd::Load(points[i]), y = simd::Load(points[i + 1]), z = simd::Load(points[i + 2]);
    __m128 w = simd::Load(points[i + 3]);
    _MM_TRANSPOSE4_PS(x, y, z, w);
    const __m128 dots = cull::Dot3Soa(x, y, z, dx, dy, dz);
    lo = _mm_min_ps(lo, dots);
    hi = _mm_max_ps(hi, dots);
  }
  // Fold the four lanes pairwise.
  lo = _mm_min_ps(lo, _mm_movehl_ps(lo, lo));
  hi = _mm_max_ps(hi, _mm_movehl_ps(hi, hi));
  lo = _mm_min_ss(lo, simd::Splat<1>(lo));
  hi = _mm_max_ss(hi, simd::Splat<1>(hi));
  // Takes the points left over from the groups of four: for n = 6, points 4 and 5.
  for (; i < n; ++i) {
    const __m128 dot = cull::Dot3Lane(simd::Load(points[i]), axis);
    lo = _mm_min_ss(lo, dot);
    hi = _mm_max_ss(hi, dot);
  }
  *out = Vector4{_mm_cvtss_f32(lo), _mm_cvtss_f32(hi), 0.0f, 0.0f};
}

void NearestPointOnLine(const Vector4& d, const Vector4& q, Vector4* out, const Vector4& a) {
  const Vector4 aq = cull::Sub(a, q);
  // The length of f is the distance from q to the line times the length of d, so a zero d also
  // ends with q itself.
  const Vector4 f = cull::Cross(aq, d);
  if (cull::Dot3(f, f) >= kOnLineTolerance) {
    // f x d is perpendicular to the line and points away from it towards q. For a = (0, 0, 0), d =
    // (1, 0, 0) and q = (0, 3, 0), unit is (0, 1, 0) and t is -3, which leads back to the origin.
    Vector3 h = std::bit_cast<Vector3>(cull::Cross(f, d));
    h.Normalize();
    const Vector4 unit = std::bit_cast<Vector4>(h);
    const float t = cull::Dot3(aq, unit);
    *out = cull::Add(q, cull::Scale(unit, t));
    return;
  }
  *out = q;
}

void NearestPointOnSegment(const Vector4& q, Vector4* out, const Vector4& a, const Vector4& b) {
  const Vector4 d = cull::Sub(b, a);
  Vector4 n;
  NearestPointOnLine(d, q, &n, a);
  const float x = cull::Dot3(cull::Sub(n, a), d);
  // Comparing with d.d avoids a division: for a segment of length 4, x = 8 against 16 is halfway.
  // When a equals b both sides are 0 and b is returned.
  if (x >= cull::Dot3(d, d)) {
    *out = b;
  } else if (x > 0.0f) {
    *out = n;
  } else {
    *out = a;
  }
}

void SwapVectors(Vector4* a, Vector4* b) {
  const Vector4 keep = *a;
  *a = *b;
  *b = keep;
}

}  // namespace zyn
