/*
 * Lays a cell group out as one block of bytes whose records refer to each other by offset.
 * LayOutCellGroup drives the work: root record and header, name table, partition tree, terrain
 * groups, cells, then placements and light probes. The helpers append a record with what hangs
 * from it and return its offset, which the caller turns into a pointer. Two results carry over
 * between steps: the list of external portal targets, whose order numbers both names and portals,
 * and the offsets of the terrain entries, which cells may point at. The remaining functions
 * prepare sources: box hulls, shared polygon vertices and partition trees.
 */
#include "tools/packer/units/CellGroupWriter.h"

#include <algorithm>
#include <cstddef>
#include <cmath>
#include <numeric>

#include "engine/scene/cells/CellGroupData.h"
#include "engine/scene/terrain/LoadedSceneTerrains.h"

namespace packer {

namespace {

constexpr uint32_t kRecordBytes = sizeof(zyn::SceneCellGroupRecord);
// The stride of a vertex: x, y and z go to bytes 0, 4 and 8, and the last four bytes are left as
// appended.
constexpr uint32_t kVertexBytes = 16;

// Splits the members in two halves along the axis on which their centres spread widest and returns
// the index of the new node. Needs at least two members, since it looks at the cells on both sides
// of the cut. With centres at x = 0, 10 and 30 and half extents of 2, the first cut is at 0.5 x
// ((0 + 2) + (10 - 2)) = 5 with one cell behind it. The other two go to a child that cuts at 20.
// The members come by value because they are sorted here.
int32_t BuildNode(const std::vector<CellGroupCellSource>& cells, std::vector<uint32_t> members,
                  std::vector<CellGroupBspNodeSource>* nodes) {
  size_t axis = 0;
  float widest = -1.0f;
  for (size_t a = 0; a < 3; ++a) {
    float lo = cells[members[0]].centre[a], hi = lo;
    for (uint32_t m : members) {
      lo = std::min(lo, cells[m].centre[a]);
      hi = std::max(hi, cells[m].centre[a]);
    }
    // The strict comparison keeps the earlier axis on a tie, so cells that share one centre are
    // cut along x.
    if (hi - lo > widest) {
      widest = hi - lo;
      axis = a;
    }
  }
  std::sort(members.begin(), members.end(), [&](uint32_t x, uint32_t y) { return cells[x].centre[axis] < cells[y].centre[axis]; });
  const size_t half = members.size() / 2;
  const auto& below = cells[members[half - 1]];
  const auto& above = cells[members[half]];
  // The plane halfway between the facing sides of the two boxes at the cut.
  const float split = 0.5f * ((below.centre[axis] + below.halfExtent[axis]) + (above.centre[axis] - above.halfExtent[axis]));
  // The node is reached by index from here on, because the recursion below appends to the same
  // vector and can move its elements. Taking the slot before the recursion puts a parent ahead of
  // its children and the root at 0.
  const auto index = static_cast<int32_t>(nodes->size());
  nodes->emplace_back();
  (*nodes)[index].normal[axis] = 1.0f;
  (*nodes)[index].d = split;
  const std::vector<uint32_t> back(members.begin(), members.begin() + static_cast<std::ptrdiff_t>(half));
  const std::vector<uint32_t> front(members.begin() + static_cast<std::ptrdiff_t>(half), members.end());
  // A half with one cell becomes a leaf: the cell's index goes into the value field and the child
  // field keeps its default.
  if (back.size() == 1) {
    (*nodes)[index].backValue = static_cast<int32_t>(back[0]);
  } else {
    // The child's index goes into a local first, so the node is looked up again after the
    // recursion has finished growing the vector.
    const int32_t child = BuildNode(cells, back, nodes);
    (*nodes)[index].back = child;
  }
  if (front.size() == 1) {
    (*nodes)[index].frontValue = static_cast<int32_t>(front[0]);
  } else {
    const int32_t child = BuildNode(cells, front, nodes);
    (*nodes)[index].front = child;
  }
  return index;
}

/// Slots 1..n of an implicit search tree filled in order with the sorted cells.
void FillTree(const std::vector<uint32_t>& sorted, size_t slot, size_t* next, std::vector<uint32_t>* tree) {
  // The children of slot s are 2s and 2s + 1. Visiting the lower child, the slot and then the
  // upper child hands out the names in order: four sorted names A, B, C, D land in slots 4, 2, 1,
  // 3. A search then goes to 2s for a smaller name and to 2s + 1 for a larger one.
  if (slot > sorted.size()) return;
  FillTree(sorted, 2 * slot, next, tree);
  (*tree)[slot] = sorted[(*next)++];
  FillTree(sorted, 2 * slot + 1, next, tree);
}

uint32_t AppendBsp(ByteLayout& out, const std::vector<CellGroupBspNodeSource>& nodes) {
  if (nodes.empty()) return 0;
  const uint32_t at = out.Append(nodes.size() * sizeof(zyn::SceneBspNode), true);
  for (size_t i = 0; i < nodes.size(); ++i) {
    const uint32_t node = at + static_cast<uint32_t>(i * sizeof(zyn::SceneBspNode));
    // The offsets are written as numbers, so they have to be changed together with SceneBspNode.
    // The front pair comes before the back pair.
    for (size_t a = 0; a < 3; ++a) out.Put<float>(node + 4 * static_cast<uint32_t>(a), nodes[i].normal[a]);
    out.Put<float>(node + 12, nodes[i].d);
    out.Put<int32_t>(node + 16, nodes[i].front);
    out.Put<int32_t>(node + 20, nodes[i].frontValue);
    out.Put<int32_t>(node + 24, nodes[i].back);
    out.Put<int32_t>(node + 28, nodes[i].backValue);
  }
  return at;
}

/// The edges turned to run counter-clockwise around their left face seen from outside.
std::vector<std::array<uint16_t, 4>> OrientedEdges(const CellGroupOccluderSource& source) {
  // Works on a copy in which the two vertex indices may change places. The face indices stay put,
  // so entry 2 remains the face that the direction is measured against.
  std::vector<std::array<uint16_t, 4>> edges = source.edges;
  for (auto& edge : edges) {
    const uint16_t face = edge[2];
    std::array<float, 3> centre{};
    int touching = 0;
    // Sums the ends of the edges that touch the face. In a closed face a corner belongs to two of
    // its edges and is counted twice, which leaves the average at the middle of the corners.
    for (const auto& other : source.edges) {
      if (other[2] != face && other[3] != face) continue;
      for (int end = 0; end < 2; ++end) {
        for (size_t a = 0; a < 3; ++a) centre[a] += source.points[other[end]][a];
        ++touching;
      }
    }
    for (float& c : centre) c /= static_cast<float>(std::max(touching, 1));
    const auto& from = source.points[edge[0]];
    const auto& to = source.points[edge[1]];
    const float along[3] = {to[0] - from[0], to[1] - from[1], to[2] - from[2]};
    const float inward[3] = {centre[0] - from[0], centre[1] - from[1], centre[2] - from[2]};
    const float cross[3] = {along[1] * inward[2] - along[2] * inward[1], along[2] * inward[0] - along[0] * inward[2],
                            along[0] * inward[1] - along[1] * inward[0]};
    const auto& n = source.planes[face];
    // The cross product of the edge with the way to the face's middle points along the normal if
    // the face lies to the left. For a face with normal (0,0,1) and middle (0.5,0.5,0), the edge
    // (0,0,0) to (1,0,0) gives +0.5 and stays. The reverse gives -0.5 and is turned.
    if (n[0] * cross[0] + n[1] * cross[1] + n[2] * cross[2] < 0.0f) std::swap(edge[0], edge[1]);
  }
  return edges;
}

// Writes the occluder's record and the data it points at, then its planes, edges, vertex adjacency
// and vertices as far as the kind and the source have them. Pointers for absent parts are not set.
uint32_t AppendOccluder(ByteLayout& out, const CellGroupOccluderSource& source) {
  const uint32_t at = out.Append(sizeof(zyn::SceneOccluder), true);
  const uint32_t data = out.Append(sizeof(zyn::SceneOccluderData));
  out.Put<uint16_t>(data, source.id);
  out.Put<uint8_t>(data + offsetof(zyn::SceneOccluderData, shapeKind), source.kind);
  out.Put<uint8_t>(data + offsetof(zyn::SceneOccluderData, subcell), source.subcell ? 1 : 0);
  out.Put<float>(data + offsetof(zyn::SceneOccluderData, radius), source.radius);
  out.Point(at, data);
  const bool polygon = source.kind == zyn::SceneOccluderData::kPolygon;
  out.Put<uint16_t>(at + 4, static_cast<uint16_t>(source.planes.size()));
  // The second count depends on the kind: vertices for a polygon, which gets no edge array, and
  // edges for the others.
  out.Put<uint16_t>(at + 6, static_cast<uint16_t>(polygon ? source.points.size() : source.edges.size()));
  if (!source.planes.empty()) out.Point(at + 8, out.AppendArray(source.planes));
  if (!polygon && !source.edges.empty()) {
    const std::vector<std::array<uint16_t, 4>> edges = OrientedEdges(source);
    out.Point(at + offsetof(zyn::SceneOccluder, edges), out.AppendArray(edges));
    if (source.kind == zyn::SceneOccluderData::kConvexHull) {
      // Per vertex its first index and count in the list of edge indices after the words.
      std::vector<uint32_t> words(source.points.size());
      std::vector<uint16_t> list;
      for (size_t v = 0; v < source.points.size(); ++v) {
        // The upper 16 bits take the list's length before this vertex's edges are added, and the
        // lower 16 bits take how many were added. For a box with three edges at a corner, vertex 0
        // gets start 0 and count 3, and vertex 1 gets start 3 and count 3, which is 0x00030003.
        words[v] = static_cast<uint32_t>(list.size()) << 16;
        for (size_t e = 0; e < edges.size(); ++e) {
          if (edges[e][0] == v || edges[e][1] == v) list.push_back(static_cast<uint16_t>(e));
        }
        words[v] |= static_cast<uint32_t>(list.size()) - (words[v] >> 16);
      }
      const uint32_t adjacency = out.AppendArray(words);
      // The list gets no pointer of its own: it is found behind the words, so nothing may be
      // appended between the two.
      out.AppendArray(list);
      out.Point(at + offsetof(zyn::SceneOccluder, adjacency), adjacency);
    }
  }
  // A set of polygons has one vertex fewer than edges - faces + 2, the count that origin
  // shifts move: a copy of its last vertex fills the run.
  std::vector<std::array<float, 3>> written = source.points;
  // With 12 edges and 6 planes the run has to hold 8 vertices: a set of 7 gets one copy, a set of
  // 8 none.
  while (source.kind == zyn::SceneOccluderData::kPolygonSet && !written.empty() &&
         written.size() + source.planes.size() < source.edges.size() + 2) {
    written.push_back(written.back());
  }
  if (!written.empty()) {
    const uint32_t points = out.Append(written.size() * kVertexBytes, true);
    for (size_t i = 0; i < written.size(); ++i) {
      for (size_t a = 0; a < 3; ++a) out.Put<float>(points + static_cast<uint32_t>(i * kVertexBytes + 4 * a), written[i][a]);
    }
    out.Point(at + 16, points);
  }
  // The centre is averaged over the source's points, not over the written ones, so a repeated last
  // vertex does not pull it aside. Without points the loop does not run and the centre stays 0.
  std::array<float, 3> centre{};
  for (const auto& point : source.points) {
    for (size_t a = 0; a < 3; ++a) centre[a] += point[a] / static_cast<float>(source.points.size());
  }
  out.Put<uint32_t>(at + 28, source.enabled ? zyn::SceneOccluder::kEnabled : 0u);
  for (size_t a = 0; a < 3; ++a) out.Put<float>(at + offsetof(zyn::SceneOccluder, centre) + 4 * static_cast<uint32_t>(a), centre[a]);
  return at;
}

/// The set's record, the vertex count of each polygon, their indices and the vertices.
uint32_t AppendOccluderPolygons(ByteLayout& out, const CellGroupOccluderPolygonsSource& source) {
  const uint32_t at = out.Append(sizeof(zyn::SceneOccluderPolygonSet), true);
  std::vector<uint8_t> sizes;
  std::vector<uint16_t> indices;
  // The indices of all polygons lie in one list without marks between them. A polygon's start is
  // the sum of the sizes before it: with sizes 3 and 4, the second one takes indices 3 to 6. Sizes
  // and indices therefore have to keep the same order.
  for (const std::vector<uint16_t>& polygon : source.polygons) {
    sizes.push_back(static_cast<uint8_t>(polygon.size()));
    indices.insert(indices.end(), polygon.begin(), polygon.end());
  }
  out.Put<uint32_t>(at + offsetof(zyn::SceneOccluderPolygonSet, polygonCount), static_cast<uint32_t>(sizes.size()));
  out.Put<uint32_t>(at + offsetof(zyn::SceneOccluderPolygonSet, vertexCount), static_cast<uint32_t>(source.vertices.size()));
  out.Point(at + offsetof(zyn::SceneOccluderPolygonSet, polygonSizes), out.AppendArray(sizes));
  out.Point(at + offsetof(zyn::SceneOccluderPolygonSet, indices), out.AppendArray(indices));
  const uint32_t vertices = out.Append(source.vertices.size() * kVertexBytes, true);
  for (size_t v = 0; v < source.vertices.size(); ++v) {
    for (size_t a = 0; a < 3; ++a) {
      out.Put<float>(vertices + static_cast<uint32_t>(v * kVertexBytes + 4 * a), source.vertices[v][a]);
    }
  }
  out.Point(at + offsetof(zyn::SceneOccluderPolygonSet, vertices), vertices);
  return at;
}

constexpr uint32_t kPlacementObjectBytes = sizeof(zyn::SceneTerrainPlacementObject);

/// The entries of the placements (with their objects) at one place; returns their offset.
uint32_t AppendPlacements(ByteLayout& out, const std::vector<CellGroupPlacementSource>& placements) {
  // The entries are appended as one run before any object, so they stay contiguous. An entry's
  // first word is the pointer to its object, set in the second loop if there is one, and the three
  // source words go to bytes 4, 8 and 12.
  const uint32_t at = out.Append(placements.size() * sizeof(zyn::SceneCellPlacement), true);
  for (size_t i = 0; i < placements.size(); ++i) {
    const uint32_t entry = at + static_cast<uint32_t>(i * sizeof(zyn::SceneCellPlacement));
    for (size_t w = 0; w < 3; ++w) out.Put<uint32_t>(entry + 4 + 4 * static_cast<uint32_t>(w), placements[i].words[w]);
  }
  for (size_t i = 0; i < placements.size(); ++i) {
    if (placements[i].hasObject) {
      const uint32_t object = out.Append(kPlacementObjectBytes, true);
      out.Put<uint32_t>(object + offsetof(zyn::SceneTerrainPlacementObject, terrainId), placements[i].terrainId);
      out.Point(at + static_cast<uint32_t>(i * sizeof(zyn::SceneCellPlacement)), object);
    }
  }
  return at;
}

/// A count word followed by the placements; returns its offset.
uint32_t AppendPlacementList(ByteLayout& out, const std::vector<CellGroupPlacementSource>& placements) {
  // The count sits right before the 16-byte entries, whose objects follow them.
  const uint32_t count = out.Append(sizeof(uint32_t));
  // The caller gets the offset of the count alone, and the entries are found from it, so nothing
  // may be appended between the count and the entries.
  out.Put<uint32_t>(count, static_cast<uint32_t>(placements.size()));
  std::vector<uint8_t> entries(placements.size() * sizeof(zyn::SceneCellPlacement), 0);
  const uint32_t first = out.AppendArray(entries);
  for (size_t i = 0; i < placements.size(); ++i) {
    const uint32_t entry = first + static_cast<uint32_t>(i * sizeof(zyn::SceneCellPlacement));
    for (size_t w = 0; w < 3; ++w) out.Put<uint32_t>(entry + 4 + 4 * static_cast<uint32_t>(w), placements[i].words[w]);
    if (placements[i].hasObject) out.Point(entry, out.Append(kPlacementObjectBytes, true));
  }
  return count;
}

uint32_t AppendTerrainEntry(ByteLayout& out, const CellGroupTerrainEntrySource& source) {
  const uint32_t at = out.Append(sizeof(zyn::SceneTerrainGroupEntry), true);
  for (size_t i = 0; i < 16; ++i) out.Put<float>(at + 4 * static_cast<uint32_t>(i), source.matrix[i]);
  // The scale record holds the 16 floats of the effective matrix and, from byte 64, the four scale
  // values. An entry that is not scaled leaves the pointer to it unset.
  if (source.scaled) {
    const uint32_t scaled = out.Append(sizeof(zyn::SceneTerrainScale), true);
    for (size_t i = 0; i < 16; ++i) out.Put<float>(scaled + 4 * static_cast<uint32_t>(i), source.effective[i]);
    for (size_t i = 0; i < 4; ++i) out.Put<float>(scaled + 64 + 4 * static_cast<uint32_t>(i), source.scale[i]);
    out.Point(at + offsetof(zyn::SceneTerrainGroupEntry, scaled), scaled);
  }
  out.Put<uint32_t>(at + offsetof(zyn::SceneTerrainGroupEntry, resourceId), source.resourceId);
  out.Put<uint8_t>(at + offsetof(zyn::SceneTerrainGroupEntry, flags), source.flags);
  for (size_t i = 0; i < 2; ++i) {
    out.Put<float>(at + offsetof(zyn::SceneTerrainGroupEntry, renderValues) + 4 * static_cast<uint32_t>(i),
                   source.renderValues[i]);
  }
  return at;
}

/// The terrain-group list record; returns its offset and the offset of each entry.
uint32_t AppendTerrainGroups(ByteLayout& out, const std::vector<CellGroupTerrainEntrySource>& groups,
                             std::vector<uint32_t>* entries) {
  const uint32_t list = out.Append(sizeof(zyn::SceneTerrainGroupList), true);
  out.Put<uint32_t>(list + offsetof(zyn::SceneTerrainGroupList, count), static_cast<uint32_t>(groups.size()));
  // The pointer table is appended whole before the first entry, because an entry may bring a scale
  // record with it and would break up a table that grew as it went.
  const uint32_t pointers = out.Append(static_cast<uint32_t>(4 * groups.size()), true);
  out.Point(list + offsetof(zyn::SceneTerrainGroupList, entries), pointers);
  for (size_t g = 0; g < groups.size(); ++g) {
    // The offsets are also handed back to the caller, so that a cell can point at a listed entry
    // instead of getting a copy of its own.
    entries->push_back(AppendTerrainEntry(out, groups[g]));
    out.Point(pointers + 4 * static_cast<uint32_t>(g), entries->back());
  }
  return list;
}

// Writes one cell: its data record, the header that record points at, and the arrays for its
// children, portals, links, placements and occluders. Counts go mostly into the header and
// pointers mostly into the data record. An empty array leaves its pointer unset. Needs the
// finished list of external targets and the offsets of the terrain entries that are already
// written.
uint32_t AppendCell(ByteLayout& out, const CellGroupSource& group, size_t index,
                    const std::vector<std::string>& externals, uint32_t cellNameCount,
                    const std::vector<uint32_t>& terrainGroupEntries) {
  const CellGroupCellSource& cell = group.cells[index];
  const uint32_t data = out.Append(sizeof(zyn::SceneCellData), true);
  const uint32_t header = out.Append(sizeof(zyn::SceneCellHeader), true);
  out.Point(data, header);
  out.Point(header, out.AppendText(cell.name));
  for (size_t a = 0; a < 3; ++a) {
    out.Put<float>(header + 16 + 4 * static_cast<uint32_t>(a), cell.centre[a]);
    out.Put<float>(header + 32 + 4 * static_cast<uint32_t>(a), cell.halfExtent[a]);
    out.Put<uint8_t>(header + 48 + static_cast<uint32_t>(a), cell.binBits[a]);
  }
  // One byte holds the bits of the first two axes together: 3 and 2 give 5.
  out.Put<uint8_t>(header + 51, static_cast<uint8_t>(cell.binBits[0] + cell.binBits[1]));
  out.Put<uint16_t>(header + 54, cell.id);
  out.Put<uint32_t>(data + offsetof(zyn::SceneCellData, renderModel), cell.renderModel);
  out.Put<uint16_t>(header + 58, static_cast<uint16_t>(cell.portals.size()));
  out.Put<uint16_t>(header + 62, static_cast<uint16_t>(cell.linkedCells.size()));
  out.Put<uint16_t>(header + 64, static_cast<uint16_t>(cell.occluders.size()));
  if (cell.childCellCount != 0 || !cell.childBsp.empty()) {
    // The children are a run of the group's cells that has to lie within the list. The tree is
    // built over a copy of that run, so its leaf values count from the first child: with
    // firstChildCell 4, leaf value 1 means cell 5 of the group. A tree given by the source is
    // written as it stands.
    const auto first = group.cells.begin() + cell.firstChildCell;
    const std::vector<CellGroupCellSource> children(first, first + cell.childCellCount);
    const std::vector<CellGroupBspNodeSource> bsp = cell.childBsp.empty() ? BuildCellBsp(children) : cell.childBsp;
    out.Put<uint16_t>(header + offsetof(zyn::SceneCellHeader, childBspNodeCount), static_cast<uint16_t>(bsp.size()));
    out.Put<uint16_t>(header + offsetof(zyn::SceneCellHeader, childCellCount), cell.childCellCount);
    out.Put<uint16_t>(header + offsetof(zyn::SceneCellHeader, firstChildCell), cell.firstChildCell);
    out.Point(data + offsetof(zyn::SceneCellData, childBsp), AppendBsp(out, bsp));
  }
  if (!cell.portals.empty()) {
    size_t vertexCount = 0;
    for (const CellGroupPortalSource& portal : cell.portals) vertexCount += portal.vertices.size();
    // The portals of a cell share one run of vertices, and a portal records where its part starts
    // and how long it is. Portals with 4 and 3 vertices start at 0 and 4.
    const uint32_t vertices = out.Append(vertexCount * kVertexBytes, true);
    const uint32_t portals = out.Append(cell.portals.size() * sizeof(zyn::ScenePortalData), true);
    size_t first = 0;
    for (size_t p = 0; p < cell.portals.size(); ++p) {
      const CellGroupPortalSource& source = cell.portals[p];
      const uint32_t record = portals + static_cast<uint32_t>(p * sizeof(zyn::ScenePortalData));
      // The bounds start from the first vertex, not from 0, so a portal away from the origin does
      // not get a box that reaches back to it. A portal without vertices gets a box of zeros.
      std::array<float, 3> lo = source.vertices.empty() ? std::array<float, 3>{} : source.vertices[0], hi = lo;
      for (size_t v = 0; v < source.vertices.size(); ++v) {
        for (size_t a = 0; a < 3; ++a) {
          out.Put<float>(vertices + static_cast<uint32_t>((first + v) * kVertexBytes + 4 * a), source.vertices[v][a]);
          lo[a] = std::min(lo[a], source.vertices[v][a]);
          hi[a] = std::max(hi[a], source.vertices[v][a]);
        }
      }
      if (source.vertices.size() >= 3) {
        // The plane of the first three vertices, facing the side the portal is seen from.
        const auto& v0 = source.vertices[0];
        const auto& v1 = source.vertices[1];
        const auto& v2 = source.vertices[2];
        const float e1[3] = {v1[0] - v0[0], v1[1] - v0[1], v1[2] - v0[2]};
        const float e2[3] = {v2[0] - v1[0], v2[1] - v1[1], v2[2] - v1[2]};
        float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
        const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        // Three points on one line have a cross product of 0. The normal then stays 0, and so does
        // the plane's distance, instead of a division by zero.
        if (length > 0.0f) {
          for (float& c : n) c /= length;
        }
        for (size_t a = 0; a < 3; ++a) out.Put<float>(record + 4 * static_cast<uint32_t>(a), n[a]);
        out.Put<float>(record + 12, n[0] * v0[0] + n[1] * v0[1] + n[2] * v0[2]);
      }
      for (size_t a = 0; a < 3; ++a) {
        out.Put<float>(record + 16 + 4 * static_cast<uint32_t>(a), lo[a]);
        out.Put<float>(record + 32 + 4 * static_cast<uint32_t>(a), hi[a]);
      }
      // A portal within the group stores the target cell's index. A portal to another group stores
      // the external flag together with the number of its name in the name table: with 5 cells the
      // group and cell names take 0 to 5, so the second external target is number 7. The search
      // succeeds because LayOutCellGroup has gathered the targets of all cells beforehand.
      int32_t target = source.targetCell;
      if (!source.externalTarget.empty()) {
        const auto it = std::find(externals.begin(), externals.end(), source.externalTarget);
        target = static_cast<int32_t>(zyn::ScenePortalData::kExternalTarget |
                                      (cellNameCount + static_cast<uint32_t>(it - externals.begin())));
      }
      out.Put<int32_t>(record + 48, target);
      out.Put<uint16_t>(record + 52, static_cast<uint16_t>(first));
      out.Put<uint16_t>(record + 54, static_cast<uint16_t>(source.vertices.size()));
      first += source.vertices.size();
    }
    out.Point(data + 8, portals);
    out.Point(data + 12, vertices);
  }
  if (!cell.linkedCells.empty()) {
    out.Point(data + 16, out.AppendArray(cell.linkedCells));
    // Runs parallel to the array of cell indices: entry l of both belongs to the same linked cell.
    // The table is appended before the link records, so its entries stay next to each other.
    const uint32_t links = out.Append(cell.linkedCells.size() * 4);
    for (size_t l = 0; l < cell.linkedCells.size(); ++l) {
      const uint32_t link = out.Append(sizeof(zyn::ScenePortalLink));
      out.Put<uint32_t>(link + 4, zyn::ScenePortalLink::kCellLink);
      out.Point(links + static_cast<uint32_t>(4 * l), link);
    }
    out.Point(data + 20, links);
  }
  out.Put<uint16_t>(header + offsetof(zyn::SceneCellHeader, placementCount), static_cast<uint16_t>(cell.placements.size()));
  if (!cell.placements.empty()) out.Point(data + offsetof(zyn::SceneCellData, placements), AppendPlacements(out, cell.placements));
  if (!cell.instancePlacements.empty()) {
    const uint32_t list = out.Append(sizeof(zyn::SceneInstancePlacements));
    out.Put<uint32_t>(list + offsetof(zyn::SceneInstancePlacements, count), static_cast<uint32_t>(cell.instancePlacements.size()));
    out.Point(list + offsetof(zyn::SceneInstancePlacements, entries), AppendPlacements(out, cell.instancePlacements));
    out.Point(header + offsetof(zyn::SceneCellHeader, instancePlacements), list);
    // A negative group number, or one past the list, means the cell has no listed entry. It then
    // gets an entry of its own, written from the cell's terrainEntry.
    const bool listed = cell.terrainGroup >= 0 && static_cast<size_t>(cell.terrainGroup) < terrainGroupEntries.size();
    out.Point(header + offsetof(zyn::SceneCellHeader, terrainGroupEntry),
              listed ? terrainGroupEntries[static_cast<size_t>(cell.terrainGroup)] : AppendTerrainEntry(out, cell.terrainEntry));
  }
  if (cell.backPointerSlots != 0) {
    // Room for the slots is appended and their number recorded, but nothing is written into them
    // here.
    const uint32_t table = out.Append(sizeof(zyn::SceneCellBackPointers));
    out.Put<uint32_t>(table + offsetof(zyn::SceneCellBackPointers, slotCount), cell.backPointerSlots);
    out.Point(table + offsetof(zyn::SceneCellBackPointers, slots), out.Append(cell.backPointerSlots * sizeof(uint32_t)));
    out.Point(header + offsetof(zyn::SceneCellHeader, backPointers), table);
  }
  if (!cell.occluderPolygons.polygons.empty()) {
    out.Point(header + offsetof(zyn::SceneCellHeader, occluderPolygons), AppendOccluderPolygons(out, cell.occluderPolygons));
  }
  if (!cell.occluders.empty()) {
    // The table comes first and whole, since an occluder appends several blocks of its own between
    // one entry and the next.
    const uint32_t list = out.Append(cell.occluders.size() * 4);
    for (size_t o = 0; o < cell.occluders.size(); ++o) {
      out.Point(list + static_cast<uint32_t>(4 * o), AppendOccluder(out, cell.occluders[o]));
    }
    out.Point(data + 24, list);
  }
  return data;
}

}  // namespace

// Adds a polygon as indices, reusing vertices the set already has. Points A, B, C and then A, C, D
// give four vertices and the polygons 0, 1, 2 and 0, 2, 3. A vertex is shared only if its
// coordinates compare equal, without a tolerance. The indices are cut to 16 bits, so the set has
// to stay within 65536 vertices, which ReadOccluderPolygon checks before it calls this.
void CellGroupOccluderPolygonsSource::AddPolygon(const std::vector<std::array<float, 3>>& points) {
  std::vector<uint16_t>& polygon = polygons.emplace_back();
  for (const std::array<float, 3>& point : points) {
    // A point that is not found gives the current size, which is the very index it takes when it
    // is appended on the next line.
    const auto index = static_cast<size_t>(std::find(vertices.begin(), vertices.end(), point) - vertices.begin());
    if (index == vertices.size()) vertices.push_back(point);
    polygon.push_back(static_cast<uint16_t>(index));
  }
}

CellGroupOccluderSource BoxHullOccluder(uint16_t id, const std::array<float, 3>& centre,
                                        const std::array<float, 3>& halfExtent) {
  CellGroupOccluderSource box{.id = id, .kind = zyn::SceneOccluderData::kConvexHull};
  // Vertex i has bit 0 for +x, bit 1 for +y, bit 2 for +z; faces -x, +x, -y, +y, -z, +z.
  for (uint16_t i = 0; i < 8; ++i) {
    std::array<float, 3> point{};
    for (size_t a = 0; a < 3; ++a) point[a] = centre[a] + (((i >> a) & 1) != 0 ? halfExtent[a] : -halfExtent[a]);
    box.points.push_back(point);
  }
  for (size_t a = 0; a < 3; ++a) {
    for (int side = 0; side < 2; ++side) {
      std::array<float, 4> plane{};
      // A plane holds the points whose dot product with the outward normal equals the fourth
      // value. With centre 10 and half extent 2 on x, the faces are at 8 and 12: normal -1 with
      // value -8, and normal +1 with value 12.
      plane[a] = side == 0 ? -1.0f : 1.0f;
      plane[3] = side == 0 ? -(centre[a] - halfExtent[a]) : centre[a] + halfExtent[a];
      box.planes.push_back(plane);
    }
  }
  // Each edge joins two vertices one bit apart; its faces are the two other axes' sides.
  for (uint16_t v = 0; v < 8; ++v) {
    for (uint16_t a = 0; a < 3; ++a) {
      const auto w = static_cast<uint16_t>(v | (1u << a));
      // The bit is already set, so this is the edge's upper end, and the edge was or will be added
      // from its lower end. That leaves 4 edges per axis, 12 in all.
      if (w == v) continue;
      const uint16_t b = (a + 1) % 3, c = (a + 2) % 3;
      // The face number is twice the axis plus the side's bit. The edge from vertex 0 to 1 runs
      // along x and has faces 2 and 4, which are -y and -z. The edge from 2 to 3 has 3 and 4. The
      // direction is not settled here: OrientedEdges turns the edges when the occluder is written.
      const auto faceB = static_cast<uint16_t>(2 * b + ((v >> b) & 1));
      const auto faceC = static_cast<uint16_t>(2 * c + ((v >> c) & 1));
      box.edges.push_back({v, w, faceB, faceC});
    }
  }
  return box;
}

// Builds the partition tree with its root at index 0. The leaf values are positions in the vector
// passed in, so a caller that passes part of a group gets values relative to that part. No cells
// give no nodes.
std::vector<CellGroupBspNodeSource> BuildCellBsp(const std::vector<CellGroupCellSource>& cells) {
  std::vector<CellGroupBspNodeSource> nodes;
  if (cells.size() < 2) {
    // One cell cannot be cut, so a single node leads to cell 0 on both sides of its plane.
    if (cells.size() == 1) nodes.push_back({.normal = {1, 0, 0}, .d = 0.0f, .frontValue = 0, .backValue = 0});
    return nodes;
  }
  std::vector<uint32_t> members(cells.size());
  std::iota(members.begin(), members.end(), 0u);
  BuildNode(cells, members, &nodes);
  return nodes;
}

// Builds the whole block, with the root record at its start. Counts and pointers are filled in as
// the parts are appended, and optional parts that are missing leave their pointers unset.
ByteLayout LayOutCellGroup(const CellGroupSource& group) {
  ByteLayout out;
  const uint32_t record = out.Append(kRecordBytes, true);
  const uint32_t header = out.Append(sizeof(zyn::SceneCellGroupHeader));
  out.Point(record, header);
  // Gathers the distinct external targets in order of first appearance. A portal's number and the
  // name's slot in the table both come from this order, so the list must not change once the table
  // is laid out.
  std::vector<std::string> externals;
  for (const CellGroupCellSource& cell : group.cells) {
    for (const CellGroupPortalSource& portal : cell.portals) {
      if (!portal.externalTarget.empty() &&
          std::find(externals.begin(), externals.end(), portal.externalTarget) == externals.end()) {
        externals.push_back(portal.externalTarget);
      }
    }
  }
  const auto cellCount = static_cast<uint32_t>(group.cells.size());
  // Slot 0 is the group's own name, then come the cells and after them the external targets: 5
  // cells and 2 targets give 6 and 8.
  const uint32_t cellNameCount = cellCount + 1;
  const uint32_t nameCount = cellNameCount + static_cast<uint32_t>(externals.size());
  out.Put<uint32_t>(header + 0, cellCount);
  // A value of 0 stands for all cells. Otherwise the top-level cells have to be the first ones in
  // the list, because the group's tree is built from that leading part.
  const uint32_t topLevelCells = group.topLevelCells != 0 ? group.topLevelCells : cellCount;
  out.Put<uint32_t>(header + 4, topLevelCells);
  out.Put<uint32_t>(header + 16, nameCount);
  out.Put<uint32_t>(header + 20, cellNameCount);

  // Name table: offsets from the table's end into the texts that follow it.
  const uint32_t table = out.Append(nameCount * 4);
  const uint32_t textsBase = table + nameCount * 4;
  std::vector<uint32_t> sorted(cellCount);
  std::iota(sorted.begin(), sorted.end(), 0u);
  std::sort(sorted.begin(), sorted.end(), [&](uint32_t a, uint32_t b) { return group.cells[a].name < group.cells[b].name; });
  // Slot 0 stays out of the search tree, which starts at slot 1, so the group's name can take it.
  std::vector<uint32_t> tree(cellNameCount, 0);
  size_t next = 0;
  FillTree(sorted, 1, &next, &tree);
  out.Put<uint32_t>(table, out.AppendText(group.name) - textsBase);
  for (uint32_t slot = 1; slot < cellNameCount; ++slot) {
    const uint32_t text = out.AppendText(group.cells[tree[slot]].name);
    // The cell's index follows straight after the terminating zero, unaligned.
    const uint32_t indexAt = text + static_cast<uint32_t>(group.cells[tree[slot]].name.size()) + 1;
    // Grows the block where needed so that the four index bytes exist, and the maximum keeps it
    // from being shortened. For "Hall" the index sits 5 bytes after the start of the text.
    out.bytes.resize(std::max<size_t>(out.bytes.size(), indexAt + 4), 0);
    out.Put<uint32_t>(indexAt, tree[slot]);
    out.Put<uint32_t>(table + 4 * slot, text - textsBase);
  }
  for (size_t e = 0; e < externals.size(); ++e) {
    out.Put<uint32_t>(table + 4 * (cellNameCount + static_cast<uint32_t>(e)), out.AppendText(externals[e]) - textsBase);
  }
  out.Point(record + 16, table);

  const std::vector<CellGroupBspNodeSource> bsp =
      group.bsp.empty() ? BuildCellBsp(std::vector<CellGroupCellSource>(
                              group.cells.begin(), group.cells.begin() + static_cast<std::ptrdiff_t>(topLevelCells)))
                        : group.bsp;
  out.Put<uint32_t>(header + 8, static_cast<uint32_t>(bsp.size()));
  if (!bsp.empty()) out.Point(record + 8, AppendBsp(out, bsp));

  // Has to come before the cells, since a cell with a valid terrainGroup points at one of these
  // entries.
  std::vector<uint32_t> terrainGroupEntries;
  if (!group.terrainGroups.empty()) {
    out.Point(record + offsetof(zyn::SceneCellGroupRecord, terrainGroups),
              AppendTerrainGroups(out, group.terrainGroups, &terrainGroupEntries));
  }
  if (cellCount != 0) {
    // The table of cell pointers is appended whole, before the cells bring in their own records.
    const uint32_t cells = out.Append(cellCount * 4);
    for (size_t c = 0; c < group.cells.size(); ++c) {
      out.Point(cells + static_cast<uint32_t>(4 * c),
                AppendCell(out, group, c, externals, cellNameCount, terrainGroupEntries));
    }
    out.Point(record + 20, cells);
  }
  if (!group.exteriorPlacements.empty()) {
    out.Point(record + offsetof(zyn::SceneCellGroupRecord, exteriorPlacements), AppendPlacementList(out, group.exteriorPlacements));
  }
  // Depends on the flag and not on the list: a group with the flag and no shared placements gets a
  // list with count 0, while empty exterior placements leave their pointer unset.
  if (group.hasSharedPlacements) {
    out.Point(record + offsetof(zyn::SceneCellGroupRecord, sharedTerrainPlacements),
              AppendPlacementList(out, group.sharedPlacements));
  }
  if (!group.lightProbes.empty()) {
    out.Point(record + offsetof(zyn::SceneCellGroupRecord, lightProbes), AppendLightProbes(out, group.lightProbes));
  }
  return out;
}

}  // namespace packer
