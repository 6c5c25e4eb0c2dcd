#pragma once
// The one bounding-volume type of the scene: five four-float vectors of shape data and a
// kind word. The bounds of a cell group, an entity's local and world bounds, a light's
// volume and a traversal query are all one of these.
//
//   zyn::BasicCullingVolume light;
//   light.SetCone(position, position + reach * direction, 0.1f, spread);
//   zyn::BasicCullingVolume prepared;
//   prepared.CopyConverted(light);                    // kind 2, with its world box
//   light.Transform(toWorld);
//
// Kinds: 0 sphere, 1 cone (a tapered capsule), 2 prepared cone, 3 capsule, 4 prepared
// capsule, 5 oriented box, 9 empty (touches nothing), 10 unbounded (contains everything).
// Each kind's payload keeps its fields at fixed offsets, which the culling jobs read.

#include <cstddef>
#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/scene/culling/OrientedBox.h"

namespace zyn {

struct Frustum;

enum CullingVolumeKind : uint32_t {
  kVolumeSphere = 0,
  kVolumeCone = 1,
  kVolumePreparedCone = 2,
  kVolumeCapsule = 3,
  kVolumePreparedCapsule = 4,
  kVolumeOrientedBox = 5,
  kVolumeEmpty = 9,
  kVolumeUnbounded = 10,
};

/// Kind 1: a cone of half angle theta whose apex lies f behind the start disc, cut at the
/// start disc (radius r0 around p) and capped by a sphere of radius H = L + f around the apex.
struct ConeShape {
  Vector4 p;        ///< centre of the start disc
  Vector4 u;        ///< unit axis towards the far end
  float r1;         ///< radius at distance L from p
  float length;     ///< L
  float r0;         ///< radius of the start disc
  float f;          ///< apex distance behind p: L r0 / (r1 - r0)
  float lengthSq;   ///< L^2
  float r1Sq;       ///< r1^2
  float cosSq;      ///< cos^2 theta = L^2 / (L^2 + (r1 - r0)^2)
  float sinSq;      ///< 1 - cos^2 theta
  float capCos;     ///< H cos theta
  float capSin;     ///< H sin theta
};

/// Kind 2, written from a cone: its world box, the apex and the terms the tests use.
struct PreparedConeShape {
  Vector4 boxMin;  ///< w: p.u of the source
  Vector4 boxMax;  ///< w: p.u + L
  Vector4 apex;    ///< p - f u
  Vector4 u;
  float capSq;     ///< H^2 = (L + f)^2
  float cosSq;
  float tanHalf;   ///< r1 / H
  float f;
};

/// Kind 3: the segment from p to p + L u swept by radius r.
struct CapsuleShape {
  Vector4 p;
  Vector4 u;  ///< unit
  float radius;
  float length;
};

/// Kind 4, written from a capsule.
struct PreparedCapsuleShape {
  Vector4 boxMin;  ///< w: p.u
  Vector4 boxMax;  ///< w: p.u + L
  Vector4 p;
  Vector4 u;
  float length;
  float radius;
  float radiusSq;
  float spare;  ///< left as it was by the preparation
};

struct alignas(16) BasicCullingVolume {
  static constexpr uint32_t kPayloadRows = 5;

  union {
    Vector4 rows[kPayloadRows];
    Vector4 sphere;  ///< kind 0: centre x, y, z, radius in w
    ConeShape cone;
    PreparedConeShape preparedCone;
    CapsuleShape capsule;
    PreparedCapsuleShape preparedCapsule;
    OrientedBox box;  ///< kind 5
  };
  uint32_t kind;

  /// Kind 1 from start to end with start radius r0 and end radius r1 (r1 > r0).
  void SetCone(const Vector4& start, const Vector4& end, float r0, float r1);
  /// Moves the volume by a rotation with translation: sphere centres, cone and capsule
  /// starts as points, their axes as vectors, box axes as vectors and its centre as a
  /// point; radii and lengths stay (a scaling matrix does not grow a sphere).
  void Transform(const Matrix& m);
  /// Adds delta to the sphere centre, the cone or capsule start, or the box centre.
  void Translate(const Vector4& delta);
  /// The sphere centre, the cone or capsule start, the box centre, else zero.
  Vector4 GetCenter() const;
  /// r^2 of a sphere, |A0 + A1 + A2|^2 of a box, -1 for every other kind.
  float GetRadiusSquared() const;
  /// A bounding sphere of a sphere or box; centre 0 and radius 0 for other kinds.
  void GetSphere(Vector4* centre, float* radius) const;
  /// max(0, |ca - cb| - ra - rb) over the spheres of GetSphere.
  static float Distance(const BasicCullingVolume& a, const BasicCullingVolume& b);
  /// The interval {low, high, 0, 0} on a unit axis for kinds 0, 1, 3, 5 and 10; other kinds
  /// leave out untouched.
  void ProjectOntoAxis(Vector4* out, const Vector4& axis) const;
  /// A cone becomes a prepared cone, a capsule a prepared capsule; other kinds are copied.
  void CopyConverted(const BasicCullingVolume& source);
  /// CopyConverted of the volume itself, for cones and capsules.
  void ConvertInPlace();
  /// false for the empty kind; the sphere, cone, capsule and box against the frustum's
  /// planes; true for every other kind.
  bool IntersectsFrustum(const Frustum& frustum) const;

  /// Cone interval on the unit axis d, each end splatted.
  static void ProjectConeSplat(const BasicCullingVolume& cone, Vector4* outMin, Vector4* outMax, const Vector4& d);
  /// {min, max, 0, 0} of ProjectConeSplat.
  static void ProjectCone(const BasicCullingVolume& cone, Vector4* out, const Vector4& d);
  /// Capsule interval on the unit axis d (a cylinder with flat ends), each end splatted.
  static void ProjectCylinderSplat(const BasicCullingVolume& capsule, Vector4* outMin, Vector4* outMax,
                                   const Vector4& d);
  static void ProjectCylinder(const BasicCullingVolume& capsule, Vector4* out, const Vector4& d);
  /// Writes the prepared form of a cone (kind word left to the caller).
  static void PrepareCone(BasicCullingVolume* out, const BasicCullingVolume& cone);
  /// Writes the prepared form of a capsule (kind word left to the caller).
  static void PrepareCylinder(BasicCullingVolume* out, const BasicCullingVolume& capsule);
  /// x strictly inside the cone between its start disc and its far end.
  static bool ConeContainsPoint(const BasicCullingVolume& cone, const Vector4& x);
  /// x strictly closer than r to the capsule's segment.
  static bool CapsuleContainsPoint(const BasicCullingVolume& capsule, const Vector4& x);
};

static_assert(offsetof(BasicCullingVolume, kind) == 80);
static_assert(offsetof(ConeShape, r1) == 32 && offsetof(ConeShape, capSin) == 68);
static_assert(offsetof(PreparedConeShape, capSq) == 64 && offsetof(PreparedConeShape, f) == 76);
static_assert(offsetof(CapsuleShape, radius) == 32 && offsetof(CapsuleShape, length) == 36);
static_assert(offsetof(PreparedCapsuleShape, length) == 64 && offsetof(PreparedCapsuleShape, spare) == 76);

/// Adds delta to two points.
void TranslatePointPair(Vector4* a, Vector4* b, const Vector4& delta);
/// Multiplies the four rows of a 4x4 block component-wise by scale.
void ScaleRows(Vector4* rows, const Vector4& scale);
/// Sorts 32-bit values ascending: a bubble sort that stops after a pass without swaps up to
/// 7 values, the library sort above.
void SortPointers(uint32_t* values, uint32_t count);

}  // namespace zyn
