/*
 * Walks a loaded cell-group record from its header outwards and stops at the first fault with a
 * reason. Each pointer and count is proved to fit the section before what it leads to is read, so
 * the order of the tests matters. On the way every accepted range is filed in the Section, either
 * as structure, which must stay as loaded, or as moved, which is written in place later. The last
 * step compares the two lists, which is why it has to follow all the other range checks.
 */
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "engine/instance/objects/LoadedSpan.h"
#include "engine/scene/cells/CellGroupData.h"

namespace zyn {

namespace {

constexpr size_t kVertexBytes = 16;
constexpr size_t kPlaneBytes = 16;
constexpr size_t kPlacementListCountBytes = 4;
constexpr size_t kPlacementBytes = 16;

// Returns false in every case so that a check can refuse and leave in one statement. The text is
// stored as a pointer, not copied, so callers pass string literals, which outlive the call.
bool Refuse(const char** why, const char* what) {
  if (why != nullptr) *why = what;
  return false;
}

/// A byte range [begin, end) of the section.
struct Span {
  // Addresses are kept as integers because ranges of unrelated records are ordered against each
  // other. The end is exclusive, so ranges that merely touch do not overlap.
  uintptr_t begin, end;
};

/// The section, with the ranges the records take: the float runs that origin shifts move in
/// place, and everything else, which they must never touch.
struct Section {
  const void* base;
  size_t size;
  // Mutable because the checks take the Section as const yet file their ranges in it. A range is
  // added only after it was found inside the section.
  mutable std::vector<Span> structure = {};
  mutable std::vector<Span> moved = {};

  static Span SpanOf(const void* at, uint64_t bytes) {
    const auto begin = reinterpret_cast<uintptr_t>(at);
    return {begin, begin + static_cast<uintptr_t>(bytes)};
  }
  // Null is refused even for a count of 0, so a caller with an optional list must test its count
  // or pointer first.
  template <typename T>
  bool Holds(const T* at, uint64_t count) const {
    if (at == nullptr || !ElementsInsideSection(at, count, base, size)) return false;
    structure.push_back(SpanOf(at, count * sizeof(T)));
    return true;
  }
  bool HoldsText(const char* text) const {
    if (!TextInsideSection(text, base, size)) return false;
    // The length may be taken only now that the text is known to end inside the section; the extra
    // byte covers the terminator.
    structure.push_back(SpanOf(text, std::strlen(text) + 1));
    return true;
  }
  /// An occluder record: its words up to the visit counter are structure, the counter, flags
  /// and centre that shifts and switches write are moved.
  bool HoldsOccluder(const SceneOccluder* occluder) const {
    if (occluder == nullptr || !ElementsInsideSection(occluder, 1, base, size)) return false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(occluder);
    // The visit counter starts at byte 24 of 48, so bytes 0 to 23 are filed as structure and 24 to
    // 47 as moved.
    const size_t written = offsetof(SceneOccluder, visitCounter);
    structure.push_back(SpanOf(bytes, written));
    moved.push_back(SpanOf(bytes + written, sizeof(SceneOccluder) - written));
    return true;
  }
  /// A link record: its kind and user value are structure, the two slots that attaching
  /// cells and portals fill are written.
  bool HoldsLink(const ScenePortalLink* link) const {
    if (link == nullptr || !ElementsInsideSection(link, 1, base, size)) return false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(link);
    // The slots take bytes 8 to 15, between the kind and the user value. Two portals may name the
    // same link record: the second visit files the same split again, and as the parts of one
    // record never cross, sharing is no overlap.
    const size_t slots = offsetof(ScenePortalLink, first), after = offsetof(ScenePortalLink, userValue);
    structure.push_back(SpanOf(bytes, slots));
    moved.push_back(SpanOf(bytes + slots, after - slots));
    structure.push_back(SpanOf(bytes + after, sizeof(ScenePortalLink) - after));
    return true;
  }
  /// A terrain-group entry: the slot that its shared terrain's use count is written into is
  /// written, the rest structure.
  bool HoldsTerrainGroupEntry(const SceneTerrainGroupEntry* entry) const {
    if (entry == nullptr || !ElementsInsideSection(entry, 1, base, size)) return false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(entry);
    // Only bytes 160 to 163 are written. An entry may be reached both from a cell header and from
    // the group's list; like a shared link record, it then files identical ranges and does not
    // clash with itself.
    const size_t slot = offsetof(SceneTerrainGroupEntry, sharedData);
    structure.push_back(SpanOf(bytes, slot));
    moved.push_back(SpanOf(bytes + slot, sizeof(SceneTerrainGroupEntry) - slot));
    return true;
  }
  /// Whether some float run overlaps a record, a list or a text.
  bool MovedOverlapsStructure() const {
    // Sorting by start lets one binary search per moved run replace a comparison with every span.
    // Moved runs are not compared with one another, so portals of a cell may share vertices.
    std::sort(structure.begin(), structure.end(), [](const Span& a, const Span& b) { return a.begin < b.begin; });
    // The furthest end among the spans that begin before each index.
    std::vector<uintptr_t> reach(structure.size());
    uintptr_t furthest = 0;
    // A long span can start early and still cover a run that its later neighbours miss. For spans
    // [0,100) and [10,20) the reach is 100 at both indices, so the run [50,60) is caught although
    // the nearer span ends at 20.
    for (size_t i = 0; i < structure.size(); ++i) reach[i] = furthest = std::max(furthest, structure[i].end);
    for (const Span& run : moved) {
      // An empty run writes no byte, yet inside a span it would pass for an overlap in the test
      // below.
      if (run.begin == run.end) continue;
      const auto after = std::lower_bound(structure.begin(), structure.end(), run.end,
                                          [](const Span& span, uintptr_t end) { return span.begin < end; });
      const size_t before = static_cast<size_t>(after - structure.begin());
      // The spans before this point all begin ahead of the run's end, so one of them overlaps
      // exactly when the furthest end lies past the run's start. A run that starts at 100 behind a
      // span ending at 100 passes.
      if (before != 0 && reach[before - 1] > run.begin) return true;
    }
    return false;
  }
  /// `count` words the build writes: inside, and on a word's alignment.
  bool HoldsWrittenWords(const void* at, uint64_t count) const {
    // The build stores whole words here, and a misaligned word access is undefined in C++, so
    // alignment is checked along with the range.
    if (at == nullptr || reinterpret_cast<uintptr_t>(at) % alignof(uint32_t) != 0 ||
        !SpanInsideSection(at, count, sizeof(uint32_t), base, size)) {
      return false;
    }
    moved.push_back(SpanOf(at, count * sizeof(uint32_t)));
    return true;
  }
  /// `count` elements of `elementSize` bytes made of floats: inside, and on a float's alignment.
  bool HoldsFloats(const void* at, uint64_t count, size_t elementSize) const {
    if (at == nullptr || reinterpret_cast<uintptr_t>(at) % alignof(float) != 0 ||
        !SpanInsideSection(at, count, elementSize, base, size)) {
      return false;
    }
    moved.push_back(SpanOf(at, count * elementSize));
    return true;
  }
};

/// A count word followed by that many 16-byte placements; null passes.
bool PlacementListFits(const uint32_t* list, const Section& section) {
  if (list == nullptr) return true;
  // The count word itself must be inside before it is read to size the entries.
  if (!section.Holds(list, 1)) return false;
  const uint8_t* entries = reinterpret_cast<const uint8_t*>(list) + kPlacementListCountBytes;
  if (!SpanInsideSection(entries, *list, kPlacementBytes, section.base, section.size)) return false;
  // Widened to 64 bits because a 32-bit product could wrap: 0x10000000 placements of 16 bytes
  // would come out as 0.
  section.structure.push_back(Section::SpanOf(entries, uint64_t{*list} * kPlacementBytes));
  return true;
}

/// The text at the table's end plus `offset`, inside the section and zero-terminated.
const char* NameAt(const uint32_t* table, uint32_t count, uint32_t offset, const Section& section) {
  const auto* base = reinterpret_cast<const char*>(table + count);
  // Bounds the offset before it is added to the table's end; whether the text really lies inside
  // is settled afterwards by HoldsText.
  if (offset > section.size) return nullptr;
  const char* text = base + offset;
  return section.HoldsText(text) ? text : nullptr;
}

/// Node indices in range, leaves naming cells of the container, every node reached once, no
/// path deeper than kMaxBspDepth.
bool BspFits(const SceneBspNode* nodes, uint32_t count, uint32_t cellCount, const Section& section) {
  // Without nodes the pointer is not looked at and may be null.
  if (count == 0) return true;
  if (!section.Holds(nodes, count)) return false;
  std::vector<uint8_t> reached(count, 0);
  struct Pending {
    uint32_t node;
    uint32_t depth;
  };
  // An explicit stack keeps the walk's depth off the call stack, whatever the data says. The root
  // counts as depth 1 and is marked at once, so a child field that leads back to node 0 is
  // refused.
  std::vector<Pending> stack{{0, 1}};
  reached[0] = 1;
  auto side = [&](int32_t child, int32_t value, uint32_t depth) {
    // At a leaf any negative value stands for no cell, kOutside among them. Other values must be
    // below the container's cell count, which is the number of top-level cells for the group's BSP
    // and of child cells for a cell's own.
    if (child == SceneBspNode::kNoChild) return value < 0 || static_cast<uint32_t>(value) < cellCount;
    // A node at depth 64 may still have leaves but no child nodes, so the deepest accepted path
    // has exactly kMaxBspDepth nodes.
    if (child < 0 || static_cast<uint32_t>(child) >= count || depth >= kMaxBspDepth) return false;
    if (reached[child] != 0) return false;  // a node reached twice: a cycle or a shared subtree
    reached[child] = 1;
    stack.push_back({static_cast<uint32_t>(child), depth + 1});
    return true;
  };
  // Ends for any input, since a node is pushed only when first reached and so at most once.
  while (!stack.empty()) {
    const Pending at = stack.back();
    stack.pop_back();
    const SceneBspNode& node = nodes[at.node];
    if (!side(node.front, node.frontValue, at.depth) || !side(node.back, node.backValue, at.depth)) return false;
  }
  return true;
}

/// The shape's kind, its polygon of at most 64 vertices, or its edges (vertices and faces in
/// range) with, for a hull, an adjacency list of edges in range.
bool OccluderShapeFits(const SceneOccluder& occluder, uint32_t vertices, const Section& section) {
  // The caller has already checked the data record, the planes and the points; this function
  // relies on that and reads the record at once.
  const SceneOccluderData& data = *occluder.data;
  if (data.shapeKind == SceneOccluderData::kPolygon) {
    // A polygon needs no edges, so its edge and adjacency pointers are left unexamined.
    return occluder.planeCount >= 1 && vertices >= 3 && vertices <= kMaxPortalDataVertices;
  }
  if (data.shapeKind != SceneOccluderData::kPolygonSet && data.shapeKind != SceneOccluderData::kConvexHull) return false;
  const uint32_t edgeCount = occluder.pointCount;
  const SceneOccluderEdge* edges = occluder.edges.Get();
  if (occluder.planeCount == 0 || edgeCount == 0 || !section.Holds(edges, edgeCount)) return false;
  const bool hull = data.shapeKind == SceneOccluderData::kConvexHull;
  for (uint32_t e = 0; e < edgeCount; ++e) {
    const SceneOccluderEdge& edge = edges[e];
    // A hull is closed, so each of its edges needs a face on both sides, while a set's outline
    // edges may have kNoFace on the right. That mark cannot be mistaken for a face: the 16-bit
    // plane count is at most 65535, so the highest face index is 65534.
    const bool rightFits = edge.right < occluder.planeCount || (!hull && edge.right == SceneOccluderEdge::kNoFace);
    if (edge.from >= vertices || edge.to >= vertices || edge.from == edge.to || edge.left >= occluder.planeCount ||
        !rightFits) {
      return false;
    }
  }
  if (!hull) return true;
  const uint32_t* words = occluder.adjacency.Get();
  // Every edge is listed once for each of its two ends. A cube with 12 edges and 6 faces has 12 -
  // 6 + 2 = 8 vertices, so 8 words are followed by 24 indices.
  const uint64_t listed = uint64_t{2} * edgeCount;
  if (!section.Holds(words, vertices) || !section.Holds(reinterpret_cast<const uint16_t*>(words + vertices), listed)) {
    return false;
  }
  const auto* list = reinterpret_cast<const uint16_t*>(words + vertices);
  for (uint32_t v = 0; v < vertices; ++v) {
    // The word 0x00030003 means first 3, count 3: entries 3, 4 and 5 of the list. Both halves are
    // 16-bit values, so their sum cannot wrap in 32 bits.
    const uint32_t first = words[v] >> 16, count = words[v] & 0xFFFFu;
    if (first + count > listed) return false;
    for (uint32_t i = first; i < first + count; ++i) {
      if (list[i] >= edgeCount) return false;
    }
  }
  return true;
}

/// Every polygon of 3 to 64 vertices, its indices naming vertices of the set, and the sizes,
/// indices and vertices inside the section.
bool OccluderPolygonsFit(const SceneOccluderPolygonSet* set, const Section& section, const char** why) {
  if (!section.Holds(set, 1)) return Refuse(why, "Cell group: a cell's occluder polygons lie outside the section");
  // An empty set may leave its other pointers null.
  if (set->polygonCount == 0) return true;
  const uint8_t* sizes = set->polygonSizes.Get();
  if (!section.Holds(sizes, set->polygonCount)) {
    return Refuse(why, "Cell group: an occluder polygon's vertex count lies outside the section");
  }
  // The sizes are checked and summed first because their total is the length of the index list;
  // polygons of 4, 3 and 5 vertices need 12 indices. The sum is 64-bit as the polygon count alone
  // can fill 32 bits.
  uint64_t indexCount = 0;
  for (uint32_t p = 0; p < set->polygonCount; ++p) {
    if (sizes[p] < 3 || sizes[p] > kMaxPortalDataVertices) {
      return Refuse(why, "Cell group: an occluder polygon has fewer than 3 or more than 64 vertices");
    }
    indexCount += sizes[p];
  }
  const uint16_t* indices = set->indices.Get();
  // Counted in floats, four per vertex, so 10 vertices ask for 40. They are filed as structure,
  // not as moved, because origin shifts leave these vertices alone and must not reach them through
  // another run.
  if (!section.Holds(indices, indexCount) ||
      !section.Holds(set->vertices.Get(), uint64_t{set->vertexCount} * kVertexBytes / sizeof(float))) {
    return Refuse(why, "Cell group: an occluder polygon's indices or vertices lie outside the section");
  }
  for (uint64_t i = 0; i < indexCount; ++i) {
    if (indices[i] >= set->vertexCount) return Refuse(why, "Cell group: an occluder polygon names a vertex the set lacks");
  }
  return true;
}

// Relies on the caller having checked the name table, since external portal targets are looked up
// in it. Lists whose count is 0 are skipped without a look at their pointer.
bool CellFits(const SceneCellData* cell, uint32_t index, const SceneCellGroupHeader& group, const uint32_t* names,
              const Section& section, const char** why) {
  if (!section.Holds(cell, 1)) return Refuse(why, "Cell group: a cell's data lies outside the section");
  const SceneCellHeader* header = cell->header.Get();
  if (!section.Holds(header, 1)) return Refuse(why, "Cell group: a cell header lies outside the section");
  if (!section.HoldsText(header->name.Get())) {
    return Refuse(why, "Cell group: a cell name lies outside the section");
  }
  // Both limits apply: 5, 5 and 2 bits make 12 and pass, 5, 5 and 3 make 13 and are refused, and
  // 9, 0 and 0 break the limit per axis.
  const uint32_t binBits = uint32_t{header->binBits[0]} + header->binBits[1] + header->binBits[2];
  if (header->binBits[0] > kMaxBinBitsPerAxis || header->binBits[1] > kMaxBinBitsPerAxis ||
      header->binBits[2] > kMaxBinBitsPerAxis || binBits > kMaxBinBits || header->binZShift > kMaxBinBits) {
    return Refuse(why, "Cell group: a cell's bin grid has too many bits");
  }
  if (header->placementCount != 0 && !section.Holds(cell->placements.Get(), header->placementCount)) {
    return Refuse(why, "Cell group: a cell's placements lie outside the section");
  }
  if (header->portalCount != 0) {
    const ScenePortalData* portals = cell->portals.Get();
    if (!section.Holds(portals, header->portalCount)) {
      return Refuse(why, "Cell group: a cell's portals lie outside the section");
    }
    for (uint32_t p = 0; p < header->portalCount; ++p) {
      const ScenePortalData& portal = portals[p];
      if (portal.vertexCount < 3 || portal.vertexCount > kMaxPortalDataVertices) {
        return Refuse(why, "Cell group: a portal has fewer than 3 or more than 64 vertices");
      }
      const float* first = cell->portalVertices.Get();
      // Only the run this portal uses is checked and filed as moved: first vertex 4 with 4
      // vertices takes bytes 64 to 127 of the cell's array. Null has to be tested before the
      // offset is added, because afterwards the address would no longer be null.
      if (first == nullptr || !section.HoldsFloats(reinterpret_cast<const uint8_t*>(first) + kVertexBytes * portal.firstVertex,
                                                  portal.vertexCount, kVertexBytes)) {
        return Refuse(why, "Cell group: a portal's vertices lie outside the section");
      }
      const auto target = static_cast<uint32_t>(portal.target);
      if ((target & ScenePortalData::kExternalTarget) != 0) {
        const uint32_t entry = target & ~ScenePortalData::kExternalTarget;
        // External references follow the cell names in the table. With 4 cell names among 7 names,
        // target 0x80000005 gives entry 5 and passes, while entry 3 is a cell's name and entry 7
        // is past the end.
        if (entry < group.cellNameCount || entry >= group.nameCount) {
          return Refuse(why, "Cell group: a portal names no external reference");
        }
        const char* reference = NameAt(names, group.nameCount, names[entry], section);
        // There must be a colon with at least one character after the first one, so a text that
        // ends at its colon is refused.
        if (reference == nullptr || std::strchr(reference, ':') == nullptr || std::strchr(reference, ':')[1] == 0) {
          return Refuse(why, "Cell group: an external reference is not group:?cell");
        }
      } else if (target >= group.cellCount) {
        return Refuse(why, "Cell group: a portal leads to a cell the group lacks");
      }
      if (portal.link.Get() != nullptr && !section.HoldsLink(portal.link.Get())) {
        return Refuse(why, "Cell group: a portal's link record lies outside the section");
      }
    }
  }
  if (header->linkedCellCount != 0) {
    const uint32_t* linked = cell->linkedCells.Get();
    const Ptr32<ScenePortalLink>* links = cell->linkRecords.Get();
    if (!section.Holds(linked, header->linkedCellCount) || !section.Holds(links, header->linkedCellCount)) {
      return Refuse(why, "Cell group: a cell's linked cells lie outside the section");
    }
    // The two lists run in step, entry l of one belonging to entry l of the other. A link record
    // may be null, but the cell index must be valid either way.
    for (uint32_t l = 0; l < header->linkedCellCount; ++l) {
      if (linked[l] >= group.cellCount) {
        return Refuse(why, "Cell group: a cell links to a cell the group lacks");
      }
      if (links[l].Get() != nullptr && !section.HoldsLink(links[l].Get())) {
        return Refuse(why, "Cell group: a link record lies outside the section");
      }
    }
  }
  if (header->occluderCount != 0) {
    const Ptr32<SceneOccluder>* occluders = cell->occluders.Get();
    if (!section.Holds(occluders, header->occluderCount)) {
      return Refuse(why, "Cell group: a cell's occluders lie outside the section");
    }
    for (uint32_t o = 0; o < header->occluderCount; ++o) {
      const SceneOccluder* occluder = occluders[o].Get();
      if (!section.HoldsOccluder(occluder) || !section.Holds(occluder->data.Get(), 1)) {
        return Refuse(why, "Cell group: an occluder lies outside the section");
      }
      // Keeps the vertex count below from reaching zero or wrapping: 4 edges with 6 faces would
      // give 0 vertices, and 3 edges with 6 faces would give 4294967295.
      if (occluder->planeCount >= 2 && uint32_t{occluder->pointCount} + 2 <= occluder->planeCount) {
        return Refuse(why, "Cell group: an occluder has fewer edges than its faces need");
      }
      const uint32_t vertices = OccluderVertexCount(*occluder);
      // Counts of zero skip the range test here and are turned down by OccluderShapeFits, which
      // must come after it because it trusts these ranges.
      if ((occluder->planeCount != 0 && !section.HoldsFloats(occluder->planes.Get(), occluder->planeCount, kPlaneBytes)) ||
          (vertices != 0 && !section.HoldsFloats(occluder->points.Get(), vertices, kVertexBytes))) {
        return Refuse(why, "Cell group: an occluder lies outside the section");
      }
      if (!OccluderShapeFits(*occluder, vertices, section)) return Refuse(why, "Cell group: an occluder's shape does not fit");
    }
  }
  if (const SceneOccluderPolygonSet* polygons = header->occluderPolygons.Get()) {
    // The reason has been set by the callee, so it is passed on as it is.
    if (!OccluderPolygonsFit(polygons, section, why)) return false;
  }
  if (const SceneCellBackPointers* table = header->backPointers.Get()) {
    // The slots are filed as moved because cells write themselves into them; the table record in
    // front of them is structure.
    if (!section.Holds(table, 1) || (table->slotCount != 0 && !section.HoldsWrittenWords(table->slots.Get(), table->slotCount))) {
      return Refuse(why, "Cell group: a cell's back-pointer table lies outside the section");
    }
  }
  if (const SceneInstancePlacements* instances = header->instancePlacements.Get()) {
    if (!section.Holds(instances, 1) || (instances->count != 0 && !section.Holds(instances->entries.Get(), instances->count))) {
      return Refuse(why, "Cell group: a cell's instance placements lie outside the section");
    }
    // The placements take their transform from the entry: without one there is none to take.
    const SceneTerrainGroupEntry* entry = header->terrainGroupEntry.Get();
    // The entry is required even if the placement count is 0; its scale record stays optional.
    if (!section.HoldsTerrainGroupEntry(entry) ||
        (entry->scaled.Get() != nullptr && !section.Holds(entry->scaled.Get(), 1))) {
      return Refuse(why, "Cell group: a cell's instance placements have no terrain-group entry in the section");
    }
  }
  if (header->childCellCount != 0 &&
      (header->firstChildCell <= index || uint32_t{header->firstChildCell} + header->childCellCount > group.cellCount)) {
    return Refuse(why, "Cell group: a cell's child cells lie outside the group");
  }
  if (!BspFits(cell->childBsp.Get(), header->childBspNodeCount, header->childCellCount, section)) {
    return Refuse(why, "Cell group: a cell's child BSP is out of range or not a tree");
  }
  return true;
}

}  // namespace

bool CheckCellGroupData(const SceneCellGroupRecord* record, const void* base, size_t size, const char** why) {
  const Section section{base, size};
  if (!section.Holds(record, 1)) return Refuse(why, "Cell group: the record lies outside the section");
  const SceneCellGroupHeader* header = record->header.Get();
  if (!section.Holds(header, 1)) return Refuse(why, "Cell group: the header lies outside the section");
  if (header->topLevelCells > header->cellCount) return Refuse(why, "Cell group: more top-level cells than cells");
  // At least one cell name is required because entry 0 holds the group's own name.
  if (header->cellNameCount == 0 || header->cellNameCount > header->nameCount) {
    return Refuse(why, "Cell group: the name counts do not fit the table");
  }
  const uint32_t* names = record->nameTable.Get();
  if (!section.Holds(names, header->nameCount)) return Refuse(why, "Cell group: the name table lies outside the section");
  for (uint32_t n = 0; n < header->nameCount; ++n) {
    const char* text = NameAt(names, header->nameCount, names[n], section);
    if (text == nullptr) return Refuse(why, "Cell group: a name lies outside the section");
    // Entries 1 up to the cell-name count carry a word right behind their terminator, whose low 16
    // bits are the cell's index: 0x00020003 names cell 3. Entry 0 and the external references have
    // no such word.
    if (n >= 1 && n < header->cellNameCount) {
      const char* word = text + std::strlen(text) + 1;
      uint32_t cellWord = 0;
      if (!SpanInsideSection(word, 1, sizeof(uint32_t), base, size)) {
        return Refuse(why, "Cell group: a cell name's index lies outside the section");
      }
      section.structure.push_back(Section::SpanOf(word, sizeof(uint32_t)));
      // Copied bytewise because the word follows a text of any length: behind a 4-letter name at
      // offset 0 it starts at byte 5, where a direct read would be misaligned.
      std::memcpy(&cellWord, word, sizeof cellWord);
      if ((cellWord & 0xFFFFu) >= header->cellCount) return Refuse(why, "Cell group: a cell name indexes no cell");
    }
  }
  // Bounded by the top-level cells rather than all cells, so this tree cannot lead straight to a
  // child cell.
  if (!BspFits(record->bsp.Get(), header->bspNodeCount, header->topLevelCells, section)) {
    return Refuse(why, "Cell group: the BSP is out of range or not a tree");
  }
  if (header->cellCount != 0 && !section.Holds(record->cells.Get(), header->cellCount)) {
    return Refuse(why, "Cell group: the cell list lies outside the section");
  }
  for (uint32_t c = 0; c < header->cellCount; ++c) {
    // A null entry in the cell list is refused as well, since CellFits begins by holding the
    // cell's data.
    if (!CellFits(record->cells.Get()[c].Get(), c, *header, names, section, why)) return false;
  }
  // Either list may be null, which means it has no placements.
  if (!PlacementListFits(record->exteriorPlacements.Get(), section) ||
      !PlacementListFits(record->sharedTerrainPlacements.Get(), section)) {
    return Refuse(why, "Cell group: a placement list lies outside the section");
  }
  if (const SceneTerrainGroupList* groups = record->terrainGroups.Get()) {
    if (!section.Holds(groups, 1) || (groups->count != 0 && !section.Holds(groups->entries.Get(), groups->count))) {
      return Refuse(why, "Cell group: the terrain-group list lies outside the section");
    }
    for (uint32_t g = 0; g < groups->count; ++g) {
      const SceneTerrainGroupEntry* entry = groups->entries.Get()[g].Get();
      if (!section.HoldsTerrainGroupEntry(entry) ||
          (entry->scaled.Get() != nullptr && !section.Holds(entry->scaled.Get(), 1))) {
        return Refuse(why, "Cell group: a terrain-group entry lies outside the section");
      }
    }
  }
  if (record->lightProbes.Get() != nullptr && !CheckLightProbeSet(record->lightProbes.Get(), base, size, why)) return false;
  // Must stay behind every check that files a range: a record added later would not be compared
  // with the runs that get written.
  if (section.MovedOverlapsStructure()) {
    return Refuse(why, "Cell group: portal vertices, occluder planes or points, link slots or back pointers overlap other records");
  }
  return true;
}

}  // namespace zyn
