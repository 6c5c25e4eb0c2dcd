#pragma once
// A static collision item over a packer-written mesh, placed in memory as the loader leaves
// it: placement matrix, offset, local bounds from the vertices, and the model record.

#include <memory>

#include "engine/collision/CollisionModel.h"
#include "engine/collision/VectorOps.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/StaticMeshWriter.h"

namespace test {

struct StaticItemFixture {
  /// `placement` applies when `flags` has kTransformed; the bounds then cover the placed
  /// corners (of a model that passes validation).
  explicit StaticItemFixture(const packer::StaticMeshSource& mesh, const zyn::Vector3& offset = {},
                             uint16_t flags = 0, const zyn::Matrix* placement = nullptr)
      : layout(std::make_unique<PlacedLayout>(packer::WriteStaticMesh(mesh))) {
    item = {};
    if (placement != nullptr) {
      item.placement = *placement;
    } else {
      item.placement.SetIdentity();
    }
    item.offset = offset;
    item.model = layout->As<zyn::CollisionModel>(0);
    item.flags = flags;
    zyn::Vector3 low = zyn::vec::Make(zyn::kMaxFloat, zyn::kMaxFloat, zyn::kMaxFloat);
    zyn::Vector3 high = zyn::vec::Neg(low);
    // A model validation refuses is left unread.
    const uint32_t readable = zyn::ValidateCollisionModel(*item.model, nullptr) ? item.model->triangleCount : 0;
    for (uint32_t i = 0; i < readable; ++i) {
      zyn::Vector3 corners[3];
      zyn::StaticCollisionItem::GetTriangle(item, corners, i);
      for (const zyn::Vector3& c : corners) {
        low = zyn::vec::Min(low, c);
        high = zyn::vec::Max(high, c);
      }
    }
    item.boundsMinimum = low;
    item.boundsMaximum = high;
  }

  const zyn::CollisionModel& model() const { return *item.model; }

  std::unique_ptr<PlacedLayout> layout;
  zyn::StaticCollisionItem item;
};

/// A square of two triangles at x = `x` whose front faces -x, spanning y and
/// z from -size to size, on layer `layer`.
inline void AddWallFacingMinusX(packer::StaticMeshSource* mesh, float x, float size, uint8_t layer = 0xff) {
  const auto first = static_cast<uint32_t>(mesh->vertices.size());
  mesh->vertices.push_back({x, -size, -size});
  mesh->vertices.push_back({x, size, -size});
  mesh->vertices.push_back({x, size, size});
  mesh->vertices.push_back({x, -size, size});
  mesh->triangles.push_back({{first, first + 2, first + 1}, 0, layer});
  mesh->triangles.push_back({{first, first + 3, first + 2}, 0, layer});
}

}  // namespace test
