#pragma once
// The convex polygons that view volumes are cut from: a portal's or occluder's outline as
// points with one flag per edge (set: an edge of the outline itself; clear: an edge made by
// a cut), and the split of such a polygon by a plane into the parts on either side.
//
//   zyn::Vector4 innerPoints[n + 1], outerPoints[n + 1];
//   uint32_t innerWords[...], outerWords[...];
//   zyn::ConvexPolygon inner{0, innerPoints, innerWords}, outer{0, outerPoints, outerWords};
//   zyn::SplitConvexPolygon(polygon, plane, 0, &inner, &outer);   // either may come back empty
//
// Edge j runs from vertex j to vertex (j + 1) mod n; its flag is bit j % 32 of word j / 32.

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/scene/culling/Plane.h"

namespace zyn {

/// The most vertices of a portal's or an occluder's outline.
inline constexpr uint32_t kMaxPortalVertices = 64;
/// Edge flags per packed word.
inline constexpr uint32_t kEdgeFlagsPerWord = 32;

/// Words that hold the flags of `count` edges.
constexpr uint32_t EdgeFlagWords(uint32_t count) { return (count + kEdgeFlagsPerWord - 1) / kEdgeFlagsPerWord; }

struct ConvexPolygon {
  uint32_t count;
  Vector4* vertices;
  uint32_t* edgeFlags;

  bool EdgeFlag(uint32_t edge) const { return (edgeFlags[edge / kEdgeFlagsPerWord] >> (edge % kEdgeFlagsPerWord)) & 1u; }
  /// Sets the flags of all `count` edges.
  void FlagAllEdges();
};

/// Packs one flag byte per edge into words, 32 edges a word, first edge in bit 0.
void PackEdgeFlags(uint32_t* words, const uint8_t* bytes, uint32_t count);

/// Splits `polygon` by `plane` into `inner` (distance <= 0) and `outer`, each with room for
/// polygon.count + 1 vertices. Vertices within a relative band of 1e-6 of the plane belong to
/// both sides; a polygon wholly within the band goes to the inner side. The edges along the
/// plane get `newEdgeFlag`. A part of fewer than 3 vertices after welding comes back empty.
void SplitConvexPolygon(const ConvexPolygon& polygon, const Plane& plane, bool newEdgeFlag, ConvexPolygon* inner,
                        ConvexPolygon* outer);

}  // namespace zyn
