#pragma once
// Bounding volumes against each other: an entity's volume against a query (a light's range,
// a cell's bounds, a view's region), a group's box against a query, a volume against a
// light's shadow-caster block. Boolean tests answer true when the two may overlap;
// three-way tests answer 0 apart, 1 overlapping, 2 the candidate wholly inside the query.
//
//   if (zyn::VolumesOverlap(lightRange, entity.worldBounds)) ...
//   switch (zyn::ClassifyBoxAgainstVolume(query, groupBounds)) { ... }   // 2: take the group whole
//   if (zyn::ShadowVolumeTest(entity.worldBounds, casters)) ...

#include "engine/core/math/Vector.h"
#include "engine/scene/culling/BasicCullingVolume.h"
#include "engine/scene/culling/OrientedBox.h"

namespace zyn {

struct PolytopeBlock;

/// |c1 - c2|^2 < (r1 + r2)^2, the dot product summed x + (y + z) in plain floats.
inline bool SpheresOverlap(const Vector4& a, const Vector4& b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  const float reach = a.w + b.w;
  return dx * dx + (dy * dy + dz * dz) < reach * reach;
}
/// VolumesOverlap for any pair of kinds.
bool VolumesOverlapOfKinds(const BasicCullingVolume& query, const BasicCullingVolume& candidate);
/// May the candidate overlap the query? By the candidate's kind, then the query's. Two
/// spheres, the pair the light jobs test entity after entity, are tested here inline.
inline bool VolumesOverlap(const BasicCullingVolume& query, const BasicCullingVolume& candidate) {
  if (query.kind == kVolumeSphere && candidate.kind == kVolumeSphere) return SpheresOverlap(query.sphere, candidate.sphere);
  return VolumesOverlapOfKinds(query, candidate);
}
/// 0, 1 or 2 for an axis-aligned box against a query of any kind.
int ClassifyBoxAgainstVolume(const BasicCullingVolume& query, const CentreExtentBox& box);
/// 0, 1 or 2 for an oriented-box candidate against a query of any kind.
int OrientedBoxAgainstVolume(const BasicCullingVolume& query, const BasicCullingVolume& box);
/// May the candidate cast a shadow into the block's volume?
bool ShadowVolumeTest(const BasicCullingVolume& candidate, const PolytopeBlock& block);

/// The second-level dispatch on the query's kind for each candidate kind.
bool SphereAgainstVolume(const BasicCullingVolume& query, const BasicCullingVolume& sphere);
bool ConeAgainstVolume(const BasicCullingVolume& query, const BasicCullingVolume& cone);
bool CapsuleAgainstVolume(const BasicCullingVolume& query, const BasicCullingVolume& capsule);

// Kernels. Spheres are {centre, radius in w}; cones and capsules their volume kinds.
/// The sphere against the capsule's segment (round ends), strict.
bool SphereCapsule(const Vector4& sphere, const CapsuleShape& capsule);
/// The sphere against the box's closest point to its centre, strict.
bool SphereOrientedBox(const Vector4& sphere, const OrientedBox& box);
/// The sphere against the cone's flank, far cap and start disc.
bool SphereCone(const Vector4& sphere, const ConeShape& cone);
/// The candidate box's closest point to the query box's centre within the query box's
/// bounding sphere.
bool OrientedBoxOrientedBox(const OrientedBox& query, const OrientedBox& box);
/// Separation on the volume's axis and on the box's three axes.
bool ConeOrientedBox(const BasicCullingVolume& cone, const OrientedBox& box);
bool CapsuleOrientedBox(const BasicCullingVolume& capsule, const OrientedBox& box);
/// The sphere against every plane's bounds of the block (no planes: overlap).
bool SphereInPolytopeBlock(const Vector4& sphere, const PolytopeBlock& block);

/// 0, 1 or 2: the box against a sphere, cone, capsule or their prepared forms.
int ClassifySphereBox(const Vector4& sphere, const CentreExtentBox& box);
int ClassifyConeBox(const BasicCullingVolume& cone, const CentreExtentBox& box);
int ClassifyPreparedConeBox(const BasicCullingVolume& cone, const CentreExtentBox& box);
int ClassifyCapsuleBox(const BasicCullingVolume& capsule, const CentreExtentBox& box);
int ClassifyPreparedCapsuleBox(const BasicCullingVolume& capsule, const CentreExtentBox& box);
/// 0, 1 or 2: an oriented box against a cone or a prepared cone.
int ConeAgainstOrientedBox(const BasicCullingVolume& cone, const OrientedBox& box);
int PreparedConeAgainstOrientedBox(const BasicCullingVolume& cone, const OrientedBox& box);

/// |p - the box's closest point|; 0 inside.
float PointOrientedBoxDistance(const Vector4& p, const OrientedBox& box);
/// max(|p - c| - r, 0).
float SphereSurfaceDistance(const Vector4& p, const Vector4& sphere);

}  // namespace zyn
