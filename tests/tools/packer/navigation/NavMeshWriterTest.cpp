// The navigation writer: sources read into tiles and areas, and the mesh it writes read
// back through the planner's layouts: neighbours, centres, radii, plane vertices, costs,
// border edges, chunk boxes, area trees, both byte orders and the yard's own source.
#include "tools/packer/navigation/NavMeshWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "bfx/planner/mesh/MeshLayout.h"
#include "bfx/runtime/boxtree/AreaTreeLayout.h"
#include "bfx/runtime/resources/ByteOrder.h"
#include "bfx/runtime/resources/ImageCheck.h"
#include "bfx/runtime/resources/ImageLayout.h"
#include "tests/support/YardNavigationImage.h"
#include "tools/packer/PackToolConverters.h"
#include "tools/packer/navigation/NavMeshSource.h"

namespace {

using packer::WordOrder;

// Navigation text is parsed into a NavMeshSource, written as a mesh or as a whole image, and the
// bytes are read through the structs the planner itself uses. A mesh is a resource header followed
// by chunks, one per tile; a chunk holds its header, its area records and then its area tree.
// ChunkOf, AreasOf and OffsetOf walk that layout, and since neighbours and tree leaves name areas
// by byte offset from their chunk, OffsetOf is what links are compared with. These walkers read
// words in host order, so they are given little-endian meshes.
packer::NavMeshSource Parse(const std::string& text) {
  packer::NavMeshSource mesh;
  std::string error;
  EXPECT_TRUE(packer::ParseNavMeshSource(text, "test.nav.txt", &mesh, &error)) << error;
  return mesh;
}

// The chunk at `index` of a little-endian mesh resource.
const bfx::MeshChunk* ChunkOf(const std::vector<uint8_t>& mesh, int index) {
  const uint8_t* at = mesh.data() + sizeof(bfx::MeshResourceHeader);
  // Chunks vary in size and lie end to end, so the one at index is reached by stepping over the
  // earlier ones. The index isn't checked against chunkCount.
  for (int i = 0; i < index; ++i) at += reinterpret_cast<const bfx::MeshChunk*>(at)->chunkBytes;
  return reinterpret_cast<const bfx::MeshChunk*>(at);
}

// Lists the chunk's areas in the order they are stored. The pointers lead into the mesh's bytes,
// so the vector holding the mesh must outlive them.
std::vector<const bfx::Area*> AreasOf(const bfx::MeshChunk* chunk) {
  std::vector<const bfx::Area*> areas;
  const auto* start = reinterpret_cast<const uint8_t*>(chunk);
  // areaBytes counts the area records alone, so the loop ends where the area tree begins. Each
  // record's length depends on its number of edges, which is why the step comes from the record
  // just read.
  for (uint32_t at = sizeof(bfx::MeshChunk); at < sizeof(bfx::MeshChunk) + chunk->areaBytes;) {
    areas.push_back(reinterpret_cast<const bfx::Area*>(start + at));
    at += areas.back()->RecordBytes();
  }
  return areas;
}

// Neighbour words and tree leaves store this distance. An area can't have offset 0, because the
// chunk header comes first, which leaves 0 free to mean "none".
uint32_t OffsetOf(const bfx::MeshChunk* chunk, const bfx::Area* area) {
  return static_cast<uint32_t>(reinterpret_cast<const uint8_t*>(area) - reinterpret_cast<const uint8_t*>(chunk));
}

// The grid makes two 500-unit squares side by side, west from x = 0 to 500 and east from 500 to
// 1000. The triangle, called pen below, continues from x = 1000 to 1500 and carries the attributes
// the squares leave at their defaults.
TEST(NavMeshWriterTest, TwoSquaresAreNeighboursAcrossTheirSharedEdgeWithTheCostOfTheirCentres) {
  const std::vector<uint8_t> mesh =
      packer::WriteNavMesh(Parse("tile layer 3 unit 200 clearance 40 parameters 1 2\n"
                                 "grid 0 0 0 2 1 500\n"
                                 "area cost 3 owner 0x21 raised 5 flags 0x4 restricted tilt 1000,0,0 1500,0,0 1000,500,0\n"),
                           WordOrder::kLittle);
  const auto* header = reinterpret_cast<const bfx::MeshResourceHeader*>(mesh.data());
  EXPECT_EQ(header->byteOrder, 0u);
  EXPECT_EQ(header->tag, bfx::PlannerMeshTag);
  ASSERT_EQ(header->chunkCount, 1);
  const bfx::MeshChunk* chunk = ChunkOf(mesh, 0);
  EXPECT_EQ(chunk->layer, 3);
  // With a single tile, the chunk must account for all bytes after the resource header.
  EXPECT_EQ(chunk->chunkBytes, mesh.size() - sizeof(bfx::MeshResourceHeader));
  EXPECT_EQ(chunk->unitLength, 200.0f);
  EXPECT_EQ(chunk->layerParameters[0], 40.0f);
  EXPECT_EQ(chunk->layerParameters[2], 2.0f);
  EXPECT_EQ(chunk->box.min, (bfx::Vec3{0, 0, 0}));
  // The box spans the triangle too: x ends at 1500, not at the grid's 1000.
  EXPECT_EQ(chunk->box.max, (bfx::Vec3{1500, 500, 0}));

  const std::vector<const bfx::Area*> areas = AreasOf(chunk);
  ASSERT_EQ(areas.size(), 3u);
  // An area takes 52 bytes plus 24 per edge: 148 for each square and 124 for the triangle, 420 in
  // all.
  EXPECT_EQ(chunk->areaBytes, 2 * (52 + 4 * 24) + 52 + 3 * 24);
  const bfx::Area& west = *areas[0];
  const bfx::Area& east = *areas[1];
  EXPECT_EQ(west.centre, (bfx::Vec3{250, 250, 0}));
  // The radius reaches from the centre to the farthest corner, here half the diagonal of a 500
  // square.
  EXPECT_FLOAT_EQ(west.radius, std::sqrt(2.0f) * 250.0f);
  EXPECT_EQ(west.EdgeCount(), 4u);
  EXPECT_EQ(west.Island(), bfx::kNoIsland);
  EXPECT_EQ(west.Layer(), 3u);
  // The plane vertex is the one farthest from the first edge. That edge runs along y = 0, and
  // vertices 2 and 3 both lie 500 away from it.
  EXPECT_EQ(west.PlaneVertex(), 2u) << "vertices 2 and 3 lie equally far: the first wins";
  EXPECT_EQ(west.searchCost, bfx::kUnsetSearchCost);
  // West's edge 1 (x = 500) and east's edge 3 are the shared edge; 500 apart, factor 1 + 1.
  EXPECT_EQ(west.Edges()[1].neighbour.Word(), OffsetOf(chunk, &east));
  EXPECT_EQ(east.Edges()[3].neighbour.Word(), OffsetOf(chunk, &west));
  EXPECT_EQ(west.Edges()[1].cost, 2501u);
  EXPECT_EQ(east.Edges()[3].cost, 2501u);
  // Edge 0 lies on y = 0 with nothing beyond it, so both its neighbour and its cost stay zero.
  EXPECT_EQ(west.Edges()[0].neighbour.Word(), 0u);
  EXPECT_EQ(west.Edges()[0].cost, 0u);
  // Edges on the chunk box with no neighbour are open borders, and their areas border areas.
  EXPECT_EQ((west.Edges()[0].flags & bfx::kEdgeKindMask) >> bfx::kEdgeKindShift, bfx::kEdgeKindOpenBorder);
  // A shared edge carries no border flags. The area as a whole is still marked as border, because
  // other edges of it lie on the chunk box.
  EXPECT_EQ(west.Edges()[1].flags, 0u);
  EXPECT_NE(west.costWord & bfx::kAreaBorder, 0u);
  EXPECT_EQ(west.searchWord & bfx::kAreaPropertyBit, 0u) << "no tilt mark";

  const bfx::Area& pen = *areas[2];
  EXPECT_EQ(pen.areaFlags, 0x4u);
  EXPECT_NE(pen.searchWord & bfx::kAreaPropertyBit, 0u) << "the tilt mark";
  EXPECT_NE(pen.shape & bfx::kAreaRestricted, 0u);
  EXPECT_EQ(pen.costWord & bfx::kAreaOwnerMask, 0x21u);
  EXPECT_EQ(pen.CostFactor(), 3u);
  EXPECT_EQ((pen.costWord >> bfx::kAreaRaisedCostShift) & 0xF, 5u);
  // Edge i runs from vertex i to the next, and the last one closes the polygon. The triangle's
  // edge 2 thus goes from (1000,500) back to (1000,0), the reverse of the east square's side at x
  // = 1000.
  EXPECT_EQ(pen.Edges()[2].neighbour.Word(), OffsetOf(chunk, &east)) << "its west side is the east square's east side";
  // The expected cost takes the distance between the centres, the tile's unit of 200 and the cost
  // factors of both areas, 3 for the triangle and 1 for the square.
  EXPECT_EQ(pen.Edges()[2].cost, bfx::EdgeCost(bfx::Vec3Length(pen.centre - east.centre), 200.0f, 3, 1));
  // The triangle's hypotenuse (from 1500,0 to 1000,500) is no border: it lies inside the box.
  EXPECT_EQ(pen.Edges()[1].flags, 0u);
}

// A plain average of the five vertices would put y at 7 / 5 = 1.4; weighting by area gives about
// 1.267, so the two methods can't be confused here.
TEST(NavMeshWriterTest, TheCentreIsAreaWeightedAndThePlaneVertexTheFarthestFromTheFirstEdge) {
  // A pentagon: a 2 x 2 square with a roof point at (1, 3).
  const std::vector<uint8_t> mesh =
      packer::WriteNavMesh(Parse("tile layer 0\narea 0,0,0 2,0,0 2,2,0 1,3,0 0,2,0\n"), WordOrder::kLittle);
  const bfx::Area& area = *AreasOf(ChunkOf(mesh, 0))[0];
  // Square (area 4, centre (1, 1)) and roof (area 1, centre (1, 7/3)).
  EXPECT_FLOAT_EQ(area.centre.x, 1.0f);
  // The roof's triangle has corners at y = 2, 2 and 3, hence 7/3. The sum is (4 + 2.333) / 5,
  // about 1.267.
  EXPECT_FLOAT_EQ(area.centre.y, (4.0f * 1.0f + 1.0f * 7.0f / 3.0f) / 5.0f);
  EXPECT_EQ(area.PlaneVertex(), 3u);
  // The roof point lies 3 - 1.267 = 1.733 from the centre, farther than the bottom corners at
  // about 1.61, so it sets the radius.
  EXPECT_FLOAT_EQ(area.radius, 3.0f - area.centre.y);
}

// Five cells in one row make x the longest axis by far, and an odd count shows which half gets the
// extra cell: two go near and three go far.
TEST(NavMeshWriterTest, TheAreaTreeSplitsAtTheMedianOfTheLongestAxisAndItsLeavesNameEveryArea) {
  const std::vector<uint8_t> mesh = packer::WriteNavMesh(Parse("tile layer 0\ngrid 0 0 0 5 1 100\n"), WordOrder::kLittle);
  const bfx::MeshChunk* chunk = ChunkOf(mesh, 0);
  const auto* start = reinterpret_cast<const uint8_t*>(chunk);
  // The area tree follows the last area record directly, so its start needs no offset of its own
  // in the chunk.
  const uint8_t* tree = start + sizeof(bfx::MeshChunk) + chunk->areaBytes;
  const auto* treeHeader = reinterpret_cast<const bfx::AreaTreeHeader*>(tree);
  EXPECT_EQ(treeHeader->box.max, (bfx::Vec3{500, 100, 0}));
  // 5 areas: 4 split nodes and 5 leaves.
  EXPECT_EQ(treeHeader->nodeBytes, 4u * 12u + 5u * 4u);
  // The tree is the last part of the chunk: its header and nodes must end exactly where the chunk
  // does.
  EXPECT_EQ(tree + sizeof(bfx::AreaTreeHeader) + treeHeader->nodeBytes, start + chunk->chunkBytes);
  const uint8_t* root = bfx::AreaTreeRoot(tree);
  const uint32_t word = bfx::ReadAreaTreeWord(root);
  ASSERT_FALSE(bfx::IsAreaTreeLeaf(word));
  EXPECT_EQ(bfx::AreaTreeSplitAxis(word), 0u);
  const auto* split = reinterpret_cast<const bfx::AreaTreeSplitNode*>(root);
  // The cells touch without overlapping, so the near half's upper bound and the far half's lower
  // bound are both 200.
  EXPECT_EQ(split->nearMax, 200.0f) << "the near half holds the two westmost cells";
  EXPECT_EQ(split->farMin, 200.0f);
  // The near subtree: a split and two leaves, so the far child lies 12 + 12 + 8 bytes on.
  EXPECT_EQ(bfx::AreaTreeFarOffset(word), 32u);
  std::vector<uint32_t> leaves;
  // Nodes are stored parent first, then the near subtree, then the far one, without gaps. Stepping
  // by each node's own size therefore visits the whole tree without following any far offset.
  for (const uint8_t* node = root; node < root + treeHeader->nodeBytes;) {
    const uint32_t w = bfx::ReadAreaTreeWord(node);
    if (bfx::IsAreaTreeLeaf(w)) leaves.push_back(bfx::AreaTreeLeafOffset(w));
    node += bfx::IsAreaTreeLeaf(w) ? sizeof(bfx::AreaTreeLeaf) : sizeof(bfx::AreaTreeSplitNode);
  }
  std::vector<uint32_t> expected;
  for (const bfx::Area* area : AreasOf(chunk)) expected.push_back(OffsetOf(chunk, area));
  // The comparison covers order as well as completeness: the row is already sorted from west to
  // east, so the leaves come out in the order of the areas, each exactly once.
  EXPECT_EQ(leaves, expected);
}

// The source has a hole and a second tile, so the comparison also covers a grid with a gap and the
// step from one chunk to the next.
TEST(NavMeshWriterTest, TheBigEndianFormIsEveryWordReversedBehindANonZeroByteOrderWord) {
  const packer::NavMeshSource source = Parse("tile layer 1\ngrid 0 0 0 3 2 100 holes 1,1\ntile layer 2\ngrid 0 0 5 1 1 50\n");
  const std::vector<uint8_t> little = packer::WriteNavMesh(source, WordOrder::kLittle);
  const std::vector<uint8_t> big = packer::WriteNavMesh(source, WordOrder::kBig);
  ASSERT_EQ(little.size(), big.size());
  EXPECT_NE(bfx::LoadWord(big.data(), false), 0u);
  // The loop starts behind the first word, because the byte-order word is the one that must
  // differ: zero in the little-endian form and non-zero in the big-endian one.
  for (size_t at = 4; at < little.size(); at += 4) {
    ASSERT_EQ(bfx::LoadWord(big.data() + at, true), bfx::LoadWord(little.data() + at, false)) << at;
  }
  EXPECT_EQ(ChunkOf(little, 1)->layer, 2);
}

TEST(NavMeshWriterTest, AnImageHoldsTheMeshAsItsOnePlannerChunkInEitherOrder) {
  const packer::NavMeshSource source = Parse("tile layer 0\ngrid 0 0 0 2 2 100\n");
  for (WordOrder order : {WordOrder::kLittle, WordOrder::kBig}) {
    const std::vector<uint8_t> image = packer::WriteNavMeshImage(source, order);
    EXPECT_EQ(bfx::CheckImage(image.data(), image.size()), bfx::ImageVerdict::kAccepted);
    const bool swapped = order == WordOrder::kBig;
    // The planner chunk's id is at byte 24 of the image, its size at 28 and its body at 36. The
    // size word counts the body alone.
    EXPECT_EQ(bfx::LoadWord(image.data() + 24, swapped), bfx::kPlannerChunkId);
    EXPECT_EQ(bfx::LoadWord(image.data() + 28, swapped), packer::WriteNavMesh(source, order).size());
    // Comparing everything from byte 36 to the image's end also checks that the mesh isn't
    // followed by other content.
    EXPECT_EQ(std::memcmp(image.data() + 36, packer::WriteNavMesh(source, order).data(), image.size() - 36), 0);
  }
}

// In set 0 the boxes meet at x = 5. The box of set 1 touches the second of them at x = 9 but
// belongs to another set, so it adds nothing to the first set's portal count.
TEST(NavMeshWriterTest, VolumeLinesBecomeAVolumeChunkAfterTheMesh) {
  const packer::NavMeshSource source = Parse(
      "tile layer 0\ngrid 0 0 0 1 1 100\nvolume set 0 box 0,0,10 5,5,20 mask 6\nvolume set 0 box 5,0,10 9,5,20\n"
      "volume set 1 box 9,0,10 12,5,20\n");
  ASSERT_EQ(source.volumeSets.size(), 2u);
  ASSERT_EQ(source.volumeSets[0].volumes.size(), 2u);
  EXPECT_EQ(source.volumeSets[0].volumes[0].mask, 6u);
  EXPECT_EQ(source.volumeSets[1].volumes[0].boxMin.x, 9.0f);
  for (WordOrder order : {WordOrder::kLittle, WordOrder::kBig}) {
    const std::vector<uint8_t> image = packer::WriteNavMeshImage(source, order);
    EXPECT_EQ(bfx::CheckImage(image.data(), image.size()), bfx::ImageVerdict::kAccepted);
    const bool swapped = order == WordOrder::kBig;
    // The second chunk begins where the mesh ends: 36 bytes up to the mesh, plus its length. Its
    // own header takes 12 bytes, with the size in the second word and the body after the third.
    const size_t volumes = 36 + packer::WriteNavMesh(source, order).size();
    EXPECT_EQ(bfx::LoadWord(image.data() + volumes, swapped), bfx::kPlanner3DChunkId);
    const std::vector<uint8_t> body = packer::WriteVolumeChunk(source.volumeSets, order);
    ASSERT_EQ(bfx::LoadWord(image.data() + volumes + 4, swapped), body.size());
    EXPECT_EQ(std::memcmp(image.data() + volumes + 12, body.data(), body.size()), 0);
    // Version 2, two sets; the first set's two touching boxes share one written portal.
    EXPECT_EQ(bfx::LoadWord(body.data(), swapped), 2u);
    EXPECT_EQ(bfx::LoadWord(body.data() + 4, swapped), 2u);
    // The sets start at byte 8 of the body, behind the version and the set count. For the first
    // set, the word 24 bytes in holds its two boxes and the one at 28 its single portal.
    EXPECT_EQ(bfx::LoadWord(body.data() + 8 + 24, swapped), 2u);
    EXPECT_EQ(bfx::LoadWord(body.data() + 8 + 28, swapped), 1u);
  }
}

TEST(NavMeshWriterTest, MalformedSourcesAreRefusedWithTheirLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Several cases sit just past a limit: layer 32 with 31 allowed, cost 16 with 15 allowed, and
  // hole 2,0 in a grid whose columns are 0 and 1. A source without any tile has no line to blame,
  // so its message carries just the file name.
  const Case cases[] = {
      {"area 0,0,0 1,0,0 0,1,0\n", "bad.nav.txt:1: a tile line must come first"},
      {"tile layer 32\n", "bad.nav.txt:1: expected tile layer L with L from 0 to 31"},
      {"tile layer 0 unit 0\n", "bad.nav.txt:1: unknown or incomplete tile setting 'unit'"},
      {"tile layer 0\narea 0,0,0 1,0,0\n", "bad.nav.txt:2: an area needs 3 to 127 vertices"},
      {"tile layer 0\narea cost 16 0,0,0 1,0,0 0,1,0\n", "bad.nav.txt:2: cost needs a value from 1 to 15"},
      {"tile layer 0\narea 0,0 1,0,0 0,1,0 1,1,0\n", "bad.nav.txt:2: '0,0' is neither a vertex x,y,z nor an attribute"},
      {"tile layer 0\ngrid 0 0 0 2 2 100 holes 2,0\n", "bad.nav.txt:2: a hole is COLUMN,ROW inside the grid, not '2,0'"},
      {"tile layer 0\nwall 1\n", "bad.nav.txt:2: unknown line 'wall'"},
      {"tile layer 0\narea nan,0,0 1,0,0 0,1,0\n", "bad.nav.txt:2: 'nan,0,0' is neither a vertex x,y,z nor an attribute"},
      {"tile layer 0 clearance inf\n", "bad.nav.txt:1: unknown or incomplete tile setting 'clearance'"},
      {"# nothing\n", "bad.nav.txt: no tile line"},
      {"volume set 1 box 0,0,0 1,1,1\n",
       "bad.nav.txt:1: expected volume set S box x,y,z x,y,z with S at most the sets named so far"},
      {"volume set 0 box 0,0,0 1,1\n",
       "bad.nav.txt:1: expected volume set S box x,y,z x,y,z with S at most the sets named so far"},
      {"volume set 0 box 1,0,0 0,1,1\n", "bad.nav.txt:1: a volume box runs from its low to its high corner"},
      {"volume set 0 box 0,0,0 1,1,1 mask\n", "bad.nav.txt:1: unknown or incomplete volume setting 'mask'"},
  };
  for (const Case& c : cases) {
    packer::NavMeshSource mesh;
    std::string error;
    EXPECT_FALSE(packer::ParseNavMeshSource(c.text, "bad.nav.txt", &mesh, &error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
  std::vector<uint8_t> bytes;
  std::string error;
  // A tile without areas gets through the line checks above and is refused by the conversion as a
  // whole, so the error names the tile by index instead of a line.
  EXPECT_FALSE(packer::ConvertSource("empty.nav.txt", {'t', 'i', 'l', 'e', ' ', 'l', 'a', 'y', 'e', 'r', ' ', '0'}, &bytes, &error));
  EXPECT_EQ(error, "empty.nav.txt: tile 0 has no area");
}

TEST(NavMeshWriterTest, TheYardPacksIntoThreeTilesWhoseEveryNeighbourListsTheEdgeBack) {
  std::vector<uint8_t> image;
  std::string error;
  ASSERT_TRUE(test::PackYardNavigationImage(&image, &error)) << error;
  ASSERT_EQ(bfx::CheckImage(image.data(), image.size()), bfx::ImageVerdict::kAccepted);
  // The mesh is copied out from behind the image's first 36 bytes, so that chunk offsets can be
  // counted from the start of a buffer of its own.
  const std::vector<uint8_t> mesh(image.begin() + 36, image.end());
  ASSERT_EQ(reinterpret_cast<const bfx::MeshResourceHeader*>(mesh.data())->chunkCount, 3);
  const int32_t layers[3] = {0, 0, 1};
  // The expected totals are 58, 69 and 8 areas.
  const size_t areaCounts[3] = {60 - 8 + 4 + 2, 60 - 5 + 2 + 12, 9 - 1};
  for (int t = 0; t < 3; ++t) {
    const bfx::MeshChunk* chunk = ChunkOf(mesh, t);
    EXPECT_EQ(chunk->layer, layers[t]);
    const std::vector<const bfx::Area*> areas = AreasOf(chunk);
    EXPECT_EQ(areas.size(), areaCounts[t]) << t;
    for (const bfx::Area* area : areas) {
      for (uint32_t i = 0; i < area->EdgeCount(); ++i) {
        const uint32_t offset = area->Edges()[i].neighbour.Word();
        // A zero word marks an edge without a neighbour, so there is no area to look up.
        if (offset == 0) continue;
        // Neighbour offsets count from the start of the area's own chunk, so a link can't be
        // followed into another tile this way.
        const auto* other = reinterpret_cast<const bfx::Area*>(reinterpret_cast<const uint8_t*>(chunk) + offset);
        bool back = false;
        // The link back may sit on any edge of the other area, so all of them are searched. A
        // one-way link would let a path cross the edge in one direction but not in the other.
        for (uint32_t j = 0; j < other->EdgeCount(); ++j) back |= other->Edges()[j].neighbour.Word() == OffsetOf(chunk, area);
        EXPECT_TRUE(back) << t << " " << OffsetOf(chunk, area);
      }
    }
  }
  // The ramp climbs from the ground to the deck: it has a neighbour on each.
  const std::vector<const bfx::Area*> east = AreasOf(ChunkOf(mesh, 1));
  // The first 60 - 5 = 55 areas of this tile take indices 0 to 54, so the ramp is area 55 and the
  // deck area 56. Adding or removing areas before them in the yard's source shifts both.
  const bfx::Area* ramp = east[55];
  EXPECT_EQ(ramp->Edges()[2].vertex, (bfx::Vec3{4500, 2000, 300}));
  EXPECT_NE(ramp->Edges()[0].neighbour.Word(), 0u);
  // Edge 2 starts at the vertex checked above, at height 300, so it is the ramp's upper end and
  // must lead to the deck. Edge 0 is the lower end.
  EXPECT_EQ(ramp->Edges()[2].neighbour.Word(), OffsetOf(ChunkOf(mesh, 1), east[56]));
  EXPECT_EQ(ramp->Edges()[1].neighbour.Word(), 0u) << "its sides are walls";
}

}  // namespace
