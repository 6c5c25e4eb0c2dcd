#pragma once
// The convex hull that bounds a light's shadow casters: the camera's frustum joined with a
// local light's position, or swept far towards a directional light. It keeps its corner
// points, candidate separating axes with the hull's extent (bounds) on each, and its edge
// directions, from which separating-axis sets derive more axes.
//
//   zyn::Polytope casters;
//   casters.Init();
//   casters.allocator = &arena;
//   casters.BuildShadowCaster(view, lightPosition, true);
//   if (casters.TestCentreExtentBox(bounds) != 0) ...   // 0 outside, 1 crossing, 2 inside
//
// After a build bounds.count equals planes.count and bounds[i] is {min, max} of the verts on
// planes[i], whose xyz are then unit length.

#include <cstddef>
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/scene/culling/CullingArray.h"
#include "engine/scene/culling/OrientedBox.h"
#include "engine/scene/culling/Plane.h"

namespace zyn {

struct Frustum;
struct Matrix;
struct PolytopeBlock;

/// A hull's extent on one axis.
struct PolytopeBounds {
  float min;
  float max;
};

/// A face of a general convex hull: its outward plane and its verts in order around it.
struct HullFace {
  Plane plane;
  uint32_t vertCount;
  const uint32_t* verts;
};

/// An edge of a general convex hull: its two verts and the two faces that meet at it.
struct HullEdge {
  uint32_t a;
  uint32_t b;
  uint32_t face1;
  uint32_t face2;
};

struct Polytope {
  CullingAllocator* allocator;
  CullingArray verts;   ///< Vector4, tag "Polytope Verts"
  CullingArray planes;  ///< Vector4 axes, tag "Polytope Planes"
  CullingArray bounds;  ///< PolytopeBounds, tag "Polytope Bounds"
  CullingArray edges;   ///< Vector4 directions, tag "Polytope Edges"

  Vector4* Verts() { return verts.Elements<Vector4>(); }
  const Vector4* Verts() const { return verts.Elements<Vector4>(); }
  Vector4* Planes() { return planes.Elements<Vector4>(); }
  const Vector4* Planes() const { return planes.Elements<Vector4>(); }
  PolytopeBounds* Bounds() { return bounds.Elements<PolytopeBounds>(); }
  const PolytopeBounds* Bounds() const { return bounds.Elements<PolytopeBounds>(); }
  Vector4* Edges() { return edges.Elements<Vector4>(); }
  const Vector4* Edges() const { return edges.Elements<Vector4>(); }

  /// Empties all four arrays (the allocator is the owner's to set).
  void Init();
  /// The hull of the frustum and the light: local, l is the light's position; otherwise l
  /// points towards the light and its length is the sweep distance.
  void BuildShadowCaster(const Frustum& frustum, const Vector4& l, bool local);
  /// The same for the part of the frustum on the non-negative side of the clip plane:
  /// empty when the plane leaves nothing of it.
  void BuildClippedShadowCaster(const Frustum& frustum, const Plane& clip, const Vector4& l, bool local);
  /// The hull of a convex polyhedron and a light position.
  void BuildFromHullAndPoint(const Vector4* hullVerts, const HullFace* faces, const HullEdge* hullEdges,
                             uint32_t vertCount, uint32_t faceCount, uint32_t edgeCount, const Vector4& l);
  /// A convex polyhedron swept along d (not normalised).
  void BuildFromHullAndDirection(const Vector4* hullVerts, const HullFace* faces, const HullEdge* hullEdges,
                                 uint32_t vertCount, uint32_t faceCount, uint32_t edgeCount, const Vector4& d);
  /// Makes the axes unit and fills the bounds.
  void ComputeBounds();
  /// {min, max, 0, 0} of the verts on the axis (at least one vert).
  void ProjectVerts(Vector4* out, const Vector4& axis) const;
  /// 0 outside, 1 crossing, 2 inside (a polytope without axes gives 1); a box touching a
  /// bound from outside crosses.
  int TestCentreExtentBox(const CentreExtentBox& box) const;
  /// Bytes of the block Flatten writes.
  size_t FlattenedBytes() const;
  /// Writes the polytope as one block into 16-aligned room of FlattenedBytes.
  void Flatten(PolytopeBlock* out) const;
};

/// The polytope as one contiguous block that jobs read: a header, then the verts, planes
/// and edges (16 bytes each), and at 16 x (1 + boundsOffset) bytes from the start one
/// bounds pair per plane (boundsOffset counts 16-byte units after the header: the three
/// counts' sum).
struct alignas(16) PolytopeBlock {
  /// The counts of a view volume's block: 8 verts, 5 planes, 6 edges.
  static constexpr uint32_t kViewVerts = 8;
  static constexpr uint32_t kViewPlanes = 5;
  static constexpr uint32_t kViewEdges = 6;

  uint32_t vertCount;
  uint32_t planeCount;
  uint32_t edgeCount;
  uint32_t boundsOffset;

  /// Bytes of a block with the view volume's counts.
  static constexpr size_t ViewBytes() {
    return ((kViewPlanes * 3 + 1) / 2 + kViewEdges + kViewVerts + 1) * sizeof(Vector4);
  }
  /// The header of a view volume's block.
  void SetDefaultCounts();
  /// Each plane's {min, max} over the verts.
  void UpdateBounds();
  /// Moves the verts by the offset and both ends of each plane's bounds with them.
  void Translate(const Vector4& offset);
  /// Adds plane . offset (x, y, z) to both ends of every plane's bounds.
  void ShiftBounds(const Vector4& offset);
  /// The verts as points, the planes and edges by the rotation, then the bounds again.
  void Transform(const Matrix& matrix);

  Vector4* Verts() { return reinterpret_cast<Vector4*>(this + 1); }
  Vector4* Planes() { return Verts() + vertCount; }
  Vector4* Edges() { return Planes() + planeCount; }
  PolytopeBounds* Bounds() { return reinterpret_cast<PolytopeBounds*>(reinterpret_cast<Vector4*>(this + 1) + boundsOffset); }

  const Vector4* Verts() const { return reinterpret_cast<const Vector4*>(this + 1); }
  const Vector4* Planes() const { return Verts() + vertCount; }
  const Vector4* Edges() const { return Planes() + planeCount; }
  const PolytopeBounds* Bounds() const {
    return reinterpret_cast<const PolytopeBounds*>(reinterpret_cast<const Vector4*>(this + 1) + boundsOffset);
  }
};

static_assert(sizeof(PolytopeBlock) == 16);

}  // namespace zyn
