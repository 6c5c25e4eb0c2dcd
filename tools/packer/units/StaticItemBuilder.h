#pragma once
// A level's static collision item as the level code places it: the collision model the
// static mesh writer lays out, and the item over it, with its placement matrix, offset, flags
// and the bounds of its placed triangles in the frame of the offset (as the engine places
// them: through the matrix when transformed; mirroring only reorders corners).
//
//   packer::StaticItemSource source;
//   source.mesh = floorMesh;
//   source.offset = {100, 0, 0};
//   packer::BuiltStaticItem built = packer::BuildStaticItem(source);
//   // built.model holds the model record at offset 0; the loader points the item at it.

#include <cstdint>
#include <vector>

#include "engine/collision/CollisionModel.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "tools/packer/archives/ByteLayout.h"
#include "tools/packer/units/StaticMeshWriter.h"

namespace packer {

inline zyn::Matrix IdentityPlacement() {
  zyn::Matrix m;
  m.SetIdentity();
  return m;
}

struct StaticItemSource {
  StaticMeshSource mesh;
  zyn::Vector3 offset{};
  /// Row-vector placement, applied when `transformed` (the identity when left unset).
  zyn::Matrix placement = IdentityPlacement();
  bool transformed = false;
  /// The placed triangles turn the other way (their first two corners exchanged).
  bool mirrored = false;
};

/// The item's words and its model's bytes; only the model pointer is left to the loader.
struct BuiltStaticItem {
  ByteLayout model;
  zyn::Matrix placement;
  zyn::Vector3 offset;
  /// Bounds of the placed corners, relative to the offset; minimum above maximum when no
  /// triangle has corners inside the vertex array.
  zyn::Vector3 boundsMinimum;
  zyn::Vector3 boundsMaximum;
  /// zyn::StaticCollisionItem::kMirrored and kTransformed.
  uint16_t flags;
  /// The source index of each triangle in the model's order.
  std::vector<uint32_t> order;
};

BuiltStaticItem BuildStaticItem(const StaticItemSource& source);

}  // namespace packer
