/*
 * Turns parsed tiles into the binary mesh resource and wraps it, with any flight volumes, in an
 * image. WriteMeshChunk goes over a tile's areas twice: the first pass fixes offsets, edge owners,
 * centres and the chunk box, and the second writes records that refer to them. The area tree
 * follows, and the chunk header is filled in last. Chunks are built in little-endian order, and
 * WriteNavMesh reverses the complete resource when big-endian is asked for.
 */
#include "tools/packer/navigation/NavMeshWriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>

#include "bfx/planner/mesh/MeshLayout.h"
#include "bfx/runtime/boxtree/AreaTreeLayout.h"
#include "bfx/runtime/geometry/Box.h"
#include "bfx/runtime/resources/ByteOrder.h"
#include "bfx/runtime/resources/ImageLayout.h"

namespace packer {
namespace {

using bfx::Vec3;

// The byte-order word of a big-endian mesh resource: the converter toggles it to 0.
constexpr uint32_t kBigEndianMeshMarker = 0xFFFFFFFFu;

float AxisValue(const Vec3& v, uint32_t axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

using MeshEdgeKey = std::array<uint32_t, 6>;

// The key holds the raw bits of both end points, which gives std::map an exact ordering. Direction
// counts, so A to B and B to A differ, and two areas join only where their coordinates agree bit
// for bit.
MeshEdgeKey EdgeKeyOf(const Vec3& from, const Vec3& to) {
  MeshEdgeKey key;
  const float values[6] = {from.x, from.y, from.z, to.x, to.y, to.z};
  std::memcpy(key.data(), values, sizeof(values));
  return key;
}

// The area-weighted centroid of a planar convex polygon (the vertex mean when it has no area).
Vec3 AreaWeightedCentre(const std::vector<Vec3>& v) {
  Vec3 sum{0, 0, 0};
  float total = 0.0f;
  // Splits the polygon into a fan of triangles from vertex 0. Each weight is twice the triangle's
  // area, and the factor cancels in the division by `total`. A square from (0,0) to (2,2) gives
  // two weights of 4, a sum of (8,8) and the centre (1,1).
  for (size_t i = 1; i + 1 < v.size(); ++i) {
    const float weight = bfx::Vec3Length(bfx::Cross(v[i] - v[0], v[i + 1] - v[0]));
    sum = sum + (v[0] + v[i] + v[i + 1]) * (weight / 3.0f);
    total += weight;
  }
  if (total > 0.0f) return sum * (1.0f / total);
  Vec3 mean{0, 0, 0};
  for (const Vec3& p : v) mean = mean + p;
  return mean * (1.0f / static_cast<float>(v.size()));
}

// Among vertices 2..n-1, the first farthest from the line through vertices 0 and 1.
uint32_t FarthestPlaneVertex(const std::vector<Vec3>& v) {
  uint32_t best = 2;
  // Starting below zero makes vertex 2 the answer even when all vertices lie on one line.
  float bestLength = -1.0f;
  for (size_t k = 2; k < v.size(); ++k) {
    const Vec3 c = bfx::Cross(v[1] - v[0], v[k] - v[0]);
    // The squared cross product grows with the distance from the line, since the base edge is the
    // same for each k, so no root or division is needed. The strict comparison keeps the first of
    // equals: a square yields 2, not 3.
    const float length = bfx::Dot(c, c);
    if (length > bestLength) {
      bestLength = length;
      best = static_cast<uint32_t>(k);
    }
  }
  return best;
}

bfx::Box VertexBox(const std::vector<Vec3>& vertices) {
  bfx::Box box = bfx::kEmptyBox;
  for (const Vec3& p : vertices) box = {bfx::Vec3Min(box.min, p), bfx::Vec3Max(box.max, p)};
  return box;
}

// Exact comparison works because the box limits are copies of vertex coordinates. Both ends must
// lie on the same side, so a diagonal from min.x to max.x does not count. Height is ignored.
bool LiesOnBoxSide(const Vec3& a, const Vec3& b, const bfx::Box& box) {
  return (a.x == box.min.x && b.x == box.min.x) || (a.x == box.max.x && b.x == box.max.x) ||
         (a.y == box.min.y && b.y == box.min.y) || (a.y == box.max.y && b.y == box.max.y);
}

// The offset is counted from the start of the chunk, header included.
struct AreaTreeItem {
  bfx::Box box;
  uint32_t areaOffset;
};

void AppendLittleWord(std::vector<uint8_t>& out, uint32_t word) { PutWord(out, word, WordOrder::kLittle); }
void AppendLittleFloat(std::vector<uint8_t>& out, float value) { PutFloatWord(out, value, WordOrder::kLittle); }

// Appends the node stream of a median-split tree over `items`: a split node, its near
// subtree, then its far subtree.
void AppendAreaTree(std::vector<AreaTreeItem>& items, size_t first, size_t count, std::vector<uint8_t>& out) {
  // `count` must be at least 1: zero would keep splitting into zero and never reach a leaf.
  if (count == 1) {
    AppendLittleWord(out, bfx::AreaTreeLeafWord(items[first].areaOffset));
    return;
  }
  bfx::Box box = bfx::kEmptyBox;
  for (size_t i = first; i < first + count; ++i) box = bfx::BoxUnion(box, items[i].box);
  const auto axis = static_cast<uint32_t>(bfx::BoxLongestAxis(box));
  // Reorders just this subtree's range. The stable sort keeps areas with equal minima in their
  // previous order, so equal input gives equal bytes.
  std::stable_sort(items.begin() + static_cast<std::ptrdiff_t>(first),
                   items.begin() + static_cast<std::ptrdiff_t>(first + count),
                   [axis](const AreaTreeItem& a, const AreaTreeItem& b) { return AxisValue(a.box.min, axis) < AxisValue(b.box.min, axis); });
  const size_t nearCount = count / 2;
  // The halves are split by count, not by position, so their extents may overlap: boxes 0..4 and
  // 3..6 store nearMax 4 and farMin 3. A single split value could not describe both.
  float nearMax = -bfx::kMaxFloat, farMin = bfx::kMaxFloat;
  for (size_t i = first; i < first + nearCount; ++i) nearMax = std::max(nearMax, AxisValue(items[i].box.max, axis));
  for (size_t i = first + nearCount; i < first + count; ++i) farMin = std::min(farMin, AxisValue(items[i].box.min, axis));
  const size_t node = out.size();
  // Reserves the split word, because the far offset is known only once the near subtree has been
  // written.
  AppendLittleWord(out, 0);
  AppendLittleFloat(out, nearMax);
  AppendLittleFloat(out, farMin);
  AppendAreaTree(items, first, nearCount, out);
  // Measured from the split node itself. With a single leaf on the near side it is 12 bytes of
  // node plus 4 of leaf, 16.
  const auto farOffset = static_cast<uint32_t>(out.size() - node);
  SetWord(out, node, bfx::AreaTreeSplitWord(axis, farOffset), WordOrder::kLittle);
  AppendAreaTree(items, first + nearCount, count - nearCount, out);
}

// The tile needs at least one area, for AppendAreaTree's sake. The chunk is laid out as header,
// area records with their edges, chunk box, node byte count and tree nodes.
std::vector<uint8_t> WriteMeshChunk(const NavTileSource& tile) {
  const std::vector<NavAreaSource>& areas = tile.areas;
  std::vector<uint32_t> offsets;
  std::map<MeshEdgeKey, size_t> edgeOwners;
  uint32_t at = sizeof(bfx::MeshChunk);
  bfx::Box chunkBox = bfx::kEmptyBox;
  std::vector<Vec3> centres;
  for (size_t a = 0; a < areas.size(); ++a) {
    const std::vector<Vec3>& v = areas[a].vertices;
    // Records vary in length with their vertex count, and an edge may refer to an area written
    // later, so all offsets are settled before any record is written.
    offsets.push_back(at);
    at += static_cast<uint32_t>(sizeof(bfx::Area) + sizeof(bfx::AreaEdge) * v.size());
    // emplace keeps the first area that lists a directed edge; a later area listing the same one
    // does not replace it.
    for (size_t i = 0; i < v.size(); ++i) edgeOwners.emplace(EdgeKeyOf(v[i], v[(i + 1) % v.size()]), a);
    chunkBox = bfx::BoxUnion(chunkBox, VertexBox(v));
    centres.push_back(AreaWeightedCentre(v));
  }
  const uint32_t areaBytes = at - static_cast<uint32_t>(sizeof(bfx::MeshChunk));

  std::vector<uint8_t> out(sizeof(bfx::MeshChunk), 0);
  std::vector<AreaTreeItem> items;
  for (size_t a = 0; a < areas.size(); ++a) {
    const NavAreaSource& area = areas[a];
    const std::vector<Vec3>& v = area.vertices;
    std::vector<int64_t> neighbours(v.size(), -1);
    bool onBorder = false;
    for (size_t i = 0; i < v.size(); ++i) {
      // Looks the edge up reversed, as the area across it lists it. An area that happens to hold
      // both directions is not made its own neighbour, and only an edge without a neighbour can
      // mark the area as border.
      const auto found = edgeOwners.find(EdgeKeyOf(v[(i + 1) % v.size()], v[i]));
      if (found != edgeOwners.end() && found->second != a) neighbours[i] = static_cast<int64_t>(found->second);
      else if (LiesOnBoxSide(v[i], v[(i + 1) % v.size()], chunkBox)) onBorder = true;
    }
    float radius = 0.0f;
    for (const Vec3& p : v) radius = std::max(radius, bfx::Vec3Length(p - centres[a]));
    for (int i = 0; i < 4; ++i) AppendLittleWord(out, 0);  // run-time words
    AppendLittleFloat(out, centres[a].x);
    AppendLittleFloat(out, centres[a].y);
    AppendLittleFloat(out, centres[a].z);
    AppendLittleFloat(out, radius);
    AppendLittleWord(out, bfx::kUnsetSearchCost);
    AppendLittleWord(out, area.flags);
    // Nothing is masked here or in the next word, so a mesh built in code must keep to the ranges
    // the parser enforces: 3 to 127 vertices, layers 0 to 31, factors 1 to 15 and a 16-bit owner
    // mask.
    AppendLittleWord(out, static_cast<uint32_t>(v.size()) | (bfx::kNoIsland << bfx::kAreaIslandShift) |
                        (static_cast<uint32_t>(tile.layer) << bfx::kAreaLayerShift) |
                        (area.restricted ? bfx::kAreaRestricted : 0));
    AppendLittleWord(out, area.ownerMask | (area.raisedCostFactor << bfx::kAreaRaisedCostShift) |
                        (area.costFactor << bfx::kAreaCostFactorShift) |
                        (FarthestPlaneVertex(v) << bfx::kAreaPlaneVertexShift) |
                        (area.border || onBorder ? bfx::kAreaBorder : 0));
    AppendLittleWord(out, area.tilt ? bfx::kAreaPropertyBit : 0);
    for (size_t i = 0; i < v.size(); ++i) {
      const int64_t n = neighbours[i];
      // Zero can stand for no neighbour because real offsets start after the chunk header.
      AppendLittleWord(out, n < 0 ? 0 : offsets[static_cast<size_t>(n)]);
      AppendLittleFloat(out, v[i].x);
      AppendLittleFloat(out, v[i].y);
      AppendLittleFloat(out, v[i].z);
      // An unmatched edge inside the chunk box keeps kind 0; only those on its sides become open
      // borders.
      const bool openBorder = n < 0 && LiesOnBoxSide(v[i], v[(i + 1) % v.size()], chunkBox);
      AppendLittleWord(out, openBorder ? bfx::kEdgeKindOpenBorder << bfx::kEdgeKindShift : 0);
      // The cost is worked out from centre to centre, with this area's factor passed first. The
      // neighbour's matching edge passes the two factors the other way round.
      const uint32_t cost =
          n < 0 ? 0
                : bfx::EdgeCost(bfx::Vec3Length(centres[static_cast<size_t>(n)] - centres[a]), tile.unitLength,
                                area.costFactor, areas[static_cast<size_t>(n)].costFactor);
      AppendLittleWord(out, cost);
    }
    items.push_back({VertexBox(v), offsets[a]});
  }

  std::vector<uint8_t> nodes;
  AppendAreaTree(items, 0, items.size(), nodes);
  AppendLittleFloat(out, chunkBox.min.x);
  AppendLittleFloat(out, chunkBox.min.y);
  AppendLittleFloat(out, chunkBox.min.z);
  AppendLittleFloat(out, chunkBox.max.x);
  AppendLittleFloat(out, chunkBox.max.y);
  AppendLittleFloat(out, chunkBox.max.z);
  AppendLittleWord(out, static_cast<uint32_t>(nodes.size()));
  out.insert(out.end(), nodes.begin(), nodes.end());

  // The header, now that the sizes are known.
  SetWord(out, offsetof(bfx::MeshChunk, layer), static_cast<uint32_t>(tile.layer), WordOrder::kLittle);
  SetWord(out, offsetof(bfx::MeshChunk, areaBytes), areaBytes, WordOrder::kLittle);
  // Has to come after the last append, since it records the final size. The header's bytes were
  // reserved as zeros at the start.
  SetWord(out, offsetof(bfx::MeshChunk, chunkBytes), static_cast<uint32_t>(out.size()), WordOrder::kLittle);
  // These 11 floats (unit length, a zero, three parameters, six box limits) are copied as one
  // 44-byte block from `unitLength` on, so their order must follow the fields of MeshChunk.
  std::vector<uint8_t> floats;
  AppendLittleFloat(floats, tile.unitLength);
  AppendLittleFloat(floats, 0.0f);
  for (float parameter : tile.layerParameters) AppendLittleFloat(floats, parameter);
  for (float value : {chunkBox.min.x, chunkBox.min.y, chunkBox.min.z, chunkBox.max.x, chunkBox.max.y, chunkBox.max.z}) {
    AppendLittleFloat(floats, value);
  }
  std::memcpy(out.data() + offsetof(bfx::MeshChunk, unitLength), floats.data(), floats.size());
  return out;
}

}  // namespace

std::vector<uint8_t> WriteNavMesh(const NavMeshSource& mesh, WordOrder order) {
  std::vector<uint8_t> out;
  AppendLittleWord(out, 0);
  AppendLittleWord(out, bfx::PlannerMeshTag);
  AppendLittleWord(out, static_cast<uint32_t>(mesh.tiles.size()));
  static_assert(sizeof(bfx::MeshResourceHeader) == 3 * sizeof(uint32_t));
  for (const NavTileSource& tile : mesh.tiles) {
    const std::vector<uint8_t> chunk = WriteMeshChunk(tile);
    out.insert(out.end(), chunk.begin(), chunk.end());
  }
  // Every stored field is a 32-bit word (the unread bytes are zeros), so the big-endian
  // form is every word reversed.
  if (order == WordOrder::kBig) {
    // The swap must come before the marker is stored, and the first word is still zero at that
    // point. With all bits set, the marker reads the same in either order.
    bfx::SwapWords(out.data(), out.size() / sizeof(uint32_t));
    SetWord(out, 0, kBigEndianMeshMarker, WordOrder::kLittle);
  }
  return out;
}

std::vector<uint8_t> WriteNavMeshImage(const NavMeshSource& mesh, WordOrder order) {
  // Both bodies get the image's `order`, because WriteNavImage copies bodies unchanged.
  std::vector<NavChunk> chunks{{bfx::kPlannerChunkId, 0, WriteNavMesh(mesh, order)}};
  if (!mesh.volumeSets.empty()) chunks.push_back({bfx::kPlanner3DChunkId, 0, WriteVolumeChunk(mesh.volumeSets, order)});
  return WriteNavImage(chunks, order);
}

bool ConvertNavMeshSource(const std::string& text, const std::string& name, std::vector<uint8_t>* bytes,
                          std::string* error) {
  NavMeshSource mesh;
  if (!ParseNavMeshSource(text, name, &mesh, error)) return false;
  for (size_t t = 0; t < mesh.tiles.size(); ++t) {
    // Catches tiles the parser accepts but the tree cannot hold, such as one whose only grid has
    // each cell listed as a hole. Tiles are counted from 0 in the message, and `bytes` stays
    // untouched on failure.
    if (mesh.tiles[t].areas.empty()) return (*error = name + ": tile " + std::to_string(t) + " has no area", false);
  }
  *bytes = WriteNavMeshImage(mesh, WordOrder::kLittle);
  return true;
}

}  // namespace packer
