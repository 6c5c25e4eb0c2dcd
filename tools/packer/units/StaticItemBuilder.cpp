/*
 * Builds a collision item from a mesh source: the model's bytes, the flag word and the bounds of
 * the placed triangles. The bounds are taken from corners as the engine will read them, not from
 * the raw source.
 */
#include "tools/packer/units/StaticItemBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace packer {
namespace {

/// A corner as the engine reads it back: quantised vertices are stored rounded to 16 bits.
zyn::Vector3 StoredCorner(const StaticMeshSource& mesh, uint32_t index) {
  zyn::Vector3 corner{};
  float* lanes = &corner.x;
  for (int k = 0; k < 3; ++k) {
    const float c = mesh.vertices[index][k];
    // Halves round away from zero: 2.5 is stored as 3 and -2.5 as -3.
    lanes[k] = mesh.quantised ? static_cast<float>(static_cast<int16_t>(std::round(c))) : c;
  }
  return corner;
}

}  // namespace

BuiltStaticItem BuildStaticItem(const StaticItemSource& source) {
  BuiltStaticItem built;
  built.model = WriteStaticMesh(source.mesh, &built.order);
  built.placement = source.placement;
  built.offset = source.offset;
  built.flags = static_cast<uint16_t>((source.mirrored ? zyn::StaticCollisionItem::kMirrored : 0) |
                                      (source.transformed ? zyn::StaticCollisionItem::kTransformed : 0));
  // Starting inverted lets the first corner set both bounds; with no usable corner the minimum
  // stays above the maximum.
  constexpr float kMax = std::numeric_limits<float>::max();
  zyn::Vector3 low{kMax, kMax, kMax, 0.0f};
  zyn::Vector3 high{-kMax, -kMax, -kMax, 0.0f};
  const size_t vertexCount = source.mesh.vertices.size();
  // Walks triangles rather than vertices, so a vertex no triangle uses does not widen the bounds.
  for (const StaticMeshTriangle& triangle : source.mesh.triangles) {
    for (uint32_t index : triangle.vertices) {
      // A corner outside the array is the model's fault: the engine's validation refuses it.
      if (index >= vertexCount) continue;
      zyn::Vector3 corner = StoredCorner(source.mesh, index);
      // Placement follows rounding, since the stored corners are what gets transformed. The offset
      // is not added.
      if (source.transformed) corner = zyn::TransformPoint(corner, source.placement);
      low = {std::min(low.x, corner.x), std::min(low.y, corner.y), std::min(low.z, corner.z), 0.0f};
      high = {std::max(high.x, corner.x), std::max(high.y, corner.y), std::max(high.z, corner.z), 0.0f};
    }
  }
  built.boundsMinimum = low;
  built.boundsMaximum = high;
  return built;
}

}  // namespace packer
