#pragma once
// A static collision item built by the packer's static-item builder, placed in memory as the
// loader leaves it: the model's bytes at a low address and the item pointing at them. Builds
// without the replaced global new (the fuzz targets) place it with LowPlacedLayout.

#include <memory>

#include "engine/collision/CollisionModel.h"
#include "tests/support/LowPlacedLayout.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/units/StaticItemBuilder.h"

namespace test {

template <class Layout>
struct BasicStaticItemFixture {
  /// `placement` applies when `flags` has kTransformed; the bounds cover the placed corners.
  explicit BasicStaticItemFixture(const packer::StaticMeshSource& mesh, const zyn::Vector3& offset = {},
                             uint16_t flags = 0, const zyn::Matrix* placement = nullptr)
      : BasicStaticItemFixture(Source(mesh, offset, flags, placement)) {}
  explicit BasicStaticItemFixture(const packer::StaticItemSource& source) {
    packer::BuiltStaticItem built = packer::BuildStaticItem(source);
    layout = std::make_unique<Layout>(built.model);
    item = {};
    item.placement = built.placement;
    item.offset = built.offset;
    item.boundsMinimum = built.boundsMinimum;
    item.boundsMaximum = built.boundsMaximum;
    item.model = layout->template As<zyn::CollisionModel>(0);
    item.flags = built.flags;
  }

  const zyn::CollisionModel& model() const { return *item.model; }

  std::unique_ptr<Layout> layout;
  zyn::StaticCollisionItem item;

 private:
  static packer::StaticItemSource Source(const packer::StaticMeshSource& mesh, const zyn::Vector3& offset,
                                         uint16_t flags, const zyn::Matrix* placement) {
    packer::StaticItemSource source;
    source.mesh = mesh;
    source.offset = offset;
    if (placement != nullptr) source.placement = *placement;
    source.transformed = (flags & zyn::StaticCollisionItem::kTransformed) != 0;
    source.mirrored = (flags & zyn::StaticCollisionItem::kMirrored) != 0;
    return source;
  }
};

using StaticItemFixture = BasicStaticItemFixture<PlacedLayout>;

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
