// Islands of a layer: separate groups, edges that stop islands, restricted and flagged
// islands and which requests reach them, ids running out, release with the tile, and the
// planner's connectivity test over them.
#include <gtest/gtest.h>

#include "bfx/planner/layers/IslandTable.h"
#include "bfx/planner/mesh/MeshLayout.h"
#include "bfx/planner/planner/Connectivity.h"
#include "bfx/planner/search/AreaFilter.h"
#include "bfx/runtime/handles/AreaHandle.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/resources/ByteOrder.h"
#include "tests/bfx/planner/PlannerMeshFixture.h"

namespace {

using packer::WordOrder;

// Load turns a text description of cells into a tile and returns its areas in source order, so
// tests can refer to cells by index. Blocking builds the request, and Connected puts it to the
// planner's public test. Tests that need ids, masks or neighbour entries read the layer's
// IslandTable directly.
class IslandsTest : public test::PlannerMeshFixture {
 protected:
  std::vector<bfx::Area*> Load(const std::string& source, uint32_t layer = 0) {
    // EXPECT rather than ASSERT, because gtest's fatal assertions work only in functions returning
    // void.
    EXPECT_TRUE(Add(ImageOf(packer::WriteNavMesh(Source(source), WordOrder::kLittle), WordOrder::kLittle)).IsValid());
    // Takes the tile in the highest slot as the one just added. That holds while tiles are only
    // appended; after a removal a new tile might land in a lower slot.
    return AreasOf(*Layer(layer)->GetTile(Layer(layer)->GetHighWater() - 1));
  }
  bool Connected(bfx::Area* a, bfx::Area* b, const bfx::AreaFilter& filter = {}) {
    return bfx::AreasConnected(bfx::AreaHandle::To(a, &DefaultPlanner()), bfx::AreaHandle::To(b, &DefaultPlanner()),
                               filter);
  }
  static bfx::AreaFilter Blocking(int32_t mask, uint32_t allowedFlags = 0) {
    bfx::AreaFilter filter;
    filter.blockMask = mask;
    filter.allowedFlags = allowedFlags;
    return filter;
  }
};

TEST_F(IslandsTest, TwoSeparateGroupsOfATileAreTwoIslandsThatDoNotReachEachOther) {
  // Each group is two adjoining cells: areas 0 and 1 span x 0 to 200, areas 2 and 3 start at 500.
  const std::vector<bfx::Area*> areas = Load("tile layer 0\ngrid 0 0 0 2 1 100\ngrid 500 0 0 2 1 100\n");
  EXPECT_EQ(bfx::IslandOf(*areas[0]), bfx::IslandOf(*areas[1]));
  EXPECT_EQ(bfx::IslandOf(*areas[2]), bfx::IslandOf(*areas[3]));
  EXPECT_NE(bfx::IslandOf(*areas[0]), bfx::IslandOf(*areas[2]));
  EXPECT_EQ(Layer(0)->GetIslands().GetUsedCount(), 2);
  EXPECT_TRUE(Connected(areas[0], areas[1]));
  EXPECT_FALSE(Connected(areas[0], areas[3]));
}

TEST_F(IslandsTest, AnAreaBehindAnEdgeThatStopsIslandsGetsItsOwnIslandJoinedDirectly) {
  std::vector<uint8_t> mesh = packer::WriteNavMesh(Source("tile layer 0\ngrid 0 0 0 2 1 100\n"), WordOrder::kLittle);
  // The west cell's edge 1 (towards the east cell) carries bit 15.
  const size_t flags = sizeof(bfx::MeshResourceHeader) + sizeof(bfx::MeshChunk) + sizeof(bfx::Area) + 24 + 16;
  bfx::StoreWord(mesh.data() + flags, bfx::kEdgeCarried);
  ASSERT_TRUE(Add(ImageOf(mesh, WordOrder::kLittle)).IsValid());
  const std::vector<bfx::Area*> areas = AreasOf(*Layer(0)->GetTile(0));
  // The table is fresh, so ids are handed out from 0 in area order.
  EXPECT_EQ(bfx::IslandOf(*areas[0]), 0u);
  EXPECT_EQ(bfx::IslandOf(*areas[1]), 1u);
  const bfx::IslandRecord& first = *Layer(0)->GetIslands().Record(0);
  ASSERT_EQ(first.neighbours.Count(), 1);
  EXPECT_EQ(first.neighbours[0].island->id, 1);
  // The edge stops the flood but not the passage: the islands are separate, yet listed as direct
  // neighbours, so a request still crosses.
  EXPECT_EQ(first.neighbours[0].direct, 1);
  EXPECT_TRUE(Connected(areas[0], areas[1]));
}

TEST_F(IslandsTest, ARestrictedIslandIsEnteredOnlyByRequestsItDoesNotBlockButMayBeLeft) {
  const std::vector<bfx::Area*> areas =
      Load("tile layer 0\ngrid 0 0 0 1 1 100\ngrid 100 0 0 1 1 100 restricted owner 0x1\ngrid 200 0 0 1 1 100\n");
  bfx::Area* west = areas[0];
  bfx::Area* pen = areas[1];
  bfx::Area* east = areas[2];
  // The cells touch, but the restricted one does not merge with its neighbours and so cuts the row
  // into three islands.
  EXPECT_EQ(Layer(0)->GetIslands().GetUsedCount(), 3);
  EXPECT_EQ(Layer(0)->GetIslands().Record(bfx::IslandOf(*pen))->mask, 0x1u);
  struct Case {
    bfx::Area* from;
    bfx::Area* to;
    int32_t blockMask;
    bool connected;
  };
  // Entry is refused when the request's block mask shares a bit with the island's mask 0x1, so 0x1
  // is stopped and 0x2 passes. The island a request starts in is not tested, which is why the pen
  // can be left, and reached from itself, even with 0x1.
  const Case cases[] = {
      {west, east, 0x0, true},  {west, east, 0x1, false}, {west, pen, 0x1, false},
      {pen, east, 0x1, true},   {pen, pen, 0x1, true},    {east, west, 0x2, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Connected(c.from, c.to, Blocking(c.blockMask)), c.connected)
        << (c.from == pen ? "pen" : c.from == west ? "west" : "east") << " " << c.blockMask;
  }
}

TEST_F(IslandsTest, AFlaggedIslandIsCrossedOnlyByRequestsThatAllowItsFlags) {
  const std::vector<bfx::Area*> areas =
      Load("tile layer 0\ngrid 0 0 0 1 1 100\ngrid 100 0 0 1 1 100 flags 0x2\ngrid 200 0 0 1 1 100\n");
  // The island carries 0x2. Allowing 0x1 does not cover that, allowing 0x2 does.
  EXPECT_FALSE(Connected(areas[0], areas[2], Blocking(0, 0x1)));
  EXPECT_TRUE(Connected(areas[0], areas[2], Blocking(0, 0x2)));
  // Start and goal are the same island, so its flags do not matter even though the request allows
  // none.
  EXPECT_TRUE(Layer(0)->GetIslands().IsReachable(bfx::IslandOf(*areas[1]), bfx::IslandOf(*areas[1]), Blocking(0, 0)));
}

TEST_F(IslandsTest, AnIncrementalSearchReachesTheIslandsARequestMayEnterAndFloodFromRebuildsStoppedOnes) {
  // Three cells in a row whose shared edges all stop islands, the middle one restricted.
  std::vector<uint8_t> mesh = packer::WriteNavMesh(
      Source("tile layer 0\ngrid 0 0 0 1 1 100\ngrid 100 0 0 1 1 100 restricted owner 0x1\ngrid 200 0 0 1 1 100\n"),
      WordOrder::kLittle);
  const size_t areasAt = sizeof(bfx::MeshResourceHeader) + sizeof(bfx::MeshChunk);
  // In the image each area record is followed directly by its own four edges.
  const size_t cellBytes = sizeof(bfx::Area) + 4 * sizeof(bfx::AreaEdge);
  for (size_t cell = 0; cell < 3; ++cell) {
    // Edges 1 and 3 face east and west. A shared edge is stored once in each of its two cells, so
    // both copies are marked; the row's outer ends are marked too, but nothing lies beyond them.
    for (size_t edge : {1u, 3u}) {
      bfx::StoreWord(mesh.data() + areasAt + cell * cellBytes + sizeof(bfx::Area) + edge * 24 + 16, bfx::kEdgeCarried);
    }
  }
  ASSERT_TRUE(Add(ImageOf(mesh, WordOrder::kLittle)).IsValid());
  const std::vector<bfx::Area*> areas = AreasOf(*Layer(0)->GetTile(0));
  bfx::IslandTable& table = Layer(0)->GetIslands();
  ASSERT_EQ(table.GetUsedCount(), 3);
  const uint32_t west = bfx::IslandOf(*areas[0]), pen = bfx::IslandOf(*areas[1]), east = bfx::IslandOf(*areas[2]);

  // One search answers several questions and keeps what it has reached so far. The pen lies
  // between west and east, so asking for east reaches it first.
  bfx::IslandSearch open(table, west, Blocking(0));
  EXPECT_TRUE(open.Reaches(west));
  EXPECT_TRUE(open.Reaches(east));
  EXPECT_TRUE(open.Reaches(pen)) << "already reached on the way";
  EXPECT_FALSE(open.Reaches(bfx::IslandTable::kNoIsland));
  const bfx::AreaFilter blocked = Blocking(0x1);
  bfx::IslandSearch closed(table, west, blocked);
  // The pen is the only way east, so blocking it closes off both.
  EXPECT_FALSE(closed.Reaches(east));
  EXPECT_FALSE(closed.Reaches(pen));
  bfx::IslandSearch none(table, bfx::IslandTable::kNoIsland, Blocking(0));
  EXPECT_FALSE(none.Reaches(west));

  // With the pen opened, a flood from the west cell reaches the others only past the edges
  // that stop islands, each getting an island of its own.
  for (bfx::Area* area : areas) table.Release(area, nullptr);
  ASSERT_EQ(table.GetUsedCount(), 0);
  // Clearing the bit on the loaded area lets the flood enter it; the marked edges are then all
  // that keeps the cells apart.
  areas[1]->shape &= ~bfx::kAreaRestricted;
  table.FloodFrom(areas[0]);
  EXPECT_EQ(table.GetUsedCount(), 3);
  for (bfx::Area* area : areas) EXPECT_NE(bfx::IslandOf(*area), bfx::IslandTable::kNoIsland);
}

TEST_F(IslandsTest, IdsRunOutAfterTheLastOneBelowTheNoIslandValue) {
  // A table separate from the layer's, so numbering starts at 0 with no ids in use.
  auto* table = new (bfx::kCategoryIslands) bfx::IslandTable();
  // Ids 0 to 0x1FFFE; every one but the last taken, the last is still handed out once.
  for (uint32_t id = 0; id < bfx::IslandTable::kNoIsland - 1; ++id) ASSERT_EQ(table->AllocateId(), id);
  EXPECT_EQ(table->AllocateId(), 0x1FFFEu);
  EXPECT_EQ(table->GetHighest(), 0x1FFFE);
  // Running out gives the no-island value instead of wrapping round to an id in use, and the used
  // count stays at 0x1FFFF, one for each id from 0 to 0x1FFFE.
  EXPECT_EQ(table->AllocateId(), bfx::IslandTable::kNoIsland);
  EXPECT_EQ(table->GetUsedCount(), 0x1FFFF);
  EXPECT_EQ(table->Record(bfx::IslandTable::kNoIsland), nullptr);
  delete table;
}

TEST_F(IslandsTest, RemovingATileReleasesItsIslandsAndAreasOfOtherLayersAreNotConnected) {
  const std::vector<bfx::Area*> ground = Load("tile layer 0\ngrid 0 0 0 2 2 100\n");
  const std::vector<bfx::Area*> upper = Load("tile layer 1\ngrid 0 0 0 1 1 100\n", 1);
  // Both cells start at the same place, but islands belong to one layer and are not compared
  // across layers.
  EXPECT_FALSE(Connected(ground[0], upper[0]));
  // An empty handle is answered with false.
  EXPECT_FALSE(bfx::AreasConnected(bfx::AreaHandle{}, bfx::AreaHandle::To(ground[0], &DefaultPlanner()), {}));
  // Out of stitching reach of the first tile, whose island keeps its id.
  bfx::ResourceHandle more =
      Add(ImageOf(packer::WriteNavMesh(Source("tile layer 0\ngrid 2000 0 0 3 1 100\n"), WordOrder::kLittle),
                  WordOrder::kLittle));
  EXPECT_EQ(Layer(0)->GetIslands().GetUsedCount(), 2);
  bfx::RemoveResource(&more);
  EXPECT_EQ(Layer(0)->GetIslands().GetUsedCount(), 1);
  // The highest id drops back to that of the first tile's island once the one above it is
  // released.
  EXPECT_EQ(Layer(0)->GetIslands().GetHighest(), 0);
}

}  // namespace
