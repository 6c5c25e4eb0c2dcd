// Planner meshes placed as tiles: the yard packed from its source, byte orders, neighbour
// references, placement, layer offsets, edge costs for another unit length or the
// cross-graph, slot reuse, and removal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "bfx/planner/layers/EdgeCosts.h"
#include "bfx/planner/mesh/AreaPieces.h"
#include "bfx/planner/mesh/AreaTreeQuery.h"
#include "bfx/planner/mesh/TileAreaCursor.h"
#include "bfx/planner/mesh/MeshLayout.h"
#include "bfx/planner/planner/Connectivity.h"
#include "bfx/planner/search/AreaFilter.h"
#include "bfx/runtime/boxtree/AreaTreeLayout.h"
#include "bfx/runtime/containers/Array.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/handles/AreaHandle.h"
#include "bfx/runtime/handles/HandleBlock.h"
#include "bfx/runtime/resources/ByteOrder.h"
#include "bfx/runtime/resources/ResourceImpl.h"
#include "bfx/runtime/resources/ResourceRegistry.h"
#include "bfx/runtime/system/Space.h"
#include "tests/bfx/planner/PlannerMeshFixture.h"
#include "tests/support/YardNavigationImage.h"

namespace {

using packer::WordOrder;

// Tests that reach into a tile's raw memory rely on the layout of the mesh: areas follow the
// chunk, edges follow their area, and neighbours refer to areas by position.
class MeshLoadTest : public test::PlannerMeshFixture {
 protected:
  // Every area's fields with neighbours as offsets in their chunk, so two loads compare.
  static std::vector<uint32_t> Words(const bfx::NavTile& tile) {
    std::vector<uint32_t> words;
    // Neighbours are measured from here, since two loads of one mesh lie at different addresses
    // but have equal distances inside their chunks.
    const auto* base = reinterpret_cast<const uint8_t*>(tile.chunk);
    for (const bfx::Area* area : AreasOf(tile)) {
      const auto* w = reinterpret_cast<const uint32_t*>(area);
      words.insert(words.end(), w + 4, w + 10);
      // The tiles lie in different slots and their areas in different islands.
      words.push_back(area->shape & ~bfx::kAreaIslandMask);
      words.push_back(area->costWord);
      // The tile's slot number is stored in these bits and differs between two loads, so it is
      // masked out.
      words.push_back(area->searchWord & ~bfx::kAreaTileMask);
      for (uint32_t i = 0; i < area->EdgeCount(); ++i) {
        const bfx::AreaEdge& edge = area->Edges()[i];
        const bfx::Area* n = edge.neighbour;
        // Zero can stand for a wall because no area starts at offset 0: the chunk's own header
        // lies there.
        words.push_back(n == nullptr ? 0 : static_cast<uint32_t>(reinterpret_cast<const uint8_t*>(n) - base));
        const auto* e = reinterpret_cast<const uint32_t*>(&edge);
        // Copies words 1 to 5 of the edge and leaves word 0 out; the neighbour has already gone in
        // as an offset.
        words.insert(words.end(), e + 1, e + 6);
      }
    }
    const auto* tree = reinterpret_cast<const uint32_t*>(tile.tree.treeStart);
    // Word 6 of the tree holds the size in bytes of what follows its seven header words. A value
    // of 64 would mean 7 + 16 = 23 words to copy.
    words.insert(words.end(), tree, tree + 7 + tree[6] / 4);
    return words;
  }
};

TEST_F(MeshLoadTest, TheYardPacksFromItsSourceAndLoadsAsThreeTilesInTwoLayers) {
  std::vector<uint8_t> image;
  std::string error;
  ASSERT_TRUE(test::PackYardNavigationImage(&image, &error)) << error;
  const bfx::ResourceHandle handle = Add(image);

  EXPECT_TRUE(handle.IsValid());
  EXPECT_TRUE(warnings_.lines.empty());
  // One bit for each layer that holds tiles: layers 0 and 1.
  EXPECT_EQ(bfx::LayersInUse(), 0b11u);
  ASSERT_NE(Layer(0), nullptr);
  EXPECT_EQ(Layer(0)->GetTileCount(), 2);
  EXPECT_EQ(Layer(1)->GetTileCount(), 1);
  EXPECT_EQ(Layer(0)->GetParameters()[0], 40.0f);
  EXPECT_EQ(Layer(1)->GetParameters()[0], 100.0f);
  for (uint32_t l = 0; l < 2; ++l) {
    for (int32_t slot = 0; slot < Layer(l)->GetHighWater(); ++slot) {
      const bfx::NavTile& tile = *Layer(l)->GetTile(slot);
      EXPECT_EQ(tile.tileIndex, slot);
      const std::vector<bfx::Area*> areas = AreasOf(tile);
      for (bfx::Area* area : areas) {
        // Every area carries its tile's slot in its search word, so the tile can be found from the
        // area alone.
        EXPECT_EQ((area->searchWord & bfx::kAreaTileMask) >> bfx::kAreaTileShift, static_cast<uint32_t>(slot));
        EXPECT_EQ(area->Layer(), l);
        for (uint32_t i = 0; i < area->EdgeCount(); ++i) {
          bfx::Area* n = area->Edges()[i].neighbour;
          if (n != nullptr) {
            // A neighbour must be an area of the same tile. At this point no reference leads out
            // of a tile, even where two tiles touch.
            EXPECT_NE(std::find(areas.begin(), areas.end(), n), areas.end());
          }
        }
      }
    }
  }
  // The east tile's deck is reached over its ramp only.
  const std::vector<bfx::Area*> east = AreasOf(*Layer(0)->GetTile(1));
  // The fixed indices follow the order of the areas in the yard's source, so adding or moving an
  // area there shifts them.
  bfx::Area* ramp = east[55];
  bfx::Area* deck = east[56];
  EXPECT_EQ(ramp->Edges()[2].neighbour.Get(), deck);
  // A shared edge is stored once in each area, so both directions are checked.
  EXPECT_EQ(deck->Edges()[0].neighbour.Get(), ramp);
  for (uint32_t i = 1; i < deck->EdgeCount(); ++i) EXPECT_EQ(deck->Edges()[i].neighbour.Get(), nullptr) << i;

  // The deck is reached from the quay; the pen only by requests it does not block; the two
  // ground tiles are not joined until they are stitched.
  const std::vector<bfx::Area*> west = AreasOf(*Layer(0)->GetTile(0));
  // An area whose blocking bits meet blockMask is closed to the request. A mask of 0 is therefore
  // blocked nowhere, while 0x1 shuts the pen.
  const auto connected = [this](bfx::Area* a, bfx::Area* b, int32_t blockMask) {
    bfx::AreaFilter filter;
    filter.blockMask = blockMask;
    return bfx::AreasConnected(bfx::AreaHandle::To(a, &DefaultPlanner()), bfx::AreaHandle::To(b, &DefaultPlanner()),
                               filter);
  };
  EXPECT_TRUE(connected(east[57], deck, 0));
  EXPECT_TRUE(connected(west[10], west[52], 0));
  EXPECT_FALSE(connected(west[10], west[52], 0x1));
  EXPECT_TRUE(connected(west[10], west[57], 0x1)) << "the headland's point";
  EXPECT_FALSE(connected(west[10], east[10], 0));
}

TEST_F(MeshLoadTest, ABigEndianResourceLoadsTheSameAreasCostsAndTreeAsItsLittleEndianTwin) {
  // The hole leaves 8 of the 9 cells, with walls inside the grid, and the triangle adds an area of
  // another edge count and cost. That gives the comparison a variety of fields to get wrong.
  const packer::NavMeshSource source =
      Source("tile layer 0\ngrid 0 0 0 3 3 400 holes 1,1\narea cost 3 1200,0,0 1500,0,0 1200,400,0\n");
  ASSERT_TRUE(Add(ImageOf(packer::WriteNavMesh(source, WordOrder::kLittle), WordOrder::kLittle)).IsValid());
  ASSERT_TRUE(Add(ImageOf(packer::WriteNavMesh(source, WordOrder::kBig), WordOrder::kBig)).IsValid());
  EXPECT_EQ(bfx::LoadWord(LastMesh(), false), 0u) << "the byte-order word reads 0 afterwards";
  ASSERT_EQ(Layer(0)->GetTileCount(), 2);
  // After loading, both tiles must hold the same native words, so a field missed or swapped twice
  // during conversion shows up here.
  EXPECT_EQ(Words(*Layer(0)->GetTile(0)), Words(*Layer(0)->GetTile(1)));
}

TEST_F(MeshLoadTest, NeighbourOffsetsBecomeReferencesAndAWallStaysWithoutNeighbour) {
  ASSERT_TRUE(Add(ImageOf(packer::WriteNavMesh(Source("tile layer 0\ngrid 0 0 0 2 1 100\n"), WordOrder::kLittle),
                          WordOrder::kLittle))
                  .IsValid());
  const std::vector<bfx::Area*> areas = AreasOf(*Layer(0)->GetTile(0));
  // Edge i runs from vertex i to the next one, starting at the lower left corner. Edge 1 is
  // therefore the east side of the first cell, and edge 3 the west side of the second.
  EXPECT_EQ(areas[0]->Edges()[1].neighbour.Get(), areas[1]);
  EXPECT_EQ(areas[1]->Edges()[3].neighbour.Get(), areas[0]);
  for (uint32_t i : {0u, 2u, 3u}) EXPECT_EQ(areas[0]->Edges()[i].neighbour.Get(), nullptr) << i;
}

TEST_F(MeshLoadTest, APlacementMovesTheAreasAndTheChunkBoxWhileTheTreeKeepsTheChunksFrame) {
  const std::vector<uint8_t> mesh = packer::WriteNavMesh(Source("tile layer 0\ngrid 0 0 0 2 1 100\n"), WordOrder::kLittle);
  // The same bytes are placed twice, first without a placement and then turned and moved, so
  // differences come from the placement alone.
  ASSERT_TRUE(Add(ImageOf(mesh, WordOrder::kLittle)).IsValid());
  bfx::PlacementRecord turned;
  turned.position = {1000.0f, 0.0f, 0.0f};
  turned.orientation = bfx::QuatFromAxisAngle({0.0f, 0.0f, 1.0f}, 1.5707963f);
  ASSERT_TRUE(Add(ImageOf(mesh, WordOrder::kLittle), turned).IsValid());

  const bfx::NavTile& still = *Layer(0)->GetTile(0);
  const bfx::NavTile& moved = *Layer(0)->GetTile(1);
  EXPECT_EQ(AreasOf(still)[0]->Edges()[2].vertex, (bfx::Vec3{100, 100, 0}));
  EXPECT_EQ(still.box.max, (bfx::Vec3{200, 100, 0}));
  // A quarter turn about z: x runs along y, y along -x.
  EXPECT_NEAR(moved.box.min.x, 900.0f, 1e-3f);
  // The mesh spans x 0 to 200 and y 0 to 100. Turned, y becomes x from -100 to 0, and the move by
  // 1000 makes that 900 to 1000, while the old x gives y from 0 to 200.
  EXPECT_NEAR(moved.box.max.x, 1000.0f, 1e-3f);
  EXPECT_NEAR(moved.box.max.y, 200.0f, 1e-3f);
  // The chunk's own box is rewritten with the placed one, so the tile and its chunk agree.
  EXPECT_EQ(moved.chunk->box.max.y, moved.box.max.y);
  // The second cell's centre started at 150, 50. The inverse placement has to bring it back there,
  // because queries use it to enter the tree's frame.
  const bfx::Vec3 back = bfx::TransformPoint(AreasOf(moved)[1]->centre, moved.tree.inversePlacement);
  EXPECT_NEAR(back.x, 150.0f, 1e-3f);
  EXPECT_NEAR(back.y, 50.0f, 1e-3f);
  const auto* tree = reinterpret_cast<const bfx::AreaTreeHeader*>(moved.tree.treeStart);
  EXPECT_EQ(tree->box.max, (bfx::Vec3{200, 100, 0})) << "the tree stays in the chunk's frame";
}

TEST_F(MeshLoadTest, TheLayerOffsetMovesChunksUpOrSkipsThoseItTakesOutOfTheLayers) {
  // Layers 0 and 30 sit near the two ends of the range 0 to 31, so a small offset is enough to
  // push one of them out.
  const std::vector<uint8_t> mesh = packer::WriteNavMesh(
      Source("tile layer 0\ngrid 0 0 0 1 1 100\ntile layer 30\ngrid 0 0 0 1 1 100\n"), WordOrder::kLittle);
  struct Case {
    int32_t offset;
    uint32_t layers;
  };
  // An offset of 3 gives 3 and 33, and 33 is skipped. An offset of -1 gives -1 and 29, and -1 is
  // skipped. An offset of 1 gives 1 and 31, and both are kept. A skipped chunk does not make the
  // whole resource fail.
  for (const Case c : {Case{3, 1u << 3}, Case{-1, 1u << 29}, Case{1, (1u << 1) | (1u << 31)}}) {
    // Each case starts a fresh system, since tiles left from the case before would add their
    // layers to LayersInUse.
    Create(bfx::SystemParams{kUnitLength});
    bfx::RegisterPlanner();
    bfx::Start();
    bfx::g_system->multicore->SetMulticore(false);
    bfx::PlacementRecord placement;
    placement.layerOffset = c.offset;
    ASSERT_TRUE(Add(ImageOf(mesh, WordOrder::kLittle), placement).IsValid());
    EXPECT_EQ(bfx::LayersInUse(), c.layers) << c.offset;
    // The lowest set bit is the first layer in use. The mask is never 0 here, which __builtin_ctz
    // requires.
    const uint32_t first = static_cast<uint32_t>(__builtin_ctz(c.layers));
    const bfx::NavTile& tile = *Layer(first)->GetTile(0);
    // The shifted layer is written into the chunk and into each area, and the two must match.
    EXPECT_EQ(tile.chunk->layer, static_cast<int32_t>(first));
    EXPECT_EQ(AreasOf(tile)[0]->Layer(), first);
  }
}

TEST_F(MeshLoadTest, CostsStoredForAnotherUnitLengthAreRecomputedAndTheCrossGraphClearsThem) {
  // Two cells 100 apart, written for a unit of 100: 100 x 10 x 2 / 2 + 1 = 1001 stored.
  const packer::NavMeshSource source = Source("tile layer 0 unit 100\ngrid 0 0 0 2 1 100 cost 2\n");
  const std::vector<uint8_t> mesh = packer::WriteNavMesh(source, WordOrder::kLittle);
  // The first area lies directly behind the resource header and the chunk, so the packed costs can
  // be read before anything is loaded.
  const auto* stored = reinterpret_cast<const bfx::Area*>(mesh.data() + sizeof(bfx::MeshResourceHeader) + sizeof(bfx::MeshChunk));
  // The packed cost works out as 100 x 1000 / 100 x (2 + 2) / 2 + 1 = 2001. The system's unit
  // length of 200 halves the first part on loading, which gives 1001.
  EXPECT_EQ(stored->Edges()[1].cost, 2001u);
  ASSERT_TRUE(Add(ImageOf(mesh, WordOrder::kLittle)).IsValid());
  const std::vector<bfx::Area*> areas = AreasOf(*Layer(0)->GetTile(0));
  EXPECT_EQ(areas[0]->Edges()[1].cost, 1001u) << "100 x 1000 / 200 x (2 + 2) / 2 + 1";
  EXPECT_EQ(areas[1]->Edges()[3].cost, 1001u);
  // A wall has no neighbour to walk to and keeps a cost of 0.
  EXPECT_EQ(areas[0]->Edges()[0].cost, 0u);

  // The switch has to be set before the load, because the costs are cleared while the tile is
  // being placed.
  bfx::GetPlannerInstance()->crossGraphSwitch = 1;
  ASSERT_TRUE(Add(ImageOf(mesh, WordOrder::kLittle)).IsValid());
  for (bfx::Area* area : AreasOf(*Layer(0)->GetTile(1))) {
    // With the cross-graph on, every edge is overwritten, walls included, with the largest 24-bit
    // number.
    for (uint32_t i = 0; i < area->EdgeCount(); ++i) EXPECT_EQ(area->Edges()[i].cost, 0xFFFFFFu);
  }
}

TEST_F(MeshLoadTest, AnAreasEdgeCostsAreRecomputedOnBothSidesOfEachSharedEdge) {
  ASSERT_TRUE(Add(ImageOf(packer::WriteNavMesh(Source("tile layer 0\ngrid 0 0 0 3 1 100\n"), WordOrder::kLittle),
                          WordOrder::kLittle))
                  .IsValid());
  const std::vector<bfx::Area*> areas = AreasOf(*Layer(0)->GetTile(0));
  bfx::Area& middle = *areas[1];
  // Clears the old factor's bits before setting 3, so the other fields packed into the word are
  // left as they were. The mask is stored unshifted and has to be moved into place first.
  middle.costWord = (middle.costWord & ~(bfx::kAreaCostFactorMask << bfx::kAreaCostFactorShift)) |
                    (3u << bfx::kAreaCostFactorShift);
  bfx::RecomputeEdgeCosts(&middle);
  // 100 x 1000 / 200 x (3 + 1) / 2 + 1 = 1001. With a factor of 1 on both sides it would be 501,
  // so a cost that was not refreshed is noticed.
  const uint32_t cost = bfx::EdgeCost(100.0f, kUnitLength, 3, 1);
  EXPECT_EQ(cost, 1001u);
  EXPECT_EQ(middle.Edges()[1].cost, cost);
  EXPECT_EQ(middle.Edges()[3].cost, cost);
  // The neighbours hold their own copy of the shared edge's cost. If only the middle cell were
  // updated, the price would depend on the direction walked.
  EXPECT_EQ(areas[0]->Edges()[1].cost, cost);
  EXPECT_EQ(areas[2]->Edges()[3].cost, cost);
  EXPECT_EQ(middle.Edges()[0].cost, 0u) << "a wall keeps its cost";
}

TEST_F(MeshLoadTest, ALaterTileTakesTheLayersParametersAndTheLowestFreeSlot) {
  const std::vector<uint8_t> first =
      packer::WriteNavMesh(Source("tile layer 2 clearance 40 parameters 1 2\ngrid 0 0 0 1 1 100\n"), WordOrder::kLittle);
  const std::vector<uint8_t> later =
      packer::WriteNavMesh(Source("tile layer 2 clearance 90\ngrid 0 0 0 1 1 100\n"), WordOrder::kLittle);
  std::vector<bfx::ResourceHandle> handles;
  handles.push_back(Add(ImageOf(first, WordOrder::kLittle)));
  // Handle i belongs to slot i from here on, as eight tiles fill slots 0 to 7 in order.
  for (int i = 1; i < 8; ++i) handles.push_back(Add(ImageOf(later, WordOrder::kLittle)));
  // The last tile was packed with a clearance of 90 but reads 40: the first tile in a layer sets
  // the parameters, and later chunks have theirs overwritten.
  EXPECT_EQ(Layer(2)->GetTile(7)->chunk->layerParameters[0], 40.0f);
  EXPECT_EQ(Layer(2)->GetTile(7)->chunk->layerParameters[2], 2.0f);

  bfx::NavTile* fifth = Layer(2)->GetTile(5);
  bfx::Area* area = AreasOf(*fifth)[0];
  // Taken before the removal, so that the test can see the handle expire. The raw pointers to the
  // tile and its area must not be used after it.
  bfx::AreaHandle areaHandle = bfx::AreaHandle::To(area, &DefaultPlanner());
  ASSERT_TRUE(areaHandle.IsValid());
  const uint64_t changes = Layer(2)->GetChangeCount();
  bfx::RemoveResource(&handles[5]);
  EXPECT_FALSE(handles[5].IsValid());
  EXPECT_FALSE(areaHandle.IsValid()) << "the removed tile's areas lose their handles";
  EXPECT_EQ(Layer(2)->GetTile(5), nullptr);
  EXPECT_EQ(Layer(2)->GetTileCount(), 7);
  // Slot 5 is now a gap below slot 7, which is still in use, so the high water mark cannot drop.
  // GetTile has to be checked for null when walking the slots.
  EXPECT_EQ(Layer(2)->GetHighWater(), 8);
  EXPECT_EQ(Layer(2)->GetChangeCount(), changes + 1);
  Add(ImageOf(later, WordOrder::kLittle));
  // The new tile fills the gap and does not go to slot 8.
  ASSERT_NE(Layer(2)->GetTile(5), nullptr);
  EXPECT_EQ(Layer(2)->GetTileCount(), 8);

  bfx::RemoveResource(&handles[7]);
  // Removing the topmost tile does lower the mark, to one past slot 6.
  EXPECT_EQ(Layer(2)->GetHighWater(), 7);
  // The handle for slot 5 expired earlier, and removing it again must not touch the tile that now
  // sits there. Seven tiles less the six still held by handles leaves one.
  for (int i = 0; i < 7; ++i) bfx::RemoveResource(&handles[i]);
  EXPECT_EQ(Layer(2)->GetTileCount(), 1) << "the re-added tile in slot 5 stays";
}

TEST_F(MeshLoadTest, TheSphereQueryWalksTheTreeInTheChunksFrameNearChildFirst) {
  const std::vector<uint8_t> mesh = packer::WriteNavMesh(Source("tile layer 0\ngrid 0 0 0 5 1 100\n"), WordOrder::kLittle);
  bfx::PlacementRecord moved;
  moved.position = {1000.0f, 0.0f, 0.0f};
  ASSERT_TRUE(Add(ImageOf(mesh, WordOrder::kLittle)).IsValid());
  ASSERT_TRUE(Add(ImageOf(mesh, WordOrder::kLittle), moved).IsValid());
  struct Case {
    int32_t slot;
    bfx::Vec3 point;
    float radius;
    std::vector<int> cells;
  };
  // The last two rows show the frame at work: the moved tile finds cell 2 from x 1250, because its
  // placement is taken off the point before the tree is walked.
  const Case cases[] = {
      {0, {250, 50, 0}, 10, {2}},
      {0, {150, 50, 0}, 0, {1}},
      {0, {200, 50, 0}, 0, {}},  // on the split line: neither side strictly
      {0, {250, 50, 0}, 1000, {0, 1, 2, 3, 4}},
      {0, {-50, 50, 0}, 10, {0}},  // only split planes are tested: the westmost leaf is a candidate
      {1, {1250, 50, 0}, 10, {2}},
      {1, {250, 50, 0}, 10, {0}},  // 750 west of the moved tile's frame
  };
  for (const Case& c : cases) {
    const bfx::NavTile& tile = *Layer(0)->GetTile(c.slot);
    const std::vector<bfx::Area*> areas = AreasOf(tile);
    std::vector<int> found;
    bfx::AreaTreeSphereQuery query(tile, c.point, c.radius);
    while (bfx::Area* area = query.Next()) found.push_back(static_cast<int>(std::find(areas.begin(), areas.end(), area) - areas.begin()));
    // The lists are compared in the order the query returned them, so the order of the walk is
    // checked as well as the set of cells.
    EXPECT_EQ(found, c.cells) << c.point.x << " " << c.radius;
  }
}

TEST_F(MeshLoadTest, TheTileIndexFindsTheTilesWhoseBoxesMeetABoxAndFollowsABridgeArea) {
  const std::vector<uint8_t> mesh = packer::WriteNavMesh(Source("tile layer 0\ngrid 0 0 0 1 1 100\n"), WordOrder::kLittle);
  // The tiles take slots 0, 1 and 2 and cover x 0 to 100, 1000 to 1100 and 5000 to 5100.
  for (float x : {0.0f, 1000.0f, 5000.0f}) {
    bfx::PlacementRecord placement;
    placement.position = {x, 0.0f, 0.0f};
    ASSERT_TRUE(Add(ImageOf(mesh, WordOrder::kLittle), placement).IsValid());
  }
  bfx::PlannerLayer& layer = *Layer(0);
  const auto slotsIn = [&layer](const bfx::Box& box) {
    bfx::Array<bfx::NavTile*> tiles(bfx::kCategoryPlanner);
    layer.TilesInBox(box, &tiles);
    std::vector<int32_t> slots;
    for (const bfx::NavTile* tile : tiles) slots.push_back(tile->tileIndex);
    // Sorted because the test relies only on which tiles are found, not on the order the index
    // gives them in.
    std::sort(slots.begin(), slots.end());
    return slots;
  };
  EXPECT_EQ(slotsIn({{1040, 40, -10}, {1060, 60, 10}}), (std::vector<int32_t>{1}));
  EXPECT_EQ(slotsIn({{150, 0, -10}, {900, 100, 10}}), (std::vector<int32_t>{})) << "between the tiles";
  // The box begins where tile 0 ends and ends where tile 1 begins, so an overlap test with strict
  // comparisons would find neither.
  EXPECT_EQ(slotsIn({{100, 0, 0}, {1000, 100, 0}}), (std::vector<int32_t>{0, 1})) << "touching boxes meet";
  EXPECT_EQ(slotsIn({{-1e5f, -1e5f, -1e5f}, {1e5f, 1e5f, 1e5f}}), (std::vector<int32_t>{0, 1, 2}));

  // A bridge area reaching east from tile 0 to x = 2100.
  std::vector<uint32_t> bridge((sizeof(bfx::Area) + 3 * sizeof(bfx::AreaEdge)) / 4, 0);
  // The buffer is made of words and sized for an area with three edges directly behind it, the
  // same layout as in a loaded chunk.
  auto* area = reinterpret_cast<bfx::Area*>(bridge.data());
  area->shape = 3;
  area->Edges()[0].vertex = {2000, 0, 0};
  area->Edges()[1].vertex = {2100, 0, 0};
  area->Edges()[2].vertex = {2000, 100, 0};
  bfx::NavTile* first = layer.GetTile(0);
  layer.AddExtraArea(first, area);
  EXPECT_EQ(first->extraAreas.Count(), 1);
  EXPECT_EQ(first->box.max.x, 2100.0f);
  // Nothing of the mesh itself is near x 2040. Tile 0 is found only because adding the bridge
  // widened its box and the index took over the new bounds.
  EXPECT_EQ(slotsIn({{2040, 40, -10}, {2060, 60, 10}}), (std::vector<int32_t>{0}));
  // Takes the bridge out of the tile before the local buffer that holds it is freed.
  first->extraAreas.Clear();
}

TEST_F(MeshLoadTest, TheTileCursorGivesACutAreasPiecesInsteadOfItAndRemovalFreesThem) {
  ASSERT_TRUE(Add(ImageOf(packer::WriteNavMesh(Source("tile layer 0\ngrid 0 0 0 3 1 100\n"), WordOrder::kLittle),
                          WordOrder::kLittle))
                  .IsValid());
  bfx::NavTile& tile = *Layer(0)->GetTile(0);
  const std::vector<bfx::Area*> areas = AreasOf(tile);
  // Builds a new cursor on each call, so changes made to the pieces in between are seen.
  const auto visited = [&tile]() {
    std::vector<bfx::Area*> seen;
    bfx::TileAreaCursor cursor(tile);
    while (bfx::Area* area = cursor.Next()) seen.push_back(area);
    return seen;
  };
  // A block of no pieces leaves the area whole.
  constexpr uint32_t kEdges = 3;
  // One block holds an aligned header and, behind it, two pieces with room for three edges each.
  const size_t bytes = bfx::AlignPiece(sizeof(bfx::AreaPieces)) + 2 * bfx::PieceBytes(kEdges);
  // Removing the tile frees this block, so it has to come from the system allocator and the test
  // must not free it itself.
  auto* block = static_cast<bfx::AreaPieces*>(bfx::AllocFromSystem(bytes, bfx::kCategoryDynamicAreas));
  // A zeroed block has a count of 0, which the cursor takes as an area that was not cut.
  std::memset(static_cast<void*>(block), 0, bytes);
  areas[1]->pieces = block;
  EXPECT_EQ(visited(), areas);

  // The count is set before the pieces are filled in, so no cursor may run until the loop below
  // has finished.
  block->count = 2;
  bfx::AreaPiece* first = bfx::FirstPiece(block);
  bfx::AreaPiece* second = nullptr;
  // Visits the first piece, then the one behind it, then stops. After the loop, second points at
  // the last piece visited.
  for (bfx::AreaPiece* piece = first; piece != nullptr; piece = piece == first ? bfx::NextPiece(first) : nullptr) {
    // The memory is only zeroed, so the array has to be constructed in place before anything is
    // pushed into it.
    new (&piece->obstacles) bfx::Array<void*>(bfx::kCategoryObstacles);
    // An element gives each array storage of its own, which the removal has to release along with
    // the block.
    piece->obstacles.Push(nullptr);
    // The edge count and the piece flag share the shape word. The count must be right, since a
    // piece's size follows from it.
    piece->area.shape = kEdges | bfx::kAreaIsPiece;
    second = piece;
  }
  // The two pieces appear in the place of area 1, between its neighbours, and area 1 itself is
  // left out.
  EXPECT_EQ(visited(), (std::vector<bfx::Area*>{areas[0], &first->area, &second->area, areas[2]}));

  bfx::AreaHandle piece = bfx::AreaHandle::To(&second->area, &DefaultPlanner());
  // The handle from Add was not kept, so the resource is looked up by the start of its image,
  // which lies kMeshInImage bytes before the mesh.
  bfx::ResourceHandle handle = bfx::ResourceHandle::To(bfx::g_system->resources->FindResource(LastMesh() - kMeshInImage));
  bfx::RemoveResource(&handle);
  // Pieces can have handles like whole areas, so the removal has to end those too before their
  // memory goes.
  EXPECT_FALSE(piece.IsValid()) << "the pieces block went with the tile";
}

}  // namespace
