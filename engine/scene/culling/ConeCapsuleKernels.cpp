// The interval, preparation and point tests of the swept volumes: the cone (kind 1) and the
// capsule (kind 3).

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/math/Scalar.h"
#include "engine/scene/culling/AxisProjection.h"
#include "engine/scene/culling/BasicCullingVolume.h"
#include "engine/scene/culling/CullingLanes.h"

namespace zyn {

namespace {

constexpr Vector4 kWorldAxes[3] = {{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}};

/// How far from 1 the squared length of an axis given as unit may be (normals made unit by
/// the reciprocal-square-root estimate are within about 1e-3).
constexpr float kUnitAxisTolerance = 1e-2f;

[[maybe_unused]] bool IsUnit(const Vector4& d) { return std::fabs(cull::Dot3(d, d) - 1.0f) < kUnitAxisTolerance; }

/// The cone's interval ends on the unit axis d.
void ConeInterval(const ConeShape& c, const Vector4& d, float* lo, float* hi) {
  assert(IsUnit(d) && "the cone's interval needs a unit axis");
  const float r = cull::Dot3(c.p, d);
  const float m = cull::Dot3(c.u, d);
  const float s = SignOf(m);
  // Sine of the angle between the cone's axis and d; fabs keeps the root real when rounding takes
  // m * m past 1.
  const float q = std::sqrt(std::fabs(1.0f - m * m));
  // a is the apex projected onto d. From it follow pole, the far point of the cap sphere along d,
  // and ringCentre, the centre of the circle where cone and cap sphere meet; rim is the end of the
  // start disc that faces away from the far end.
  const float a = r - m * c.f;
  const float cap = c.length + c.f;
  const float mSq = m * m;
  const float rim = r - s * c.r0 * q;
  const float pole = a + s * cap;
  const float ringCentre = a + m * c.capCos;
  float first, second;
  // The pole lies on the cap while d or its opposite is within theta of the cone's axis (m^2 >=
  // cosSq). The start disc gives the other end up to 90 degrees minus theta (m^2 >= sinSq). Which
  // limit comes first depends on whether theta is below 45 degrees.
  const bool narrow = c.sinSq <= c.cosSq;
  const float within = narrow ? c.cosSq : c.sinSq;  // m^2 at or above: the cap's pole ends
  const float beside = narrow ? c.sinSq : c.cosSq;  // m^2 at or above: one cap-rim end
  if (mSq >= within) {
    first = rim;
    second = pole;
  } else if (mSq >= beside) {
    // Between the limits a narrow cone still ends at its start disc, a wide one still at the pole;
    // the circle gives the other end.
    if (narrow) {
      first = rim;
      second = ringCentre + s * q * c.capSin;
    } else {
      first = pole;
      second = ringCentre - s * q * c.capSin;
    }
  } else {
    // Nearly side on, the circle gives both ends. For p at the origin, u along x, length 4, r0 1
    // and r1 4, the y axis gives -3.2 to 3.2; the x axis takes the first case and gives 0 to 4.
    first = ringCentre - q * c.capSin;
    second = ringCentre + q * c.capSin;
  }
  *lo = std::min(first, second);
  *hi = std::max(first, second);
}

void CylinderInterval(const CapsuleShape& c, const Vector4& d, float* lo, float* hi) {
  assert(IsUnit(d) && "the capsule's interval needs a unit axis");
  const float m = cull::Dot3(c.p, d);
  const float l = cull::Dot3(c.u, d);
  // |1 - l^2|: an axis a rounding step past unit length gives no NaN, as for the cone.
  const float e = c.radius * std::sqrt(std::fabs(1.0f - l * l));
  // The sign of l tells which flat end is lower; at l 0 both branches agree. Length 10 and radius
  // 2 from the origin along x give 0 to 10 on x and -2 to 2 on y.
  if (l > 0.0f) {
    *lo = m - e;
    *hi = (m + c.length * l) + e;
  } else {
    *lo = (m + c.length * l) - e;
    *hi = m + e;
  }
}

}  // namespace

void BasicCullingVolume::ProjectConeSplat(const BasicCullingVolume& cone, Vector4* outMin, Vector4* outMax,
                                          const Vector4& d) {
  float lo, hi;
  ConeInterval(cone.cone, d, &lo, &hi);
  *outMin = cull::SplatOf(lo);
  *outMax = cull::SplatOf(hi);
}

void BasicCullingVolume::ProjectCone(const BasicCullingVolume& cone, Vector4* out, const Vector4& d) {
  float lo, hi;
  ConeInterval(cone.cone, d, &lo, &hi);
  *out = Vector4{lo, hi, 0.0f, 0.0f};
}

void BasicCullingVolume::ProjectCylinderSplat(const BasicCullingVolume& capsule, Vector4* outMin, Vector4* outMax,
                                              const Vector4& d) {
  float lo, hi;
  CylinderInterval(capsule.capsule, d, &lo, &hi);
  *outMin = cull::SplatOf(lo);
  *outMax = cull::SplatOf(hi);
}

void BasicCullingVolume::ProjectCylinder(const BasicCullingVolume& capsule, Vector4* out, const Vector4& d) {
  float lo, hi;
  CylinderInterval(capsule.capsule, d, &lo, &hi);
  *out = Vector4{lo, hi, 0.0f, 0.0f};
}

void BasicCullingVolume::PrepareCone(BasicCullingVolume* out, const BasicCullingVolume& source) {
  // Copied first, because out may be the same volume and the box would overwrite p and u.
  const ConeShape c = source.cone;
  float lo[3], hi[3];
  for (int i = 0; i < 3; ++i) ConeInterval(c, kWorldAxes[i], &lo[i], &hi[i]);
  const float start = cull::Dot3(c.p, c.u);
  PreparedConeShape& p = out->preparedCone;
  p.boxMin = Vector4{lo[0], lo[1], lo[2], start};
  p.boxMax = Vector4{hi[0], hi[1], hi[2], start + c.length};
  p.apex = cull::Sub(c.p, cull::Scale(c.u, c.f));
  p.u = c.u;
  const float cap = c.length + c.f;
  p.capSq = cap * cap;
  p.cosSq = c.cosSq;
  // Equals (r1 - r0) / length: 4 / (16/3) = 0.75 for length 4, r0 1 and r1 4.
  p.tanHalf = c.r1 / cap;
  p.f = c.f;
}

void BasicCullingVolume::PrepareCylinder(BasicCullingVolume* out, const BasicCullingVolume& source) {
  const CapsuleShape c = source.capsule;
  float lo[3], hi[3];
  for (int i = 0; i < 3; ++i) CylinderInterval(c, kWorldAxes[i], &lo[i], &hi[i]);
  const float start = cull::Dot3(c.p, c.u);
  PreparedCapsuleShape& p = out->preparedCapsule;
  p.boxMin = Vector4{lo[0], lo[1], lo[2], start};
  p.boxMax = Vector4{hi[0], hi[1], hi[2], start + c.length};
  p.p = c.p;
  p.u = c.u;
  p.length = c.length;
  p.radius = c.radius;
  p.radiusSq = c.radius * c.radius;
}

bool BasicCullingVolume::ConeContainsPoint(const BasicCullingVolume& cone, const Vector4& x) {
  const ConeShape& c = cone.cone;
  const float e = cull::Dot3(cull::Sub(x, c.p), c.u);
  // The start plane counts as inside, the far plane does not.
  if (e < 0.0f || e >= c.length) return false;
  // Radius interpolated along the axis: halfway between r0 1 and r1 4 it is 2.5, so the squared
  // distance must be below 6.25.
  const float rho = c.r0 + (c.r1 - c.r0) * e / c.length;
  const Vector4 off = cull::Sub(cull::Add(c.p, cull::Scale(c.u, e)), x);
  return cull::Dot3(off, off) < rho * rho;
}

bool BasicCullingVolume::CapsuleContainsPoint(const BasicCullingVolume& capsule, const Vector4& x) {
  const CapsuleShape& c = capsule.capsule;
  Vector4 nearest;
  // Measuring from the segment rounds the ends off; comparing squares avoids a root, and radius 0
  // contains nothing.
  NearestPointOnSegment(x, &nearest, c.p, cull::Add(c.p, cull::Scale(c.u, c.length)));
  const Vector4 off = cull::Sub(x, nearest);
  return cull::Dot3(off, off) < c.radius * c.radius;
}

}  // namespace zyn
