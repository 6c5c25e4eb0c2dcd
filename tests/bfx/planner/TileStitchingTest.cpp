// Tiles joined at their seams when added: facing border edges bridged (one edge facing two
// shorter ones gets their vertices), coincident borders left apart, unpaired vertices
// folded away, the edge limit, obstacles on the seam cutting the bridges, links on the seam
// kept, and the bridges going with either tile.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bfx/planner/links/HalfLink.h"
#include "bfx/planner/links/LinkCreation.h"
#include "bfx/planner/links/LinkDat.h"
#include "bfx/planner/mesh/AreaPieces.h"
#include "bfx/planner/obstacles/ObstacleCalls.h"
#include "bfx/planner/obstacles/ObstacleImpl.h"
#include "bfx/planner/paths/Path.h"
#include "bfx/planner/planner/Connectivity.h"
#include "bfx/planner/search/AreaFilter.h"
#include "bfx/planner/search/AreaPathSearch.h"
#include "bfx/planner/stitching/BridgeArea.h"
#include "bfx/planner/stitching/VertexInsertion.h"
#include "bfx/runtime/handles/AreaHandle.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "tests/bfx/planner/PlannerMeshFixture.h"

namespace {

using packer::WordOrder;

// Loads small navmesh tiles into layer 0 and checks what adding, cutting and removing them does to
// the border between them. Load returns a tile with its areas, and the tests then read the layer's
// stitch list, the bridge records and the neighbour pointers on both sides. Load order matters,
// because the tile added last owns the bridges and comes first in a stitch entry. A cut area keeps
// its own record and hangs its pieces from it, so after a cut the neighbours are looked for on the
// piece. The last test calls the split point collection directly on hand-made records.
class TileStitchingTest : public test::PlannerMeshFixture {
 protected:
  struct Loaded {
    bfx::ResourceHandle handle;
    bfx::NavTile* tile;
    std::vector<bfx::Area*> areas;
  };
  // Reads the tile from the slot just below the high water mark, which is right only as long as
  // the newly added tile sits in the highest slot. The handle is checked with EXPECT because
  // gtest's ASSERT returns without a value and cannot be used in a method that returns one.
  Loaded Load(const std::string& source) {
    Loaded loaded;
    loaded.handle = Add(ImageOf(packer::WriteNavMesh(Source(source), WordOrder::kLittle), WordOrder::kLittle));
    EXPECT_TRUE(loaded.handle.IsValid());
    loaded.tile = Layer(0)->GetTile(Layer(0)->GetHighWater() - 1);
    loaded.areas = AreasOf(*loaded.tile);
    return loaded;
  }
  static bfx::Array<bfx::StitchEntry>& Stitches() { return Layer(0)->GetStitchList(); }
  // A pieces block with a count of zero still means a whole area, so the pointer alone does not
  // decide it.
  static bool IsCut(const bfx::Area* area) { return area->pieces != nullptr && area->pieces->count > 0; }
  // Null for a whole area and also for one in several pieces, so a non-null result proves that
  // there is exactly one.
  static bfx::Area* OnlyPiece(bfx::Area* area) {
    return IsCut(area) && area->pieces->count == 1 ? &bfx::FirstPiece(area->pieces)->area : nullptr;
  }
  bool Connected(bfx::Area* a, bfx::Area* b) {
    return bfx::AreasConnected(bfx::AreaHandle::To(a, &DefaultPlanner()), bfx::AreaHandle::To(b, &DefaultPlanner()),
                               {});
  }
  // Searches from centre to centre. The path belongs to the caller and is deleted here; when there
  // is no route, deleting null does nothing.
  static bool Routed(bfx::Area* a, bfx::Area* b) {
    bfx::Path* path = bfx::FindAreaPath(a->centre, a, b->centre, b, {}, true);
    delete path;
    return path != nullptr;
  }
  /// The bridge's edge facing `record`, or -1.
  static int EdgeFacing(const bfx::Area* bridge, const bfx::Area* record) {
    for (uint32_t i = 0; i < bridge->EdgeCount(); ++i) {
      if (bridge->Edges()[i].neighbour.Get() == record) return static_cast<int>(i);
    }
    return -1;
  }
  // A neighbour pointer goes one way only, so tests call this from both sides of a joint. Counting
  // on past the first match also exposes a record with two edges naming the same area.
  static int EdgesFacing(const bfx::Area* record, const bfx::Area* other) {
    int count = 0;
    for (uint32_t i = 0; i < record->EdgeCount(); ++i) count += record->Edges()[i].neighbour.Get() == other ? 1 : 0;
    return count;
  }
  // Covers layer 0, where the tiles of these tests are loaded. Connected passes an empty request,
  // which this mask does not block, so a cut alone does not make it return false.
  static bfx::ObstacleDat Blocking() {
    bfx::ObstacleDat params;
    params.m_layers = 1;
    params.m_penaltyMult = 15.0f;
    params.m_mask = 1;
    return params;
  }
};

// West ends at x 200 and east starts at x 210, both with cells 100 high, so one edge on each side
// faces the other across a gap of 10 and a single bridge is expected.
TEST_F(TileStitchingTest, FacingEdgesAcrossAGapAreBridgedAndRoutedThrough) {
  const Loaded west = Load("tile layer 0 clearance 2\ngrid 0 0 0 2 1 100\n");
  const Loaded east = Load("tile layer 0 clearance 2\ngrid 210 0 0 2 1 100\n");
  ASSERT_EQ(Stitches().Count(), 1);
  const bfx::StitchEntry entry = Stitches()[0];
  bfx::Area* bridge = entry.bridge;
  EXPECT_EQ(entry.first, east.tile);  // the new tile's side comes first
  EXPECT_EQ(entry.second, west.tile);
  // The bridge is held by the tile that was added, not by the neighbour, and also carries that
  // tile's index.
  ASSERT_EQ(east.tile->extraAreas.Count(), 1);
  EXPECT_EQ(east.tile->extraAreas[0], bridge);
  EXPECT_NE(bridge->shape & bfx::kAreaIsBridge, 0u);
  EXPECT_EQ(bridge->EdgeCount(), bfx::kBridgeEdgeCount);
  EXPECT_EQ(bridge->Tile(), static_cast<uint32_t>(east.tile->tileIndex));
  // Edge 0 faces the new tile's area, edge 2 the neighbour's; both kept their shapes.
  EXPECT_EQ(EdgeFacing(bridge, east.areas[0]), bfx::kBridgeEdgeToA);
  EXPECT_EQ(EdgeFacing(bridge, west.areas[1]), bfx::kBridgeEdgeToB);
  EXPECT_EQ(EdgesFacing(east.areas[0], bridge), 1);
  EXPECT_EQ(EdgesFacing(west.areas[1], bridge), 1);
  EXPECT_FALSE(IsCut(east.areas[0]));
  EXPECT_FALSE(IsCut(west.areas[1]));
  // Halfway over the gap, (200 + 210) / 2 = 205, and halfway up the edges, which run from y 0 to
  // 100.
  EXPECT_NEAR(bridge->centre.x, 205.0f, 1e-3f);
  EXPECT_NEAR(bridge->centre.y, 50.0f, 1e-3f);
  EXPECT_GT(bridge->Edges()[bfx::kBridgeEdgeToA].cost, 0u);
  // The tile's box holds the bridge.
  EXPECT_LE(east.tile->box.min.x, 200.0f);
  // The two outermost cells are asked about, so an answer of yes needs the joints inside both
  // tiles as well as the bridge.
  EXPECT_TRUE(Connected(west.areas[0], east.areas[1]));
  EXPECT_TRUE(Routed(west.areas[0], east.areas[1]));
}

TEST_F(TileStitchingTest, CoincidentBordersAreNotBridgedAndTheirInsertedVerticesFoldAway) {
  // The east tile's cells are 150 high: the west's middle-right cell takes the vertex at
  // y 150 into its only open border edge and gives it back when nothing pairs with it.
  const Loaded west = Load("tile layer 0 clearance 2\ngrid 0 0 0 3 3 100\n");
  const Loaded east = Load("tile layer 0 clearance 2\ngrid 300 0 0 1 2 150\n");
  EXPECT_EQ(Stitches().Count(), 0);
  EXPECT_EQ(east.tile->extraAreas.Count(), 0);
  // Areas come row by row, so row 1, column 2 of a grid three wide is 1 * 3 + 2 = 5.
  bfx::Area* middleRight = west.areas[5];
  EXPECT_FALSE(IsCut(middleRight));
  EXPECT_EQ(middleRight->EdgeCount(), 4u);
  for (uint32_t i = 0; i < 4; ++i) {
    // The cell spans y 100 to 200, so a vertex left over from the attempt would show up here as y
    // 150.
    const bfx::Vec3& v = middleRight->Edges()[i].vertex;
    EXPECT_TRUE(v.y == 100.0f || v.y == 200.0f) << i;
  }
  // Giving the vertex back must not leave the restored area outside the islands.
  EXPECT_NE(bfx::IslandOf(*middleRight), bfx::kNoIsland);
  EXPECT_FALSE(Connected(west.areas[0], east.areas[0]));
}

TEST_F(TileStitchingTest, CoincidentTilesStayApartThroughAnObstacleCutAcrossTheirBorder) {
  const Loaded west = Load("tile layer 0 clearance 2\ngrid 0 0 0 2 1 100\n");
  Loaded east = Load("tile layer 0 clearance 2\ngrid 200 0 0 2 1 100\n");
  ASSERT_EQ(Stitches().Count(), 0);
  bfx::ResourceHandle box;
  // Centred on the shared border x 200, so one box cuts the last west cell and the first east cell
  // together.
  bfx::CreateObstacle(&box, {200, 50, 0}, bfx::kIdentityQuaternion, {20, 20, 20}, Blocking());
  ASSERT_TRUE(box.IsValid());
  ASSERT_TRUE(IsCut(west.areas[1]));
  ASSERT_TRUE(IsCut(east.areas[0]));
  EXPECT_FALSE(Connected(west.areas[0], east.areas[1]));
  bfx::DestroyObstacleNow(box);
  // Removing the box sets the neighbours of both cells again. Their edges lie on the same line,
  // and matching them by position alone would join two tiles that were never stitched.
  EXPECT_EQ(EdgesFacing(west.areas[1], east.areas[0]), 0);
  EXPECT_EQ(EdgesFacing(east.areas[0], west.areas[1]), 0);
  EXPECT_FALSE(Connected(west.areas[0], east.areas[1]));
  // Nothing of the west tile is left naming the east one once it goes.
  bfx::RemoveResource(&east.handle);
  for (bfx::Area* area : west.areas) {
    for (uint32_t i = 0; i < area->EdgeCount(); ++i) {
      const bfx::Area* across = area->Edges()[i].neighbour;
      // Only pointers are compared. The east tile is gone by now, so an edge still naming one of
      // its areas must be detected without reading through it.
      EXPECT_TRUE(across == nullptr || across == west.areas[0] || across == west.areas[1]) << i;
    }
  }
}

// The west cell's edge runs from y 0 to 200 and the east cells meet at y 100, so the inserted
// vertex is (200, 100, 0) and the square goes from four edges to five.
TEST_F(TileStitchingTest, AnEdgeFacingTwoShorterEdgesTakesTheirInnerVertexAndIsBridgedToEach) {
  const Loaded west = Load("tile layer 0 clearance 2\ngrid 0 0 0 1 1 200\n");
  const Loaded east = Load("tile layer 0 clearance 2\ngrid 210 0 0 1 2 100\n");
  ASSERT_EQ(Stitches().Count(), 2);
  // Four open border edges: the west cell keeps the piece that carries the new vertex.
  bfx::Area* piece = OnlyPiece(west.areas[0]);
  ASSERT_NE(piece, nullptr);
  EXPECT_EQ(piece->EdgeCount(), 5u);
  bool inserted = false;
  for (uint32_t i = 0; i < piece->EdgeCount(); ++i) {
    inserted = inserted || piece->Edges()[i].vertex == bfx::Vec3{200.0f, 100.0f, 0.0f};
  }
  EXPECT_TRUE(inserted);
  // The names follow the order of the stitch list. The sums below hold whichever of the two east
  // cells each bridge belongs to.
  bfx::Area* lower = Stitches()[0].bridge;
  bfx::Area* upper = Stitches()[1].bridge;
  EXPECT_EQ(EdgesFacing(piece, lower) + EdgesFacing(piece, upper), 2);
  EXPECT_EQ(EdgesFacing(east.areas[0], lower) + EdgesFacing(east.areas[0], upper), 1);
  EXPECT_EQ(EdgesFacing(east.areas[1], lower) + EdgesFacing(east.areas[1], upper), 1);
  // The two bridges meet along the line from the inserted vertex.
  EXPECT_EQ(EdgesFacing(lower, upper), 1);
  EXPECT_EQ(EdgesFacing(upper, lower), 1);
  // The search starts from the piece, since the cut cell's bridges are joined to that and not to
  // the whole area.
  EXPECT_TRUE(Routed(piece, east.areas[0]));
  EXPECT_TRUE(Routed(piece, east.areas[1]));
}

TEST_F(TileStitchingTest, AnAreaThatWouldPassTheEdgeLimitIsNotGivenTheVertices) {
  // One convex area: its east edge (x 200, y 0..300) on the border, the rest a half circle
  // west of it; the east tile's three cells give that edge two inner vertices.
  for (const int arcVertices : {123, 124}) {
    SCOPED_TRACE(arcVertices);
    std::string source = "tile layer 0 clearance 2\narea 200,0,0 200,300,0";
    for (int k = 0; k < arcVertices; ++k) {
      // The angle stays strictly between 0 and pi, because the arc's ends (200, 300) and (200, 0)
      // are already the two border vertices. Going from y 300 back down to y 0 continues the
      // outline in one direction and keeps it convex.
      const double angle = 3.14159265358979 * (k + 1) / (arcVertices + 1);
      source += " " + std::to_string(200.0 - 150.0 * std::sin(angle)) + "," +
                std::to_string(150.0 + 150.0 * std::cos(angle)) + ",0";
    }
    const Loaded west = Load(source + "\n");
    const uint32_t edges = west.areas[0]->EdgeCount();
    ASSERT_EQ(edges, static_cast<uint32_t>(2 + arcVertices));
    const Loaded east = Load("tile layer 0 clearance 2\ngrid 210 0 0 1 3 100\n");
    // The inner vertices at y 100 and 200 are taken together or not at all. Taken, they split the
    // edge into three, one bridge for each east cell; the branch follows the limit constant, so
    // the test does not repeat its value.
    if (edges + 2 <= bfx::kAreaMaxEdges) {
      ASSERT_NE(OnlyPiece(west.areas[0]), nullptr);
      EXPECT_EQ(OnlyPiece(west.areas[0])->EdgeCount(), edges + 2);
      EXPECT_EQ(Stitches().Count(), 3);
    } else {
      EXPECT_FALSE(IsCut(west.areas[0]));
      EXPECT_EQ(Stitches().Count(), 1);  // the whole edge pairs with one cell
    }
    // RemoveResource needs a handle it may change, and the loaded tiles are const, hence the
    // copies. Both tiles must go before the next round, which loads its own at the same
    // coordinates.
    bfx::ResourceHandle westHandle = west.handle;
    bfx::ResourceHandle eastHandle = east.handle;
    bfx::RemoveResource(&eastHandle);
    bfx::RemoveResource(&westHandle);
  }
}

TEST_F(TileStitchingTest, RemovingEitherTileTakesTheBridgesAndTheirNeighboursAway) {
  // The first round removes the tile that owns the bridge. The second removes the neighbour, so
  // the bridge has to be taken out of a tile that stays loaded.
  for (const bool removeNew : {true, false}) {
    SCOPED_TRACE(removeNew);
    Loaded west = Load("tile layer 0 clearance 2\ngrid 0 0 0 2 1 100\n");
    Loaded east = Load("tile layer 0 clearance 2\ngrid 210 0 0 2 1 100\n");
    ASSERT_EQ(Stitches().Count(), 1);
    // Taken while the bridge exists, so that its end can be seen from the handle without touching
    // the record.
    bfx::AreaHandle bridge = bfx::AreaHandle::To(Stitches()[0].bridge, &DefaultPlanner());
    ASSERT_TRUE(bridge.IsValid());
    Loaded& gone = removeNew ? east : west;
    Loaded& kept = removeNew ? west : east;
    bfx::RemoveResource(&gone.handle);
    EXPECT_EQ(Stitches().Count(), 0);
    EXPECT_FALSE(bridge.IsValid());
    EXPECT_EQ(kept.tile->extraAreas.Count(), 0);
    // When east is kept, its box had been stretched over the gap to x 200 and must shrink back to
    // the box stored in its chunk. When west is kept, the box should simply be unchanged.
    EXPECT_EQ(kept.tile->box.min.x, kept.tile->chunk->box.min.x);
    EXPECT_EQ(kept.tile->box.max.x, kept.tile->chunk->box.max.x);
    for (bfx::Area* area : kept.areas) {
      for (uint32_t i = 0; i < area->EdgeCount(); ++i) {
        const bfx::Area* across = area->Edges()[i].neighbour;
        EXPECT_TRUE(across == nullptr || across->Tile() == static_cast<uint32_t>(kept.tile->tileIndex));
      }
      EXPECT_NE(bfx::IslandOf(*area), bfx::kNoIsland);
    }
    // Clearing the seam must leave the joint between the kept tile's own two cells alone.
    EXPECT_TRUE(Connected(kept.areas[0], kept.areas[1]));
    bfx::RemoveResource(&kept.handle);
  }
}

TEST_F(TileStitchingTest, AnObstacleAcrossTheSeamCutsTheBridgeOnceTheTileIsAdded) {
  const Loaded west = Load("tile layer 0 clearance 2\ngrid 0 0 0 2 1 100\n");
  bfx::ResourceHandle box;
  // The box is centred in the gap and reaches back over x 200, so it cuts the west cell while
  // there is neither a bridge nor an east tile.
  bfx::CreateObstacle(&box, {205, 50, 0}, bfx::kIdentityQuaternion, {20, 20, 20}, Blocking());
  ASSERT_TRUE(box.IsValid());
  ASSERT_TRUE(IsCut(west.areas[1]));
  const Loaded east = Load("tile layer 0 clearance 2\ngrid 210 0 0 2 1 100\n");
  ASSERT_EQ(Stitches().Count(), 1);
  // The cut pieces hang from the bridge's record, so this pointer stays usable through the cut and
  // after the obstacle is gone.
  bfx::Area* bridge = Stitches()[0].bridge;
  EXPECT_TRUE(IsCut(bridge));
  EXPECT_TRUE(IsCut(west.areas[1]));
  EXPECT_TRUE(IsCut(east.areas[0]));
  EXPECT_NE(static_cast<bfx::ObstacleImpl*>(box.Resolve())->insertedLayers & 1u, 0u);
  // Requests its mask does not block still cross the seam.
  EXPECT_TRUE(Connected(west.areas[0], east.areas[1]));
  bfx::DestroyObstacleNow(box);
  EXPECT_FALSE(IsCut(bridge));
  EXPECT_FALSE(IsCut(west.areas[1]));
  EXPECT_FALSE(IsCut(east.areas[0]));
  // Being whole again is not enough: both sides must name the bridge once more, or the route below
  // would end at the seam.
  EXPECT_EQ(EdgesFacing(west.areas[1], bridge), 1);
  EXPECT_EQ(EdgesFacing(east.areas[0], bridge), 1);
  EXPECT_TRUE(Routed(west.areas[0], east.areas[1]));
}

// The box lies inside the west cell, away from the seam. Recutting starts from a four-edge cell,
// so without putting the stitched vertex back the two bridges would have no edges of their own to
// meet.
TEST_F(TileStitchingTest, TakingAnObstacleOutOfAStitchedAreaKeepsTheVerticesItsBridgesMeet) {
  const Loaded west = Load("tile layer 0 clearance 2\ngrid 0 0 0 1 1 200\n");
  Load("tile layer 0 clearance 2\ngrid 210 0 0 1 2 100\n");
  ASSERT_EQ(Stitches().Count(), 2);
  bfx::Area* lower = Stitches()[0].bridge;
  bfx::Area* upper = Stitches()[1].bridge;
  bfx::ResourceHandle box;
  bfx::CreateObstacle(&box, {60, 100, 0}, bfx::kIdentityQuaternion, {20, 20, 20}, Blocking());
  ASSERT_TRUE(box.IsValid());
  // One piece is already there from the stitch, so only a count above one shows that the obstacle
  // has cut the cell.
  ASSERT_GT(west.areas[0]->pieces->count, 1u);
  bfx::DestroyObstacleNow(box);
  // Looked up afresh, since removing the obstacle replaces the pieces that it had made.
  bfx::Area* piece = OnlyPiece(west.areas[0]);
  ASSERT_NE(piece, nullptr);
  EXPECT_EQ(piece->EdgeCount(), 5u);
  EXPECT_EQ(EdgesFacing(piece, lower), 1);
  EXPECT_EQ(EdgesFacing(piece, upper), 1);
  // The west tile is the neighbour's side.
  EXPECT_EQ(EdgeFacing(lower, piece), bfx::kBridgeEdgeToB);
  EXPECT_EQ(EdgeFacing(upper, piece), bfx::kBridgeEdgeToB);
  EXPECT_TRUE(Routed(piece, upper->Edges()[bfx::kBridgeEdgeToA].neighbour));
}

TEST_F(TileStitchingTest, AnObstacleMadeBeforeATileOfItsLayerIsCutIntoIt) {
  bfx::ResourceHandle box;
  bfx::ObstacleDat params = Blocking();
  params.m_layers = 1;
  Load("tile layer 0 clearance 2\ngrid 1000 0 0 1 1 100\n");  // somewhere else, so the layer takes obstacles
  // The box stands at x 150 before any tile lies there. It must be kept and applied when the row
  // arrives, where x 100 to 200 is the middle cell.
  bfx::CreateObstacle(&box, {150, 50, 0}, bfx::kIdentityQuaternion, {20, 20, 20}, params);
  ASSERT_TRUE(box.IsValid());
  const Loaded row = Load("tile layer 0 clearance 2\ngrid 0 0 0 3 1 100\n");
  EXPECT_TRUE(IsCut(row.areas[1]));
  bfx::DestroyObstacleNow(box);
  EXPECT_FALSE(IsCut(row.areas[1]));
}

TEST_F(TileStitchingTest, ALinkOnASeamAreaMovesToThePieceTheStitchGivesIt) {
  const Loaded west = Load("tile layer 0 clearance 2\ngrid 0 0 0 1 1 200\n");
  bfx::LinkDat params;
  params.m_layers = 1;
  bfx::ResourceHandle link;
  // Both ends lie in the one west cell, so its list holds two half links, and both have to move
  // when the stitch gives the cell a piece.
  bfx::CreateLink(&link, {50, 50, 0}, {150, 150, 0}, params);
  ASSERT_TRUE(link.IsValid());
  ASSERT_NE(west.areas[0]->halfLinks.Get(), nullptr);
  Load("tile layer 0 clearance 2\ngrid 210 0 0 1 2 100\n");
  bfx::Area* piece = OnlyPiece(west.areas[0]);
  ASSERT_NE(piece, nullptr);
  // The whole area's list must be empty, or the link would be reachable from two records.
  EXPECT_EQ(west.areas[0]->halfLinks.Get(), nullptr);
  int onPiece = 0;
  for (const bfx::HalfLink* half = piece->halfLinks; half != nullptr; half = half->next) ++onPiece;
  EXPECT_EQ(onPiece, 2);
}

TEST_F(TileStitchingTest, SplitPointsKeepClearOfTheEndsMergeWhereTwoEdgesMeetAndTrimSteepEnds) {
  // The edge runs +x from (0,0) to (100,0); facing edges run -x.
  const float tolerance = 20.0f;
  struct Facing {
    bfx::Vec3 q0;
    bfx::Vec3 q1;
  };
  // Positions are distances from the start of the edge in rising order, and the origins go with
  // them index by index. A facing edge from x 70 to x 30 gives 30 first, from its end, and then
  // 70, from its start.
  struct Case {
    const char* name;
    std::vector<Facing> facing;
    float reach;
    std::vector<float> positions;
    std::vector<bfx::SplitOrigin> origins;
  };
  // With a tolerance of 20 on an edge 100 long, points at 10 and 90 are dropped. In the case of
  // the shared vertex, 90 is too near the end and -10 lies off the edge, so the one point left is
  // 50, which both edges supply.
  const Case cases[] = {
      {"two inner vertices", {{{70, 5, 0}, {30, 5, 0}}}, 400, {30, 70},
       {bfx::SplitOrigin::kFacingEnd, bfx::SplitOrigin::kFacingStart}},
      {"within the end tolerance of an end", {{{90, 5, 0}, {10, 5, 0}}}, 400, {}, {}},
      {"same direction is not facing", {{{30, 5, 0}, {70, 5, 0}}}, 400, {}, {}},
      {"two edges meeting at one vertex", {{{90, 5, 0}, {50, 5, 0}}, {{50, 5, 0}, {-10, 5, 0}}}, 400, {50},
       {bfx::SplitOrigin::kBoth}},
      {"a steep first vertex is trimmed", {{{200, 30, 0}, {25, 30, 0}}}, 400, {}, {}},
      {"a shallow first vertex is kept", {{{200, 5, 0}, {25, 5, 0}}}, 400, {25}, {bfx::SplitOrigin::kFacingEnd}},
      {"beyond the reach", {{{70, 20, 0}, {30, 20, 0}}}, 10, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bfx::Array<bfx::SeamEdge> facing(bfx::kCategoryPlanner);
    // Raw bytes, because an area's edges follow its header directly in memory. The buffers must
    // outlive the collection, since the facing list only points into them.
    std::vector<std::vector<uint8_t>> records;
    for (const Facing& f : c.facing) {
      // A facing record of three edges whose edge 0 is the facing edge.
      records.emplace_back(sizeof(bfx::Area) + 3 * sizeof(bfx::AreaEdge), 0);
      auto* area = reinterpret_cast<bfx::Area*>(records.back().data());
      area->shape = 3;
      area->Edges()[0].vertex = f.q0;
      area->Edges()[1].vertex = f.q1;
      area->Edges()[2].vertex = (f.q0 + f.q1) * 0.5f + bfx::Vec3{0, 50, 0};
    }
    for (std::vector<uint8_t>& record : records) facing.Push({reinterpret_cast<bfx::Area*>(record.data()), 0});
    bfx::Array<bfx::SplitPoint> points(bfx::kCategoryPlanner);
    bfx::CollectSplitPoints({0, 0, 0}, {100, 0, 0}, facing, tolerance, c.reach, &points);
    ASSERT_EQ(points.Count(), static_cast<int32_t>(c.positions.size()));
    for (int32_t i = 0; i < points.Count(); ++i) {
      EXPECT_NEAR(points[i].position, c.positions[i], 1e-3f);
      // The split point lies on the edge being split, at y 0, and not at the facing vertex it was
      // taken from.
      EXPECT_EQ(points[i].point.y, 0.0f);
      EXPECT_EQ(points[i].origin, c.origins[i]);
    }
  }
}

}  // namespace
