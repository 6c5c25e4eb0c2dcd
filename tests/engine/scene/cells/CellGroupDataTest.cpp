// Cell-group data from the packer's writer as the scene reads it, and the check that refuses
// a record whose counts, offsets or indices do not fit before anything is converted.

#include "engine/scene/cells/CellGroupData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/engine/scene/cells/CellGroupFixtures.h"
#include "tools/packer/units/CellGroupWriter.h"

namespace {

using zyn::SceneCellGroupRecord;

// Checks the bytes the packer writes for a cell group and the test that accepts or refuses them
// before use. Each layout is copied into a buffer of its own and has its pointers set for that
// address, after which the record can be read, or damaged and passed to the check. One test reads
// a good record field by field, one breaks a single thing at a time and expects the matching
// reason, and the last two cover the trees: that a built one separates its cells, and how deep one
// may be.
struct Placed {
  explicit Placed(const packer::ByteLayout& layout) : size(layout.bytes.size()), bytes(new uint8_t[size]) {
    std::memcpy(bytes.get(), layout.bytes.data(), size);
    // Has to follow the copy, since it rewrites the pointers inside the buffer for the buffer's
    // own address. The record is therefore valid only where it lies; copying the bytes elsewhere
    // would leave pointers into this buffer.
    layout.FixUpPointers(bytes.get());
  }
  SceneCellGroupRecord* record() { return reinterpret_cast<SceneCellGroupRecord*>(bytes.get()); }
  bool Check(const char** why) { return zyn::CheckCellGroupData(record(), bytes.get(), size, why); }
  // Declared before the buffer because members are initialised in declaration order and the
  // allocation reads the size.
  size_t size;
  std::unique_ptr<uint8_t[]> bytes;
};

TEST(CellGroupDataTest, TheWritersHarbourPassesAndReadsAsLaidOut) {
  Placed data(packer::LayOutCellGroup(cells_test::Harbour()));
  const char* why = nullptr;
  ASSERT_TRUE(data.Check(&why)) << why;
  const SceneCellGroupRecord& record = *data.record();
  EXPECT_EQ(record.header->cellCount, 2u);
  EXPECT_EQ(record.header->nameCount, 4u) << "the group, two cells, one external reference";
  EXPECT_EQ(record.header->cellNameCount, 3u);
  // The table is one 32-bit offset for each name, followed directly by the text; the offsets count
  // from the start of that text, not from the table.
  const uint32_t* names = record.nameTable.Get();
  const char* base = reinterpret_cast<const char*>(names + record.header->nameCount);
  EXPECT_STREQ(base + names[0], "harbour");
  EXPECT_STREQ(base + names[1], "shed") << "the search tree's root is the middle name";
  EXPECT_STREQ(base + names[2], "quay");
  EXPECT_STREQ(base + names[3], "north_quay:0pier");
  const zyn::SceneCellData& quay = *record.cells.Get()[0];
  EXPECT_STREQ(quay.header->name.Get(), "quay");
  EXPECT_EQ(quay.header->cellId, 101);
  EXPECT_EQ(quay.header->portalCount, 2);
  EXPECT_EQ(quay.portals.Get()[0].target, 1);
  // The high bit marks a target in another group, and the low bits index the name table: 3 is the
  // external reference read above. Without the bit, as in portal 0, the target is a cell index in
  // this group.
  EXPECT_EQ(static_cast<uint32_t>(quay.portals.Get()[1].target), zyn::ScenePortalData::kExternalTarget | 3u);
  EXPECT_FLOAT_EQ(quay.portals.Get()[0].plane[0], 1.0f) << "the doorway faces +x";
  EXPECT_EQ(quay.linkRecords.Get()[0]->kind, zyn::ScenePortalLink::kCellLink);
  EXPECT_EQ(quay.occluders.Get()[0]->data->id, 900);
  const zyn::SceneOccluderPolygonSet& walls = *quay.header->occluderPolygons;
  EXPECT_EQ(walls.polygonCount, 2u);
  EXPECT_EQ(walls.vertexCount, 6u) << "the shared edge's two vertices are written once";
  EXPECT_EQ(walls.polygonSizes.Get()[1], 4);
  // The polygons' indices lie one after another, so the second run starts after the first
  // polygon's 4. It reuses vertices 1 and 2 and adds 4 and 5, which is why two quads need 6
  // vertices instead of 8.
  const uint16_t* second = walls.indices.Get() + 4;
  EXPECT_EQ(std::vector<uint16_t>(second, second + 4), (std::vector<uint16_t>{1, 4, 5, 2}));
  EXPECT_FLOAT_EQ(walls.vertices.Get()[4 * 4 + 0], 1.0f) << "vertex 4 is (1, 2, 0), four floats each";
  EXPECT_FLOAT_EQ(walls.vertices.Get()[4 * 4 + 1], 2.0f);
  EXPECT_EQ(record.header->bspNodeCount, 1u);
  EXPECT_EQ(record.bsp->backValue, 0);
  EXPECT_EQ(record.bsp->frontValue, 1);
  EXPECT_FLOAT_EQ(record.bsp->d, 10.0f);
}

TEST(CellGroupDataTest, EveryFaultyCountOffsetOrIndexIsRefusedWhole) {
  using Mutation = std::function<void(SceneCellGroupRecord&)>;
  // Returns a reference into the buffer, so that a change made through it is what the check reads.
  // Cell 0 is the quay and cell 1 the shed.
  auto cell = [](SceneCellGroupRecord& r, uint32_t i) -> zyn::SceneCellData& { return *r.cells.Get()[i]; };
  struct Case {
    const char* what;
    Mutation mutate;
    const char* reason;
  } cases[] = {
      {"a name offset past the section", [](SceneCellGroupRecord& r) { r.nameTable.Get()[2] = 0x100000; }, "a name lies outside"},
      {"a cell name indexing no cell",
       [](SceneCellGroupRecord& r) {
         // A cell's name is followed, right after its terminating zero, by the 4-byte index of the
         // cell. That position need not be aligned, hence the memcpy. The group has two cells, so
         // 7 names none.
         const uint32_t* names = r.nameTable.Get();
         char* text = reinterpret_cast<char*>(const_cast<uint32_t*>(names + r.header->nameCount)) + names[1];
         const uint32_t bad = 7;
         std::memcpy(text + std::strlen(text) + 1, &bad, 4);
       },
       "indexes no cell"},
      {"more cell names than names", [](SceneCellGroupRecord& r) { r.header->cellNameCount = 9; }, "name counts"},
      {"a BSP child past the nodes", [](SceneCellGroupRecord& r) { r.bsp->front = 3; }, "BSP"},
      {"a BSP node that is its own child", [](SceneCellGroupRecord& r) { r.bsp->back = 0; }, "BSP"},
      {"a BSP leaf naming no cell", [](SceneCellGroupRecord& r) { r.bsp->frontValue = 2; }, "BSP"},
      {"a BSP longer than the section", [](SceneCellGroupRecord& r) { r.header->bspNodeCount = 0x1000000; }, "BSP"},
      {"more cells than the list holds", [](SceneCellGroupRecord& r) { r.header->cellCount = 0x40000000; }, "cell list"},
      {"a portal of 65 vertices", [&](SceneCellGroupRecord& r) { cell(r, 0).portals.Get()[0].vertexCount = 65; }, "64 vertices"},
      {"a portal of 2 vertices", [&](SceneCellGroupRecord& r) { cell(r, 0).portals.Get()[0].vertexCount = 2; }, "64 vertices"},
      {"a vertex run past the section",
       [&](SceneCellGroupRecord& r) { cell(r, 0).portals.Get()[0].firstVertex = 0xFFF0; }, "vertices lie outside"},
      {"a portal to a cell the group lacks", [&](SceneCellGroupRecord& r) { cell(r, 1).portals.Get()[0].target = 2; }, "lacks"},
      {"an external target that is a cell name",
       [&](SceneCellGroupRecord& r) { cell(r, 0).portals.Get()[1].target = static_cast<int32_t>(0x80000001u); }, "external"},
      {"an external target past the table",
       [&](SceneCellGroupRecord& r) { cell(r, 0).portals.Get()[1].target = static_cast<int32_t>(0x80000004u); }, "external"},
      {"a linked cell the group lacks", [&](SceneCellGroupRecord& r) { cell(r, 1).linkedCells.Get()[0] = 5; }, "links to"},
      {"more portals than were written", [&](SceneCellGroupRecord& r) { cell(r, 0).header->portalCount = 0x7FFF; }, "portals"},
      {"an occluder's points past the section",
       [&](SceneCellGroupRecord& r) { cell(r, 0).occluders.Get()[0]->pointCount = 0xFFFF; }, "occluder"},
      {"an occluder's points off a float's alignment", [&](SceneCellGroupRecord& r) {
         // The word is a byte address, so adding 1 leaves the points within the section but off a
         // float's boundary.
         zyn::SceneOccluder& occluder = *cell(r, 0).occluders.Get()[0];
         occluder.points = zyn::Ptr32<float>::FromWord(occluder.points.Word() + 1);
       }, "occluder"},
      {"portal vertices over the cell list", [&](SceneCellGroupRecord& r) {
         // Both portals are set to start at vertex 0 of the moved array, so that their runs begin
         // on the cell list itself. The runs still fit in the section, and only the test for
         // shared bytes can refuse them.
         zyn::SceneCellData& quay = cell(r, 0);
         quay.portalVertices = zyn::Ptr32<float>::FromWord(r.cells.Word());
         quay.portals.Get()[0].firstVertex = 0;
         quay.portals.Get()[1].firstVertex = 0;
       }, "overlap"},
      {"occluder points over the BSP", [&](SceneCellGroupRecord& r) {
         zyn::SceneOccluder& occluder = *cell(r, 0).occluders.Get()[0];
         occluder.points = zyn::Ptr32<float>::FromWord(r.bsp.Word());
         occluder.pointCount = 3;
       }, "overlap"},
      {"a bin grid of 9 bits along z", [&](SceneCellGroupRecord& r) { cell(r, 0).header->binBits[2] = 9; }, "bin grid"},
      {"a bin grid of 13 bits", [&](SceneCellGroupRecord& r) {
         // The bits of the three axes add up to 5 + 5 + 3 = 13, which would be 8192 bins; the
         // limit here is on the sum, while the case before breaks one on a single axis.
         cell(r, 0).header->binBits[0] = 5;
         cell(r, 0).header->binBits[1] = 5;
         cell(r, 0).header->binBits[2] = 3;
       }, "bin grid"},
      {"child cells before their parent", [&](SceneCellGroupRecord& r) {
         // Cell 1 claims cell 0 as its child. Children have to come later in the list than their
         // parent, which also keeps a cell from being its own descendant.
         cell(r, 1).header->childCellCount = 1;
         cell(r, 1).header->firstChildCell = 0;
       }, "child cells"},
      {"a back-pointer table longer than the section",
       [&](SceneCellGroupRecord& r) { cell(r, 0).header->backPointers->slotCount = 0x1000000; }, "back-pointer"},
      {"back-pointer slots over the cell list", [&](SceneCellGroupRecord& r) {
         cell(r, 0).header->backPointers->slots = zyn::Ptr32<zyn::Ptr32<void>>::FromWord(r.cells.Word());
       }, "overlap"},
      {"instance placements longer than the section",
       [&](SceneCellGroupRecord& r) { cell(r, 0).header->instancePlacements->count = 0x1000000; }, "instance placements"},
      {"instance placements without a terrain-group entry",
       [&](SceneCellGroupRecord& r) { cell(r, 0).header->terrainGroupEntry = nullptr; }, "terrain-group entry"},
      {"a terrain-group entry's scale record outside", [&](SceneCellGroupRecord& r) {
         cell(r, 0).header->terrainGroupEntry->scaled = zyn::Ptr32<zyn::SceneTerrainScale>::FromWord(0x7FFFFF00);
       }, "terrain-group entry"},
      {"a terrain-group list longer than the section",
       [](SceneCellGroupRecord& r) { r.terrainGroups->count = 0x1000000; }, "terrain-group list"},
      {"a terrain group's entry outside", [](SceneCellGroupRecord& r) {
         r.terrainGroups->entries.Get()[0] = zyn::Ptr32<zyn::SceneTerrainGroupEntry>::FromWord(0x7FFFFF00);
       }, "terrain-group entry"},
      {"terrain-group entries whose use-count slots lie in each other", [&](SceneCellGroupRecord& r) {
         // Moves the group's entry 4 bytes into the quay's, so two entries share part of their
         // bytes without being the same entry.
         const uint32_t quayEntry = cell(r, 0).header->terrainGroupEntry.Word();
         r.terrainGroups->entries.Get()[0] = zyn::Ptr32<zyn::SceneTerrainGroupEntry>::FromWord(quayEntry + 4);
       }, "overlap"},
      {"exterior placements longer than the section",
       [](SceneCellGroupRecord& r) { *r.exteriorPlacements.Get() = 0x1000000; }, "placement list"},
      {"an occluder of no known shape",
       [&](SceneCellGroupRecord& r) { cell(r, 1).occluders.Get()[0]->data->shapeKind = 3; }, "shape"},
      {"a hull edge to a vertex it lacks",
       [&](SceneCellGroupRecord& r) { cell(r, 1).occluders.Get()[0]->edges.Get()[4].to = 8; }, "shape"},
      {"a hull edge to a face it lacks",
       [&](SceneCellGroupRecord& r) { cell(r, 1).occluders.Get()[0]->edges.Get()[0].right = 6; }, "shape"},
      {"a hull vertex listing an edge it lacks",
       [&](SceneCellGroupRecord& r) {
         // The shed's hull has 8 vertices, 12 edges and 6 faces, so 8, 12 and 6 are the first
         // indices out of range. The adjacency holds one 32-bit word for each vertex and then the
         // 16-bit edge list. Each edge is listed at both ends, which makes 24 entries, and the
         // next case asks for 23 + 2 = 25.
         zyn::SceneOccluder& hull = *cell(r, 1).occluders.Get()[0];
         reinterpret_cast<uint16_t*>(hull.adjacency.Get() + 8)[5] = 12;
       }, "shape"},
      {"a hull vertex's edge list past the list",
       [&](SceneCellGroupRecord& r) { cell(r, 1).occluders.Get()[0]->adjacency.Get()[7] = (23u << 16) | 2u; }, "shape"},
      {"more faces than the edges allow",
       [&](SceneCellGroupRecord& r) { cell(r, 1).occluders.Get()[0]->planeCount = 14; }, "fewer edges"},
      {"a polygon occluder of 65 vertices",
       [&](SceneCellGroupRecord& r) { cell(r, 0).occluders.Get()[0]->pointCount = 65; }, "occluder"},
      {"an occluder polygon of 2 vertices",
       [&](SceneCellGroupRecord& r) { cell(r, 0).header->occluderPolygons->polygonSizes.Get()[1] = 2; }, "fewer than 3"},
      {"an occluder polygon of 65 vertices",
       [&](SceneCellGroupRecord& r) { cell(r, 0).header->occluderPolygons->polygonSizes.Get()[0] = 65; }, "fewer than 3"},
      {"an occluder polygon naming a vertex past the set",
       [&](SceneCellGroupRecord& r) { cell(r, 0).header->occluderPolygons->indices.Get()[7] = 6; }, "names a vertex"},
      {"more occluder polygons than their counts hold",
       [&](SceneCellGroupRecord& r) { cell(r, 0).header->occluderPolygons->polygonCount = 0x7FFFFFFF; }, "vertex count lies"},
      {"more occluder polygon vertices than the section holds",
       [&](SceneCellGroupRecord& r) { cell(r, 0).header->occluderPolygons->vertexCount = 0x1000000; }, "indices or vertices"},
      {"occluder polygon indices off their alignment", [&](SceneCellGroupRecord& r) {
         // One byte further on is an odd address, which a 16-bit index may not have.
         zyn::SceneOccluderPolygonSet& set = *cell(r, 0).header->occluderPolygons;
         set.indices = zyn::Ptr32<uint16_t>::FromWord(set.indices.Word() + 1);
       }, "indices or vertices"},
      {"an occluder polygon set outside the section", [&](SceneCellGroupRecord& r) {
         cell(r, 0).header->occluderPolygons = zyn::Ptr32<zyn::SceneOccluderPolygonSet>::FromWord(0x7FFFFF00);
       }, "occluder polygons lie outside"},
      {"placements without their entries", [&](SceneCellGroupRecord& r) { cell(r, 0).header->placementCount = 0x7FFF; }, "placements"},
      {"a header pointing outside", [](SceneCellGroupRecord& r) { r.header = zyn::Ptr32<zyn::SceneCellGroupHeader>::FromWord(16); }, "header"},
  };
  // Each case starts from a fresh layout, so the one change it makes is the only fault in the
  // record and no damage carries over.
  for (const Case& c : cases) {
    Placed data(packer::LayOutCellGroup(cells_test::Harbour()));
    c.mutate(*data.record());
    const char* why = nullptr;
    EXPECT_FALSE(data.Check(&why)) << c.what;
    // Matching the reason shows that the intended test refused the record and not an earlier one
    // that happened to trip. The null case is replaced by an empty text because a std::string
    // cannot be built from a null pointer.
    EXPECT_NE(std::string(why != nullptr ? why : "").find(c.reason), std::string::npos) << c.what << ": " << (why ? why : "");
  }
}

TEST(CellGroupDataTest, TheWrittenBspSeparatesTheCellsBoxes) {
  packer::CellGroupSource row{.name = "row"};
  for (int i = 0; i < 5; ++i) {
    // The boxes touch at y 5, 15, 25 and 35, so a plane across y that separates neighbours can
    // only lie at one of these, 5 away from the nearest centres. No centre falls on a plane.
    row.cells.push_back({.name = "c" + std::to_string(i), .id = static_cast<uint16_t>(i + 1),
                         .centre = {0, 10.0f * static_cast<float>(i), 0}, .halfExtent = {5, 5, 5}});
  }
  const auto nodes = packer::BuildCellBsp(row.cells);
  ASSERT_EQ(nodes.size(), 4u) << "n - 1 splits for n cells";
  for (int i = 0; i < 5; ++i) {
    // Walk the point at each cell's centre to its leaf.
    const float y = 10.0f * static_cast<float>(i);
    // A negative child ends the walk, and only then does the value on that side count, as the
    // cell's index. The loop leaves with the value of the last side taken.
    int32_t node = 0, leaf = -1;
    while (node >= 0) {
      const auto& n = nodes[static_cast<size_t>(node)];
      // The full plane test would use all three axes, but each centre has x and z of 0, so the y
      // term is the whole product.
      const bool front = n.normal[1] * y - n.d > 0.0f;
      const int32_t child = front ? n.front : n.back;
      if (child < 0) leaf = front ? n.frontValue : n.backValue;
      node = child;
    }
    EXPECT_EQ(leaf, i);
  }
  Placed data(packer::LayOutCellGroup(row));
  const char* why = nullptr;
  EXPECT_TRUE(data.Check(&why)) << why;
}

TEST(CellGroupDataTest, ABspDeeperThanTheWalksStackIsRefused) {
  // Tries the deepest tree that is still accepted and one a single level deeper, so a limit that
  // is off by one fails on one side or the other.
  for (uint32_t depth : {zyn::kMaxBspDepth, zyn::kMaxBspDepth + 1}) {
    packer::CellGroupSource group = cells_test::NorthQuay();
    group.bsp.clear();
    for (uint32_t n = 0; n < depth; ++n) {
      // Builds a chain in which each node's front leads to the next and each back ends in cell 0,
      // so the number of nodes is also the depth. Only the last node has no front child, and there
      // the value 1 names the second cell.
      const bool last = n + 1 == depth;
      group.bsp.push_back({.normal = {0, 1, 0}, .d = static_cast<float>(n), .front = last ? -1 : static_cast<int32_t>(n + 1),
                           .frontValue = last ? 1 : 0, .backValue = 0});
    }
    Placed data(packer::LayOutCellGroup(group));
    const char* why = nullptr;
    EXPECT_EQ(data.Check(&why), depth <= zyn::kMaxBspDepth) << depth << " levels";
    if (depth > zyn::kMaxBspDepth) {
      EXPECT_NE(std::string(why).find("BSP"), std::string::npos);
    }
  }
}

}  // namespace
