// Static collision models as a loader hands them over: arrays of exactly the counts the
// record names (a loader refuses a section too short for them), with whatever indices, tree
// links and triangle ranges the input holds. Accepted models are queried with boxes and
// their triangles fetched through plain, transformed and mirrored items.
//
// Input: triangle count, vertex count and node count (16 bits each), a format byte (bit 0:
// quantised vertices), then the triangles, vertices and nodes.

#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/collision/CollisionModel.h"
#include "engine/core/math/Quaternion.h"
#include "fuzz/LowBlock.h"

namespace {

constexpr size_t kHeaderSize = 7;
constexpr uint32_t kQueryCapacity = 256;

uint16_t Read16(const uint8_t* at) {
  uint16_t value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

/// The next `count` elements of the input in a block of exactly their size.
std::unique_ptr<fuzz::LowBlock> TakeArray(const uint8_t*& at, size_t count, size_t elementSize) {
  auto array = std::make_unique<fuzz::LowBlock>(at, count * elementSize);
  at += count * elementSize;
  return array;
}

template <typename T>
const T* Elements(const std::unique_ptr<fuzz::LowBlock>& block) {
  return block ? reinterpret_cast<const T*>(block->get()) : nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kHeaderSize) return 0;
  const uint32_t triangleCount = Read16(data), vertexCount = Read16(data + 2), nodeCount = Read16(data + 4);
  const bool quantised = (data[6] & 1) != 0;
  const size_t vertexSize = quantised ? zyn::kQuantisedVertexSize : zyn::kFloatVertexSize;
  const size_t needed = kHeaderSize + triangleCount * sizeof(zyn::MeshTriangle) + vertexCount * vertexSize +
                        nodeCount * sizeof(zyn::TriangleTreeNode);
  if (size < needed) return 0;
  const uint8_t* at = data + kHeaderSize;
  const auto triangles = TakeArray(at, triangleCount, sizeof(zyn::MeshTriangle));
  const auto vertices = TakeArray(at, vertexCount, vertexSize);
  const auto nodes = TakeArray(at, nodeCount, sizeof(zyn::TriangleTreeNode));

  zyn::CollisionModel model{};
  model.triangleCount = triangleCount;
  model.triangles = Elements<zyn::MeshTriangle>(triangles);
  model.vertexCount = vertexCount;
  model.floatVertices = quantised ? nullptr : Elements<float>(vertices);
  model.quantisedVertices = quantised ? Elements<int16_t>(vertices) : nullptr;
  model.nodeCount = nodeCount;
  model.nodes = Elements<zyn::TriangleTreeNode>(nodes);
  if (!zyn::ValidateCollisionModel(model, nullptr)) return 0;

  zyn::StaticCollisionItem item{};
  item.placement.FromQuaternionTranslation({0.0f, 0.0f, 0.38268343f, 0.92387953f}, {1.0f, 2.0f, 3.0f, 0.0f});
  item.boundsMinimum = {-1e6f, -1e6f, -1e6f, 0.0f};
  item.boundsMaximum = {1e6f, 1e6f, 1e6f, 0.0f};
  item.model = &model;
  const zyn::Aabb boxes[] = {
      {{-1e6f, -1e6f, -1e6f, 0.0f}, {1e6f, 1e6f, 1e6f, 0.0f}},
      {{-1.0f, -1.0f, -1.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 0.0f}},
  };
  uint32_t found[kQueryCapacity];
  for (uint16_t flags : {uint16_t{0}, zyn::StaticCollisionItem::kTransformed,
                         uint16_t(zyn::StaticCollisionItem::kTransformed | zyn::StaticCollisionItem::kMirrored)}) {
    item.flags = flags;
    for (const zyn::Aabb& box : boxes) {
      const uint32_t count = zyn::StaticCollisionItem::QueryTriangles(item, found, kQueryCapacity, box, 0xff);
      for (uint32_t i = 0; i < count; ++i) {
        zyn::Vector3 corners[3];
        zyn::StaticCollisionItem::GetTriangle(item, corners, found[i]);
      }
    }
  }
  return 0;
}
