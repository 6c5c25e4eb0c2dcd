#pragma once
// A static collision model as a loader hands it over, read from fuzz input: arrays of exactly
// the counts the record names (a loader refuses a section too short for them), with whatever
// indices, tree links and triangle ranges the input holds, each array in a low block.
//
// Input: triangle count, vertex count and node count (16 bits each), a format byte (bit 0:
// quantised vertices), then the triangles, vertices and nodes. The rest is left to the target.

#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/collision/CollisionModel.h"
#include "fuzz/LowBlock.h"

namespace fuzz {

struct FuzzedCollisionModel {
  static constexpr size_t kHeaderSize = 7;

  /// False when the input is too short for its counts.
  bool Read(const uint8_t* data, size_t size) {
    if (size < kHeaderSize) return false;
    const uint32_t triangleCount = Read16(data), vertexCount = Read16(data + 2), nodeCount = Read16(data + 4);
    const bool quantised = (data[6] & 1) != 0;
    const size_t vertexSize = quantised ? zyn::kQuantisedVertexSize : zyn::kFloatVertexSize;
    consumed = kHeaderSize + triangleCount * sizeof(zyn::MeshTriangle) + vertexCount * vertexSize +
               nodeCount * sizeof(zyn::TriangleTreeNode);
    if (size < consumed) return false;
    const uint8_t* at = data + kHeaderSize;
    triangles = TakeArray(at, triangleCount, sizeof(zyn::MeshTriangle));
    vertices = TakeArray(at, vertexCount, vertexSize);
    nodes = TakeArray(at, nodeCount, sizeof(zyn::TriangleTreeNode));
    model = {};
    model.triangleCount = triangleCount;
    model.triangles = Elements<zyn::MeshTriangle>(triangles);
    model.vertexCount = vertexCount;
    model.floatVertices = quantised ? nullptr : Elements<float>(vertices);
    model.quantisedVertices = quantised ? Elements<int16_t>(vertices) : nullptr;
    model.nodeCount = nodeCount;
    model.nodes = Elements<zyn::TriangleTreeNode>(nodes);
    return true;
  }

  zyn::CollisionModel model{};
  /// Bytes the model took from the input.
  size_t consumed = 0;

 private:
  static uint16_t Read16(const uint8_t* at) {
    uint16_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
  }
  static std::unique_ptr<LowBlock> TakeArray(const uint8_t*& at, size_t count, size_t elementSize) {
    auto array = std::make_unique<LowBlock>(at, count * elementSize);
    at += count * elementSize;
    return array;
  }
  template <typename T>
  static const T* Elements(const std::unique_ptr<LowBlock>& block) {
    return block ? reinterpret_cast<const T*>(block->get()) : nullptr;
  }

  std::unique_ptr<LowBlock> triangles, vertices, nodes;
};

}  // namespace fuzz
