/*
 * Checks collision meshes and answers box queries over them. ValidateCollisionModel checks the
 * arrays and then simulates a full walk of the triangle tree, so QueryTriangles can follow child
 * distances and triangle ranges without bounds tests of its own. A query moves the world box into
 * the item's offset frame, then through the inverse placement when the item is transformed, and
 * descends the boxes it touches. The checker and the query must keep the same stack depth and push
 * order, because the check proves the query's fixed stack large enough.
 */
#include "engine/collision/CollisionModel.h"

#include <memory>
#include <utility>

#include "engine/collision/rays/RayTests.h"
#include "engine/collision/geometry/VectorOps.h"
#include "engine/core/math/MatrixInverse.h"

namespace zyn {
namespace {

Aabb NodeBox(const TriangleTreeNode& node) {
  return {vec::Make(node.minimum[0], node.minimum[1], node.minimum[2]),
          vec::Make(node.maximum[0], node.maximum[1], node.maximum[2])};
}

/// Walks the tree in the queries' order, checking each node and the pending count.
struct ModelCheck {
  const CollisionModel& model;
  const char* reason = nullptr;

  bool Fail(const char* why) {
    reason = why;
    return false;
  }

  // Null arrays are accepted when their count is zero. A model with triangles but no vertices
  // fails in the loop, since even index 0 is past a count of 0.
  bool CheckTriangles() {
    if (model.triangleCount != 0 && model.triangles.Get() == nullptr) return Fail("triangles are missing");
    if (model.vertexCount != 0 && model.floatVertices.Get() == nullptr && model.quantisedVertices.Get() == nullptr) {
      return Fail("vertices are missing");
    }
    for (uint32_t i = 0; i < model.triangleCount; ++i) {
      for (uint32_t vertex : model.triangles.Get()[i].vertices) {
        if (vertex >= model.vertexCount) return Fail("a triangle names a vertex past the vertex count");
      }
    }
    return true;
  }

  /// The tree must be depth-first: every node's subtree ends where its next sibling starts,
  /// so each node is reached once and the walks end.
  bool CheckTree() {
    // With three nodes and a root distance of 2, the root covers 0 to 3 and pushes {1, 2} and {2,
    // 3}. Each leaf then ends exactly at its own range's end, so no node is left over or shared.
    if (model.nodeCount == 0) return true;
    if (model.nodes.Get() == nullptr) return Fail("tree nodes are missing");
    const TriangleTreeNode* nodes = model.nodes.Get();
    // Each pending node with the index its subtree must end before.
    struct Pending {
      uint32_t index, end;
    };
    auto stack = std::make_unique<Pending[]>(kTriangleWalkDepth);
    uint32_t size = 0;
    stack[size++] = {0, model.nodeCount};
    while (size > 0) {
      const Pending pending = stack[--size];
      if (pending.index >= pending.end) return Fail("a tree node lies past its parent's range");
      const TriangleTreeNode& node = nodes[pending.index];
      if (node.IsLeaf()) {
        const uint64_t last = uint64_t{node.Upper()} + node.TriangleCount();
        if (last > model.triangleCount) return Fail("a leaf's triangles lie past the triangle array");
        if (pending.index + 1 != pending.end) return Fail("a leaf is followed by nodes of its own range");
        continue;
      }
      // The sum is 64-bit so that a large index plus a distance cannot wrap round and pass. A
      // distance below 2 would put the second child on the first child or on the node itself.
      const uint64_t second = uint64_t{pending.index} + node.Upper();
      if (node.Upper() < 2 || second >= pending.end) return Fail("an inner node's second child lies outside its range");
      // The parent is already popped, so a split adds one pending node net. A query pushes the
      // same children or fewer.
      if (size + 2 > kTriangleWalkDepth) return Fail("the tree needs more than 1024 pending nodes");
      stack[size++] = {pending.index + 1, static_cast<uint32_t>(second)};
      stack[size++] = {static_cast<uint32_t>(second), pending.end};
    }
    return true;
  }
};

}  // namespace

// The tree is checked only if the triangles pass. On success a given reason is set to null.
bool ValidateCollisionModel(const CollisionModel& model, const char** reason) {
  ModelCheck check{model};
  const bool valid = check.CheckTriangles() && check.CheckTree();
  if (reason != nullptr) *reason = check.reason;
  return valid;
}

void GetModelInverse(Matrix* out, const StaticCollisionItem& item) {
  if ((item.flags & StaticCollisionItem::kTransformed) == 0) {
    out->SetIdentity();
    return;
  }
  MatrixInverse(out, item.placement);
}

uint32_t StaticCollisionItem::QueryTriangles(const StaticCollisionItem& item, uint32_t* out, uint32_t capacity,
                                             const Aabb& box, uint8_t layerMask, uint32_t skip) {
  Aabb query{vec::Sub(box.minimum, item.offset), vec::Sub(box.maximum, item.offset)};
  if (!query.Touches(Aabb{item.boundsMinimum, item.boundsMaximum})) return 0;
  if ((item.flags & kTransformed) != 0) {
    Matrix inverse;
    GetModelInverse(&inverse, item);
    TransformAABB(inverse, &query, query);
  }
  const CollisionModel& model = *item.model;
  if (model.nodeCount == 0) return 0;
  const TriangleTreeNode* nodes = model.nodes.Get();
  // The model was checked to need no more pending nodes than this.
  uint32_t stack[kTriangleWalkDepth];
  uint32_t size = 0;
  // The root's box is not tested, so a tree of one leaf yields its matching triangles once the
  // item's bounds touch.
  stack[size++] = 0;
  uint32_t count = 0;
  while (size > 0 && count < capacity) {
    const uint32_t index = stack[--size];
    const TriangleTreeNode& node = nodes[index];
    if (!node.IsLeaf()) {
      if (NodeBox(nodes[index + 1]).Touches(query)) stack[size++] = index + 1;
      if (NodeBox(nodes[index + node.Upper()]).Touches(query)) stack[size++] = index + node.Upper();
      continue;
    }
    const uint32_t first = node.Upper();
    for (uint32_t i = first; i < first + node.TriangleCount() && count < capacity; ++i) {
      const MeshTriangle& triangle = model.triangles.Get()[i];
      if ((triangle.layerMask & layerMask) == 0 || (triangle.flags & MeshTriangle::kDisabled) != 0) continue;
      // Only triangles that pass the layer and disabled tests use up the skip. If 10, 11 and 12
      // match, a skip of 1 and a capacity of 1 return 11.
      if (skip > 0) {
        --skip;
        continue;
      }
      out[count++] = i;
    }
  }
  return count;
}

}  // namespace zyn
