// Boxes classified against spheres, cones and capsules: apart, overlapping, or wholly inside.
// The cone and capsule forms work on their prepared terms (the world box, the apex, the
// axis), so a plain cone or capsule is prepared first; the answers are the same.

#include <algorithm>
#include <cmath>

#include "engine/scene/culling/AxisProjection.h"
#include "engine/scene/culling/CullingAnswer.h"
#include "engine/scene/culling/CullingLanes.h"
#include "engine/scene/culling/VolumePairTests.h"

namespace zyn {

namespace {

constexpr int kCorners = 8;

/// A centre/half-extent box seen as the classifiers need it.
struct AxisBoxView {
  // The view only refers to the box, which must outlive it; the classifiers below build one for
  // the length of a call.
  const CentreExtentBox& box;
  Vector4 WorldHalf() const { return box.halfExtents; }
  const Vector4& Centre() const { return box.centre; }
  Vector4 On(const Vector4& axis) const { return ProjectBoxOntoAxis(box.centre, box.halfExtents, axis); }
  // Bits 0, 1 and 2 of i choose the plus side on X, Y and Z: corner 5 is (+x, -y, +z). The
  // oriented view uses the same scheme with its half axes.
  Vector4 Corner(int i) const {
    const Vector4& c = box.centre;
    const Vector4& e = box.halfExtents;
    return Vector4{(i & 1) ? c.x + e.x : c.x - e.x, (i & 2) ? c.y + e.y : c.y - e.y, (i & 4) ? c.z + e.z : c.z - e.z, 0.0f};
  }
};

/// An oriented box seen the same way: its world extent is |A0| + |A1| + |A2| per axis.
struct OrientedBoxView {
  const OrientedBox& box;
  Vector4 WorldHalf() const {
    const Vector4* a = box.axes;
    return Vector4{(std::fabs(a[0].x) + std::fabs(a[1].x)) + std::fabs(a[2].x),
                   (std::fabs(a[0].y) + std::fabs(a[1].y)) + std::fabs(a[2].y),
                   (std::fabs(a[0].z) + std::fabs(a[1].z)) + std::fabs(a[2].z), 0.0f};
  }
  const Vector4& Centre() const { return box.centre; }
  Vector4 On(const Vector4& axis) const {
    Vector4 out;
    ProjectOrientedBox(box, &out, axis);
    return out;
  }
  Vector4 Corner(int i) const {
    Vector4 p = cull::Xyz(box.centre);
    for (int k = 0; k < 3; ++k) p = (i >> k) & 1 ? cull::Add(p, cull::Xyz(box.axes[k])) : cull::Sub(p, cull::Xyz(box.axes[k]));
    return p;
  }
};

/// Does the box miss the volume's world box {boxMin, boxMax} on X, Y or Z?
template <typename Box>
bool MissesWorldBox(const Box& box, const Vector4& lo, const Vector4& hi) {
  // The comparisons are strict, so boxes that merely touch go on to the finer tests.
  const Vector4 half = box.WorldHalf();
  const Vector4& c = box.Centre();
  return hi.x < c.x - half.x || lo.x > c.x + half.x || hi.y < c.y - half.y || lo.y > c.y + half.y ||
         hi.z < c.z - half.z || lo.z > c.z + half.z;
}

template <typename Box>
int ClassifyAgainstPreparedCone(const PreparedConeShape& cone, const Box& box) {
  // Cheap rejections come first: the world boxes, then the interval along the cone's axis, whose
  // ends are kept in the w of boxMin and boxMax.
  if (MissesWorldBox(box, cone.boxMin, cone.boxMax)) return kCullingApart;
  const Vector4 along = box.On(cone.u);
  if (along.y < cone.boxMin.w || along.x > cone.boxMax.w) return kCullingApart;
  const Vector4 apex = cull::Xyz(cone.apex);
  Vector4 v[kCorners];
  int inside = 0;
  for (int i = 0; i < kCorners; ++i) {
    v[i] = cull::Sub(box.Corner(i), apex);
    const float g = cull::Dot3(v[i], cone.u);
    const float lengthSq = cull::Dot3(v[i], v[i]);
    // With u a unit vector, g is the corner's distance along the axis, and comparing squares tests
    // the angle without a root. Squaring loses the sign, so corners at g = 3 and g = -3 pass that
    // part alike; the comparison with f is made on g itself.
    const bool in = lengthSq < cone.capSq && g * g > cone.cosSq * lengthSq && g > cone.f;
    inside += in ? 1 : 0;
    // One corner in and another out settles the answer early: corner 0 in and corner 1 out gives
    // inside = 1 against i + 1 = 2. Past this loop the count is therefore either 0 or 8.
    if (inside != 0 && inside != i + 1) return kCullingOverlapping;  // the corners disagree
  }
  if (inside == kCorners) return kCullingInside;
  // No corner is inside, so a separating plane through the apex is sought for each corner. n is
  // the normal of the flank on that corner's side: with u = (0, 0, 1), tanHalf = 1 and v = (3, 0,
  // 1), g is 1, q is 3 and n is (3, 0, -3).
  for (int i = 0; i < kCorners; ++i) {
    const float g = cull::Dot3(v[i], cone.u);
    const Vector4 fromAxis = cull::Sub(cull::Scale(cull::Xyz(cone.u), g), v[i]);
    const float q = std::sqrt(cull::Dot3(fromAxis, fromAxis));
    const Vector4 n = cull::Sub(v[i], cull::Scale(cull::Xyz(cone.u), q * cone.tanHalf + g));
    const Vector4 extent = box.On(n);
    // The cone lies where the projection on n is at most the apex's, so a box starting above that
    // is clear of it. A corner on the axis gives n = 0, and 0 > 0 rejects nothing.
    if (extent.x > cull::Dot3(n, apex)) return kCullingApart;
  }
  return kCullingOverlapping;
}

template <typename Box>
int ClassifyAgainstPreparedCapsule(const PreparedCapsuleShape& capsule, const Box& box) {
  if (MissesWorldBox(box, capsule.boxMin, capsule.boxMax)) return kCullingApart;
  const Vector4 along = box.On(capsule.u);
  if (along.y < capsule.boxMin.w || along.x > capsule.boxMax.w) return kCullingApart;
  const Vector4 p = cull::Xyz(capsule.p);
  Vector4 v[kCorners];
  int inside = 0;
  for (int i = 0; i < kCorners; ++i) {
    v[i] = cull::Sub(box.Corner(i), p);
    const float g = cull::Dot3(v[i], capsule.u);
    const Vector4 fromAxis = cull::Sub(cull::Scale(cull::Xyz(capsule.u), g), v[i]);
    // A corner counts only when it lies beside the segment, from 0 to length along u. One beyond
    // either end counts as out at any distance, so a box reaching past an end is not reported as
    // inside.
    const bool in = g >= 0.0f && g <= capsule.length && cull::Dot3(fromAxis, fromAxis) - capsule.radiusSq <= 0.0f;
    inside += in ? 1 : 0;
  }
  if (inside == kCorners) return kCullingInside;
  if (inside > 0) return kCullingOverlapping;
  for (int i = 0; i < kCorners; ++i) {
    // Removing the part along u leaves n perpendicular to the axis, so the whole segment projects
    // to dot(n, p). n keeps its own length, hence the radius is scaled by |n| before the
    // comparison. If no corner finds a gap the answer stays overlapping, even for a box that
    // narrowly misses.
    const Vector4 n = cull::Sub(v[i], cull::Scale(cull::Xyz(capsule.u), cull::Dot3(v[i], capsule.u)));
    const Vector4 extent = box.On(n);
    if (extent.x > cull::Dot3(n, p) + capsule.radius * std::sqrt(cull::Dot3(n, n))) return kCullingApart;
  }
  return kCullingOverlapping;
}

BasicCullingVolume Prepared(const BasicCullingVolume& source) {
  // The conversion goes into a fresh volume, leaving the source as it was. Callers that test one
  // volume against many boxes save this work by preparing it once.
  BasicCullingVolume prepared;
  prepared.CopyConverted(source);
  return prepared;
}

}  // namespace

int ClassifySphereBox(const Vector4& sphere, const CentreExtentBox& box) {
  const Vector4 d = cull::Xyz(cull::Sub(sphere, box.centre));
  const Vector4& e = box.halfExtents;
  // Clamping gives the box point nearest the sphere's centre, and std::clamp needs half extents
  // that are not negative. With d = (5, 0, 0), e = (3, 1, 1) and radius 2, outside is (2, 0, 0); 4
  // > 4 fails, so touching counts as overlapping.
  const Vector4 clamped{std::clamp(d.x, -e.x, e.x), std::clamp(d.y, -e.y, e.y), std::clamp(d.z, -e.z, e.z), 0.0f};
  const Vector4 outside = cull::Sub(d, clamped);
  const float rSq = sphere.w * sphere.w;
  if (cull::Dot3(outside, outside) > rSq) return kCullingApart;
  // The sphere holds the whole box only if it holds the corner on the far side from its centre. In
  // that example the corner has x = -3, a reach of -8 on X alone, so the box is not inside.
  const Vector4 farthest{d.x > 0.0f ? -e.x : e.x, d.y > 0.0f ? -e.y : e.y, d.z > 0.0f ? -e.z : e.z, 0.0f};
  const Vector4 reach = cull::Sub(farthest, d);
  return cull::Dot3(reach, reach) < rSq ? kCullingInside : kCullingOverlapping;
}

int ClassifyPreparedConeBox(const BasicCullingVolume& cone, const CentreExtentBox& box) {
  // Only the prepared terms are read and the kind is not checked, so a plain cone must go through
  // ClassifyConeBox instead.
  return ClassifyAgainstPreparedCone(cone.preparedCone, AxisBoxView{box});
}

int ClassifyConeBox(const BasicCullingVolume& cone, const CentreExtentBox& box) {
  return ClassifyPreparedConeBox(Prepared(cone), box);
}

int ClassifyPreparedCapsuleBox(const BasicCullingVolume& capsule, const CentreExtentBox& box) {
  return ClassifyAgainstPreparedCapsule(capsule.preparedCapsule, AxisBoxView{box});
}

int ClassifyCapsuleBox(const BasicCullingVolume& capsule, const CentreExtentBox& box) {
  return ClassifyPreparedCapsuleBox(Prepared(capsule), box);
}

int PreparedConeAgainstOrientedBox(const BasicCullingVolume& cone, const OrientedBox& box) {
  return ClassifyAgainstPreparedCone(cone.preparedCone, OrientedBoxView{box});
}

int ConeAgainstOrientedBox(const BasicCullingVolume& cone, const OrientedBox& box) {
  return PreparedConeAgainstOrientedBox(Prepared(cone), box);
}

}  // namespace zyn
