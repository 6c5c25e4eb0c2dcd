/*
 * Answers whether two culling volumes meet by switching on the kind of one, then of the other, and
 * running the test for that pairing. Sphere and box pairs rest on the squared distance from a
 * point to an oriented box, while cones and capsules against boxes compare projected intervals.
 * Several tests are deliberately loose in one direction: they may report a meeting for volumes
 * that narrowly miss. Pairings without a case of their own fall to a default that also reports a
 * meeting, so an undecided object is kept rather than culled.
 */
#include "engine/scene/culling/VolumePairTests.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/culling/AxisProjection.h"
#include "engine/scene/culling/CullingAnswer.h"
#include "engine/scene/culling/CullingLanes.h"
#include "engine/scene/culling/Polytope.h"
#include "engine/scene/culling/TerrainNode.h"

namespace zyn {

namespace {

/// A half axis whose squared length is below this counts as this long.
constexpr float kShortestAxisSq = 1.0e-32f;


/// The point of the box closest to p, relative to the box's centre.
Vector4 ClosestOffsetInBox(const Vector4& p, const OrientedBox& box) {
  // Each axis carries its half length, so its dot product with d is clamped to plus or minus the
  // squared length and divided by it, giving t in [-1, 1]. For axis (2, 0, 0) and d = (3, 0, 0), 6
  // is clamped to 4 and t is 1. Summing the three parts gives the nearest point only when the axes
  // are perpendicular. A zero axis contributes nothing, since the divisor has a floor.
  const Vector4 d = cull::Xyz(cull::Sub(p, box.centre));
  Vector4 closest{0.0f, 0.0f, 0.0f, 0.0f};
  for (const Vector4& axis : box.axes) {
    const float lengthSq = cull::Dot3(axis, axis);
    const float t = std::clamp(cull::Dot3(axis, d), -lengthSq, lengthSq) / std::max(lengthSq, kShortestAxisSq);
    closest = cull::Add(closest, cull::Scale(cull::Xyz(axis), t));
  }
  return closest;
}

float SquaredDistanceToBox(const Vector4& p, const OrientedBox& box) {
  // The result is zero, up to rounding, for a point within the box, so callers need no separate
  // containment check.
  const Vector4 d = cull::Xyz(cull::Sub(p, box.centre));
  const Vector4 off = cull::Sub(d, ClosestOffsetInBox(p, box));
  return cull::Dot3(off, off);
}

/// Do [lo, hi] and the box's interval on axis meet?
bool Meets(float lo, float hi, const Vector4& boxInterval) { return !(boxInterval.y < lo || boxInterval.x > hi); }

/// The swept volume's axis and the box's three normalised axes as separating candidates.
template <typename VolumeInterval>
bool SweptOrientedBox(const Vector4& p, const Vector4& u, float length, const OrientedBox& box,
                      VolumeInterval volumeInterval) {
  // Only four directions are tried, the sweep axis and the box's own three. True therefore means
  // that no gap was found on these, not that the volumes certainly touch.
  Vector4 onAxis;
  ProjectOrientedBox(box, &onAxis, u);
  const float start = cull::Dot3(u, p);
  if (!Meets(start, start + length, onAxis)) return false;
  for (const Vector4& axis : box.axes) {
    const float half = std::sqrt(cull::Dot3(axis, axis));
    // With n of unit length, the box spans exactly c - half to c + half. A zero half axis turns n
    // into NaN; under IEEE rules the comparisons in Meets are then false, so that axis rejects
    // nothing.
    const Vector4 n = cull::Scale(cull::Xyz(axis), 1.0f / half);
    const float c = cull::Dot3(n, box.centre);
    Vector4 volume;
    volumeInterval(&volume, n);
    if (!Meets(volume.x, volume.y, Vector4{c - half, c + half, 0.0f, 0.0f})) return false;
  }
  return true;
}

}  // namespace

bool SphereCapsule(const Vector4& sphere, const CapsuleShape& capsule) {
  // h is the point on the segment nearest the sphere's centre. With p at the origin, u = (0, 0,
  // 1), length 4 and radius 1, a sphere of radius 2 at (0, 2, 6) gives h = 4 and a squared
  // distance of 8, below 9, so they overlap.
  const float h = std::clamp(cull::Dot3(capsule.u, cull::Sub(sphere, capsule.p)), 0.0f, capsule.length);
  const Vector4 off = cull::Sub(sphere, cull::Add(capsule.p, cull::Scale(capsule.u, h)));
  const float reach = capsule.radius + sphere.w;
  return cull::Dot3(off, off) < reach * reach;
}

bool SphereOrientedBox(const Vector4& sphere, const OrientedBox& box) {
  // The comparison is strict: a sphere that just touches the box does not overlap it, nor does one
  // of zero radius anywhere.
  return SquaredDistanceToBox(sphere, box) < sphere.w * sphere.w;
}

bool SphereCone(const Vector4& sphere, const ConeShape& cone) {
  const float r = sphere.w;
  const Vector4 v = cull::Xyz(cull::Sub(sphere, cone.p));
  const float h = cull::Dot3(cone.u, v);
  // Level with or past the far end, the end disc is treated as a ball of radius r1, which is
  // looser than the flat disc.
  if (h >= cone.length) {
    if (h > cone.length + r) return false;
    const Vector4 off = cull::Sub(v, cull::Scale(cull::Xyz(cone.u), cone.length));
    const float reach = cone.r1 + r;
    return cull::Dot3(off, off) < reach * reach;
  }
  if (h < -r) return false;
  const float s = cone.r1 - cone.r0;
  const float slant = std::sqrt(s * s + cone.length * cone.length);
  const Vector4 fromAxis = cull::Sub(v, cull::Scale(cull::Xyz(cone.u), h));
  // This is the cone's radius at h, widened by r measured square to the flank. With r0 = 0, r1 =
  // 3, length 4, r = 1 and h = 2, s is 3, slant is 5 and flank is 11 / 4 = 2.75, that is 1.5 of
  // cone plus 1.25 of sphere.
  const float flank = (h * s + slant * r) / cone.length + cone.r0;
  if (cull::Dot3(fromAxis, fromAxis) >= flank * flank) return false;
  // Above this height the sphere's nearest flank point lies on the cone itself; in the same
  // example the limit is -0.6. Below it the near end decides, again tested as a ball, of radius
  // r0.
  if (h > -(s * r / slant)) return true;
  const float reach = cone.r0 + r;
  return cull::Dot3(v, v) < reach * reach;
}

bool OrientedBoxOrientedBox(const OrientedBox& query, const OrientedBox& box) {
  // For perpendicular half axes this sum reaches a corner, so the query is replaced by its
  // enclosing sphere: half lengths 1, 2 and 2 give a squared radius of 9. The test is thus loose,
  // and swapping the two boxes can change the answer.
  const Vector4 diagonal = cull::Add(cull::Add(query.axes[0], query.axes[1]), query.axes[2]);
  return SquaredDistanceToBox(query.centre, box) < cull::Dot3(diagonal, diagonal);
}

bool ConeOrientedBox(const BasicCullingVolume& cone, const OrientedBox& box) {
  return SweptOrientedBox(cone.cone.p, cone.cone.u, cone.cone.length, box, [&cone](Vector4* out, const Vector4& n) {
    BasicCullingVolume::ProjectCone(cone, out, n);
  });
}

bool CapsuleOrientedBox(const BasicCullingVolume& capsule, const OrientedBox& box) {
  return SweptOrientedBox(capsule.capsule.p, capsule.capsule.u, capsule.capsule.length, box,
                          [&capsule](Vector4* out, const Vector4& n) { BasicCullingVolume::ProjectCylinder(capsule, out, n); });
}

bool SphereInPolytopeBlock(const Vector4& sphere, const PolytopeBlock& block) {
  const Vector4* planes = block.Planes();
  const PolytopeBounds* bounds = block.Bounds();
  for (uint32_t i = 0; i < block.planeCount; ++i) {
    // The dot product leaves out the planes' fourth component because the bounds hold the volume's
    // full interval on each normal. Widening that interval by sphere.w assumes unit normals. Only
    // plane directions are tried, so a sphere just off an edge or corner can still pass.
    const float d = cull::Dot3(planes[i], sphere);
    if (bounds[i].min - sphere.w > d || bounds[i].max + sphere.w < d) return false;
  }
  return true;
}

float PointOrientedBoxDistance(const Vector4& p, const OrientedBox& box) {
  return std::sqrt(SquaredDistanceToBox(p, box));
}

float SphereSurfaceDistance(const Vector4& p, const Vector4& sphere) {
  const Vector4 d = cull::Sub(p, sphere);
  // Points inside the sphere get a distance of 0 rather than a negative one.
  return std::max(std::sqrt(cull::Dot3(d, d)) - sphere.w, 0.0f);
}

bool SphereAgainstVolume(const BasicCullingVolume& query, const BasicCullingVolume& sphere) {
  // The pair tests take the sphere first, so the arguments swap places here according to which
  // side is the sphere.
  switch (query.kind) {
    case kVolumeSphere:
      return SpheresOverlap(query.sphere, sphere.sphere);
    case kVolumeCone:
      return SphereCone(sphere.sphere, query.cone);
    case kVolumeCapsule:
      return SphereCapsule(sphere.sphere, query.capsule);
    case kVolumeOrientedBox:
      return SphereOrientedBox(sphere.sphere, query.box);
    case kVolumeEmpty:
      return false;
    default:
      return true;
  }
}

bool ConeAgainstVolume(const BasicCullingVolume& query, const BasicCullingVolume& cone) {
  // Only spheres and oriented boxes have a geometric test against a cone; a cone or capsule query
  // is accepted untested.
  switch (query.kind) {
    case kVolumeSphere:
      return SphereCone(query.sphere, cone.cone);
    case kVolumeOrientedBox:
      return ConeOrientedBox(cone, query.box);
    case kVolumeEmpty:  // an empty query rejects a cone as it rejects every other kind
      return false;
    default:
      return true;
  }
}

bool CapsuleAgainstVolume(const BasicCullingVolume& query, const BasicCullingVolume& capsule) {
  switch (query.kind) {
    case kVolumeSphere:
      return SphereCapsule(query.sphere, capsule.capsule);
    case kVolumeOrientedBox:
      return CapsuleOrientedBox(capsule, query.box);
    case kVolumeEmpty:
      return false;
    default:
      return true;
  }
}

int OrientedBoxAgainstVolume(const BasicCullingVolume& query, const BasicCullingVolume& box) {
  // The yes-or-no tests can report overlapping at best. Inside comes only from the cone
  // classifiers or an unbounded query, so a caller must not read overlapping as proof that the box
  // sticks out.
  switch (query.kind) {
    case kVolumeSphere:
      return SphereOrientedBox(query.sphere, box.box) ? kCullingOverlapping : kCullingApart;
    case kVolumeCone:
      return ConeAgainstOrientedBox(query, box.box);
    case kVolumePreparedCone:
      return PreparedConeAgainstOrientedBox(query, box.box);
    case kVolumeCapsule:
      return CapsuleOrientedBox(query, box.box) ? kCullingOverlapping : kCullingApart;
    case kVolumeOrientedBox:
      return OrientedBoxOrientedBox(query.box, box.box) ? kCullingOverlapping : kCullingApart;
    case kVolumeEmpty:
      return kCullingApart;
    case kVolumeUnbounded:
      return kCullingInside;
    default:
      return kCullingOverlapping;
  }
}

bool VolumesOverlapOfKinds(const BasicCullingVolume& query, const BasicCullingVolume& candidate) {
  // The candidate's kind picks the helper, and the helper then switches on the query's. The graded
  // box answer is reduced to a plain yes for anything but apart.
  switch (candidate.kind) {
    case kVolumeSphere:
      return SphereAgainstVolume(query, candidate);
    case kVolumeCone:
      return ConeAgainstVolume(query, candidate);
    case kVolumeCapsule:
      return CapsuleAgainstVolume(query, candidate);
    case kVolumeOrientedBox:
      return OrientedBoxAgainstVolume(query, candidate) != kCullingApart;
    case kVolumeEmpty:
      return false;
    case kVolumeUnbounded:
      // An unbounded candidate meets every query except an empty one, which contains nothing to
      // meet.
      return query.kind != kVolumeEmpty;
    default:
      return true;
  }
}

int ClassifyBoxAgainstVolume(const BasicCullingVolume& query, const CentreExtentBox& box) {
  switch (query.kind) {
    case kVolumeSphere:
      return ClassifySphereBox(query.sphere, box);
    case kVolumeCone:
      // Plain cones and capsules are prepared again on each call, so a query run over many boxes
      // is cheaper in its prepared kind.
      return ClassifyConeBox(query, box);
    case kVolumePreparedCone:
      return ClassifyPreparedConeBox(query, box);
    case kVolumeCapsule:
      return ClassifyCapsuleBox(query, box);
    case kVolumePreparedCapsule:
      return ClassifyPreparedCapsuleBox(query, box);
    case kVolumeEmpty:
      return kCullingApart;
    default:
      return kCullingInside;
  }
}

bool ShadowVolumeTest(const BasicCullingVolume& candidate, const PolytopeBlock& block) {
  switch (candidate.kind) {
    case kVolumeSphere:
      return SphereInPolytopeBlock(candidate.sphere, block);
    case kVolumeOrientedBox: {
      // The node is only a wrapper that lets the box use the terrain test, which reads the box and
      // none of the packed tree fields. Those fields share the centre's fourth word, so after the
      // copy they mean nothing here.
      TerrainNode node;
      node.box = candidate.box;
      return TerrainNode::TestPolytopeBlock(node, block) != kCullingApart;
    }
    case kVolumeEmpty:
      return false;
    default:
      return true;
  }
}

}  // namespace zyn
