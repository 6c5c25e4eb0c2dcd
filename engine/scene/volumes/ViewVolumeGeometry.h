#pragma once
// The small steps that every view-volume walk shares: which side of a node's plane a box
// lies on, the box around a polygon, and room for the two parts of a split on the stack.
//
//   const zyn::BoxExtent extent = zyn::BoxAlongPlane(node->plane, box);
//   if (extent.max <= node->plane.w) ...                 // wholly on the inner side
//   VALLORN_SPLIT_PARTS(polygon, inner, outer);          // n + 1 vertices each, this frame

#include <alloca.h>

#include <cmath>

#include "engine/scene/volumes/ViewVolume.h"

namespace zyn {

/// A box's interval along a plane's normal.
struct BoxExtent {
  float min, max;
};

inline BoxExtent BoxAlongPlane(const Plane& plane, const PortalBox& box) {
  const float m = plane.nx * box.centre.x + (plane.ny * box.centre.y + plane.nz * box.centre.z);
  const float r = std::fabs(plane.nx) * box.halfExtent.x +
                  (std::fabs(plane.ny) * box.halfExtent.y + std::fabs(plane.nz) * box.halfExtent.z);
  return {m - r, m + r};
}

/// The axis box around the polygon's vertices (a polygon of at least one vertex).
PortalBox BoundsOfPolygon(const ConvexPolygon& polygon);

struct SceneOccluderEdge;

/// A convex hull as its silhouette walk reads it: face planes, edges (from -> to counter-
/// clockwise round `left`), vertices and per vertex a word (first << 16 | count) into the
/// 16-bit edge indices that follow the words.
struct HullView {
  const float* planes;  ///< four floats each
  uint32_t faceCount;
  const SceneOccluderEdge* edges;
  uint32_t edgeCount;
  const float* vertices;  ///< four floats each
  uint32_t vertexCount;
  const uint32_t* adjacency;
};

/// The hull's outline as the volume's eye sees it, wound to face the eye, at most `limit`
/// vertices; false when no edge parts a face that faces the eye from one that does not.
bool HullSilhouette(const ViewVolume& volume, const HullView& hull, ConvexPolygon* out, uint32_t limit);

}  // namespace zyn

/// Declares `inner` and `outer` with room for polygon.count + 1 vertices on this frame's stack.
#define VALLORN_SPLIT_PARTS(polygon, inner, outer)                                                               \
  const uint32_t inner##Room = (polygon).count + 1;                                                               \
  ::zyn::ConvexPolygon inner{0, static_cast<::zyn::Vector4*>(alloca(inner##Room * sizeof(::zyn::Vector4))),      \
                             static_cast<uint32_t*>(alloca(::zyn::EdgeFlagWords(inner##Room) * sizeof(uint32_t)))}; \
  ::zyn::ConvexPolygon outer{0, static_cast<::zyn::Vector4*>(alloca(inner##Room * sizeof(::zyn::Vector4))),      \
                             static_cast<uint32_t*>(alloca(::zyn::EdgeFlagWords(inner##Room) * sizeof(uint32_t)))}
