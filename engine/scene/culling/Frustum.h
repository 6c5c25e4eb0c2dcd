#pragma once
// The convex view volume of a camera, or of a polygon seen from an eye point: outward
// planes and the corner points (verts) that bound them.
//
//   zyn::Frustum view;
//   view.Init();
//   view.allocator = &zyn::DefaultCullingAllocator::Shared();
//   view.SetFromCamera(camera);                               // view space, then the camera matrix
//   if (zyn::Frustum::IntersectsSphere(volume, view)) ...     // false: wholly outside one plane
//
// Topology shared by every builder: the verts hold two rings of k verts, the near ring first
// and the far ring behind it (far vert i behind near vert i); plane 0 is the near plane,
// plane 1 the far plane, plane j + 2 the side through near verts j - 1 and j (cyclic) and
// their far partners. The camera builders use k = 4, ordered (-x, -y), (+x, -y), (+x, +y),
// (-x, +y) in view space (x across the width, y across the height, z along the view).

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/scene/culling/CullingArray.h"
#include "engine/scene/culling/Plane.h"

namespace zyn {

struct PointSet;
struct ViewVolume;

struct BasicCullingVolume;

/// The camera fields a frustum is built from: distances along the view, the full vertical
/// field of view in radians (0 selects a parallel view of width x height), width over
/// height, and the camera matrix that takes view space to the world.
struct FrustumCamera {
  float nearDistance;
  float farDistance;
  float fieldOfView;
  float aspect;
  float width;
  float height;
  Matrix camera;
};

struct alignas(16) Frustum {
  /// Perspective: the eye point; parallel: the view direction (0, 0, 1) before a transform.
  Vector4 eye;
  CullingAllocator* allocator;
  /// 1: the planes meet at the eye; 0: parallel.
  uint8_t perspective;
  CullingArray planes;  ///< Plane elements, tag "Frustum Planes"
  CullingArray verts;   ///< Vector4 elements, tag "Frustum Verts"

  Plane* Planes() { return planes.Elements<Plane>(); }
  const Plane* Planes() const { return planes.Elements<Plane>(); }
  Vector4* Verts() { return verts.Elements<Vector4>(); }
  const Vector4* Verts() const { return verts.Elements<Vector4>(); }

  /// Empties both arrays (the allocator is the owner's to set).
  void Init();
  /// A view-space perspective frustum: fov the full vertical angle, aspect width / height.
  void SetPerspective(float fov, float aspect, float nearDistance, float farDistance);
  /// A view-space parallel frustum width x height across.
  void SetOrthographic(float width, float height, float nearDistance, float farDistance);
  /// The camera's frustum (parallel when its field of view is 0), moved by its matrix.
  void SetFromCamera(const FrustumCamera& camera);
  /// The off-centre frustum through [x0, x1] x [y0, y1] of the projected image (-1..1 is the
  /// whole image), unprojected by the inverse of projection, moved by the camera matrix.
  void SetFromProjection(float nearDistance, float farDistance, float x0, float y0, float x1, float y1,
                         const Matrix& projection, const Matrix& camera);
  /// The volume seen through a convex polygon of k verts from eye (perspective) or along
  /// direction (parallel), cut at near and far. Every polygon vert must lie in front of the
  /// eye; the polygon's winding decides which way the normals face.
  void SetFromPolygon(const Vector4& eyePoint, const Vector4& direction, float nearDistance, float farDistance,
                      const Vector4* polygon, uint32_t k, uint8_t perspectiveFlag);
  /// The frustum of a view volume's screen rectangle [minX, maxX] x [minY, maxY] between its
  /// limits: corners laid along its axes, side planes through its eye (or along its view
  /// direction), near and far its limits less eye . direction; its eye the volume's.
  static void FromViewVolume(Frustum* frustum, float minX, float maxX, float minY, float maxY, const ViewVolume& volume);
  /// Writes the verts as a point set (a count, 12 bytes not written, the points); returns
  /// the bytes written, 16 x (count + 1).
  uint32_t SerialiseVerts(PointSet* out) const;
  /// Moves verts and planes by v; the eye field stays.
  void Translate(const Vector4& v);
  /// Takes the frustum from view space into the matrix's space; a matrix of positive
  /// determinant reverses each ring and the side planes from index 3 on, so the topology
  /// still holds.
  void Transform(const Matrix& m);
  /// The smallest and largest vert on the axis (at least one vert).
  void ProjectVerts(float* outMin, float* outMax, const Vector4& axis) const;

  /// Plane-set tests: false when the volume lies wholly outside one plane, true when it may
  /// touch the set. They read the plane array alone.
  static bool IntersectsSphere(const BasicCullingVolume& sphere, const Frustum& frustum);
  static bool IntersectsOrientedBox(const BasicCullingVolume& box, const Frustum& frustum);
  static bool IntersectsCone(const Frustum& frustum, const BasicCullingVolume& cone);
  static bool IntersectsCapsule(const Frustum& frustum, const BasicCullingVolume& capsule);

 private:
  void ResizeArrays(uint32_t planeCount, uint32_t vertCount);
  void PlanesFromCameraVerts();
  void Rebuild(uint32_t ringSize);
};

/// The cone test against count planes (count at least 1): the cone's axis segment, its
/// radius varying from the start to the end radius, is cut by each plane but the last;
/// the last plane only answers.
bool PlanesIntersectCone(const Plane* planes, const BasicCullingVolume& cone, uint32_t count);

}  // namespace zyn
