#pragma once
// Fixtures of the view-volume tests: square portals facing an eye at the origin, a volume
// that sees everything, and a point walk that says whether a direction is visible.

#include <cstdint>
#include <vector>

#include "engine/scene/cells/ScenePortal.h"
#include "engine/scene/culling/CullingArray.h"
#include "engine/scene/volumes/ViewVolume.h"

namespace volume_test {

inline zyn::Vector4 P(float x, float y, float z) { return {x, y, z, 0.0f}; }

/// A square portal at distance y ahead of the eye (looking along +y), centred on (cx, cz)
/// with half size h, wound to face the eye.
struct SquarePortal {
  SquarePortal(float y, float cx, float cz, float h) {
    vertices = {P(cx - h, y, cz - h), P(cx + h, y, cz - h), P(cx + h, y, cz + h), P(cx - h, y, cz + h)};
    portal.vertices = vertices.data();
    portal.vertexCount = 4;
    portal.plane = {0.0f, -1.0f, 0.0f, -y};
    portal.boxCentre = P(cx, y, cz);
    portal.boxHalfExtent = P(h, 0.0f, h);
  }
  SquarePortal(const SquarePortal&) = delete;
  std::vector<zyn::Vector4> vertices;
  zyn::ScenePortal portal;
};

/// A perspective volume at the origin looking along +y whose root is one leaf of `flags`.
inline void InitOpenVolume(zyn::ViewVolume* volume, zyn::CullingAllocator* allocator,
                           uint32_t flags = zyn::ViewVolumeNode::kLeaf) {
  *volume = zyn::ViewVolume{};
  volume->Init(allocator);
  volume->forward = P(0, 1, 0);
  volume->right = P(1, 0, 0);
  volume->up = P(0, 0, 1);
  volume->root = volume->AllocNode();
  volume->root->flags = flags;
}

/// Whether the direction to the point is visible through the volume's tree.
inline bool SeesPoint(const zyn::ViewVolume& volume, const zyn::Vector4& p) {
  const zyn::ViewVolumeNode* node = volume.root;
  if (node == nullptr) return false;
  auto distance = [&](const zyn::Plane& plane) { return plane.nx * p.x + plane.ny * p.y + plane.nz * p.z - plane.w; };
  while (!node->IsLeaf()) node = distance(node->plane) <= 0.0f ? node->inner : node->outer;
  if ((node->flags & zyn::ViewVolumeNode::kBlocked) == 0) return true;
  return (node->flags & zyn::ViewVolumeNode::kOccluder) != 0 && distance(node->plane) > 0.0f;
}

/// Nodes reachable from the root.
inline uint32_t CountNodes(const zyn::ViewVolumeNode* node) {
  if (node == nullptr) return 0;
  return node->IsLeaf() ? 1 : 1 + CountNodes(node->inner) + CountNodes(node->outer);
}

/// Counts what the volume takes and gives back.
class CountingAllocator final : public zyn::CullingAllocator {
 public:
  void Alloc(zyn::CullingArray* array, uint32_t elementSize, uint32_t count, uint32_t tag) override {
    zyn::DefaultCullingAllocator::Shared().Alloc(array, elementSize, count, tag);
    ++taken;
  }
  void Free(const zyn::CullingBlock& block, uint32_t elementSize, uint32_t tag) override {
    zyn::DefaultCullingAllocator::Shared().Free(block, elementSize, tag);
    ++given;
  }
  int taken = 0;
  int given = 0;
};

}  // namespace volume_test
