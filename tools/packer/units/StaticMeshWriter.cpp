/*
 * Checks a mesh's vertex indices, builds a tree of bounding boxes over its triangles and lays the
 * whole out as one ByteLayout. TreeBuilder appends nodes depth-first while it permutes `order`,
 * and a leaf names a range of that permuted list. The triangles are therefore written after the
 * tree is built and in its order, or the leaves would point at the wrong ones. Quantised vertices
 * are rounded before the build, so the boxes bound the values that are stored.
 */
#include "tools/packer/units/StaticMeshWriter.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>
#include <string>

namespace packer {
namespace {

constexpr uint32_t kModelRecordSize = 88;
constexpr uint32_t kTrianglesOffset = 8;
constexpr uint32_t kVertexCountOffset = 12;
constexpr uint32_t kFloatVerticesOffset = 16;
constexpr uint32_t kQuantisedVerticesOffset = 20;
// Three 32-bit indices, two single bytes and a 16-bit word take the first 16 bytes; the last four
// are not filled here.
constexpr uint32_t kTriangleSize = 20;

// Starts inside out, with the largest float as minimum and its negative as maximum, so the first
// point added sets both corners.
struct Box {
  float minimum[3] = {3.4028235e38f, 3.4028235e38f, 3.4028235e38f};
  float maximum[3] = {-3.4028235e38f, -3.4028235e38f, -3.4028235e38f};
  void Add(const std::array<float, 3>& p) {
    for (int i = 0; i < 3; ++i) {
      minimum[i] = std::min(minimum[i], p[i]);
      maximum[i] = std::max(maximum[i], p[i]);
    }
  }
};

struct Node {
  Box box;
  // A leaf holds its first triangle above the low byte and its triangle count in it: first 4,
  // count 3 gives 4 * 256 + 3 = 1027. An inner node has a low byte of 0 and, above it, the
  // distance in nodes to its second child.
  uint32_t info;
};

struct TreeBuilder {
  const StaticMeshSource& mesh;
  std::vector<std::array<float, 3>> stored;  // the vertices as the model will hold them
  std::vector<uint32_t> order;               // source triangle of each stored triangle
  std::vector<Node> nodes;

  Box BoxOf(uint32_t first, uint32_t count) const {
    Box box;
    for (uint32_t i = first; i < first + count; ++i) {
      for (uint32_t v : mesh.triangles[order[i]].vertices) box.Add(stored[v]);
    }
    return box;
  }

  // The sum of the three corners, not divided by three: it serves only to compare triangles, and
  // the factor does not change their order.
  float Centre(uint32_t triangle, int axis) const {
    float sum = 0.0f;
    for (uint32_t v : mesh.triangles[triangle].vertices) sum += stored[v][axis];
    return sum;
  }

  /// Appends the subtree over order[first, first + count) depth-first.
  void Build(uint32_t first, uint32_t count) {
    // Kept as an index because the recursive calls grow `nodes` and may move its elements.
    const uint32_t at = static_cast<uint32_t>(nodes.size());
    nodes.push_back({BoxOf(first, count), 0});
    if (count <= mesh.leafSize) {
      nodes[at].info = (first << 8) | count;
      return;
    }
    // This reference is used up before the first recursive call, which can invalidate it.
    const Box& box = nodes[at].box;
    int axis = 0;
    for (int i = 1; i < 3; ++i) {
      if (box.maximum[i] - box.minimum[i] > box.maximum[axis] - box.minimum[axis]) axis = i;
    }
    const uint32_t half = count / 2;
    // Splits by number, not by position: the `half` triangles with the lowest centres on the
    // longest axis go first. A full sort is not needed, since each half is partitioned again
    // below.
    std::nth_element(order.begin() + first, order.begin() + first + half, order.begin() + first + count,
                     [&](uint32_t a, uint32_t b) { return Centre(a, axis) < Centre(b, axis); });
    Build(first, half);
    // The first child directly follows its parent, so only the second needs a distance, known once
    // the first subtree is complete. Ten triangles with a leaf size of 4 give nodes 0 to 6; the
    // root's second child is node 4, so its info is 4 * 256 = 1024.
    nodes[at].info = (static_cast<uint32_t>(nodes.size()) - at) << 8;
    Build(first + half, count - half);
  }
};

}  // namespace

ByteLayout WriteStaticMesh(const StaticMeshSource& mesh, std::vector<uint32_t>* order) {
  // The tree's bounds are taken from the named vertices, so a broken index must stop here
  // rather than read past the array; broken models for the engine's checks are laid by hand.
  for (size_t t = 0; t < mesh.triangles.size(); ++t) {
    for (uint32_t v : mesh.triangles[t].vertices) {
      if (v >= mesh.vertices.size()) {
        throw std::invalid_argument("static mesh triangle " + std::to_string(t) + " names vertex " + std::to_string(v) +
                                    " of " + std::to_string(mesh.vertices.size()));
      }
    }
  }
  TreeBuilder builder{mesh, mesh.vertices, {}, {}};
  if (mesh.quantised) {
    // std::round takes halves away from zero, so 2.5 becomes 3 and -2.5 becomes -3. `stored` is a
    // copy, which leaves the source mesh as it was.
    for (auto& v : builder.stored)
      for (float& c : v) c = std::round(c);
  }
  builder.order.resize(mesh.triangles.size());
  std::iota(builder.order.begin(), builder.order.end(), 0u);
  if (!mesh.triangles.empty()) builder.Build(0, static_cast<uint32_t>(mesh.triangles.size()));

  ByteLayout out;
  const uint32_t record = out.Append(kModelRecordSize);
  out.Put<uint32_t>(record, mesh.modelFlags);
  out.Put<uint32_t>(record + kModelFilterFlagsOffset, mesh.filterFlags);
  out.Put<uint8_t>(record + kModelFilterByteOffset, mesh.filterByte);
  out.Put<uint32_t>(record + kModelTriangleCountOffset, static_cast<uint32_t>(mesh.triangles.size()));
  out.Put<uint32_t>(record + kVertexCountOffset, static_cast<uint32_t>(mesh.vertices.size()));
  out.Put<uint32_t>(record + kModelNodeCountOffset, static_cast<uint32_t>(builder.nodes.size()));

  const uint32_t triangles = out.Append(mesh.triangles.size() * kTriangleSize);
  for (size_t i = 0; i < builder.order.size(); ++i) {
    const StaticMeshTriangle& t = mesh.triangles[builder.order[i]];
    const uint32_t at = triangles + static_cast<uint32_t>(i) * kTriangleSize;
    for (int k = 0; k < 3; ++k) out.Put<uint32_t>(at + 4 * k, t.vertices[k]);
    out.Put<uint8_t>(at + 12, t.flags);
    out.Put<uint8_t>(at + 13, t.layerMask);
    out.Put<uint16_t>(at + 14, t.index);
  }
  // An empty array gets no pointer; the same holds for the vertices and nodes below.
  if (!mesh.triangles.empty()) out.Point(record + kTrianglesOffset, triangles);

  if (mesh.quantised) {
    const uint32_t vertices = out.Append(mesh.vertices.size() * 6);
    for (size_t i = 0; i < builder.stored.size(); ++i) {
      for (int k = 0; k < 3; ++k) {
        out.Put<int16_t>(vertices + static_cast<uint32_t>(i * 6 + 2 * k), static_cast<int16_t>(builder.stored[i][k]));
      }
    }
    if (!mesh.vertices.empty()) out.Point(record + kQuantisedVerticesOffset, vertices);
  } else {
    const uint32_t vertices = out.Append(mesh.vertices.size() * 12);
    for (size_t i = 0; i < builder.stored.size(); ++i) {
      for (int k = 0; k < 3; ++k) out.Put<float>(vertices + static_cast<uint32_t>(i * 12 + 4 * k), builder.stored[i][k]);
    }
    if (!mesh.vertices.empty()) out.Point(record + kFloatVerticesOffset, vertices);
  }

  const uint32_t nodes = out.Append(builder.nodes.size() * kTriangleTreeNodeSize);
  for (size_t i = 0; i < builder.nodes.size(); ++i) {
    const uint32_t at = nodes + static_cast<uint32_t>(i) * kTriangleTreeNodeSize;
    for (int k = 0; k < 3; ++k) {
      out.Put<float>(at + 4 * k, builder.nodes[i].box.minimum[k]);
      out.Put<float>(at + 12 + 4 * k, builder.nodes[i].box.maximum[k]);
    }
    out.Put<uint32_t>(at + 24, builder.nodes[i].info);
  }
  if (!builder.nodes.empty()) out.Point(record + kModelNodesOffset, nodes);
  if (order != nullptr) *order = builder.order;
  return out;
}

}  // namespace packer
