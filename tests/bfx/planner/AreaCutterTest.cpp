// The area cutter's half-edge mesh: loops per area, twins across shared edges, border
// twins, one vertex per shared corner, faces per loop, and the half-edge limit that the
// edges' 16-bit index slot sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "bfx/planner/cutter/AreaCutter.h"
#include "bfx/planner/mesh/AreaPieces.h"
#include "bfx/planner/obstacles/BoxObstacle.h"
#include "bfx/runtime/geometry/Transform.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "tests/bfx/planner/PlannerMeshFixture.h"

namespace {

using packer::WordOrder;

// Loads small nav meshes from source text, builds the cutter's half-edge mesh over their areas and
// checks its counts and links, then cuts box obstacles into the areas and takes them out again.
// Control runs from Load, which gives a test its areas, through a cutter's AddAreas to the
// structural checks. The cutting tests reuse that path with a fresh cutter for each operation, so
// what one operation leaves for the next lives in the areas and their pieces and not in the
// cutter. After a cut or an uncut the areas are read back directly, by their neighbours, costs,
// flags and obstacle lists.
class AreaCutterTest : public test::PlannerMeshFixture {
 protected:
  // Returns the areas of the tile in the last slot of layer 0, so the source must put its tile on
  // that layer. A test may load several times and gets the newest tile's areas each time.
  std::vector<bfx::Area*> Load(const std::string& source) {
    EXPECT_TRUE(Add(ImageOf(packer::WriteNavMesh(Source(source), WordOrder::kLittle), WordOrder::kLittle)).IsValid());
    return AreasOf(*Layer(0)->GetTile(Layer(0)->GetHighWater() - 1));
  }

  // Every loop closes, every half-edge and its twin point at each other and meet at the
  // same corners, and a face names each loop half-edge.
  static void ExpectSoundMesh(const bfx::AreaCutter& cutter) {
    // The half-edge list holds loop half-edges and border twins alike, and the two kinds keep
    // different rules. A failed ASSERT leaves only this helper; the calling test goes on.
    for (const bfx::CutterHalfEdge* h = cutter.HalfEdges(); h != nullptr; h = h->nextInList) {
      ASSERT_NE(h->twin, nullptr);
      EXPECT_EQ(h->twin->twin, h);
      ASSERT_NE(h->origin, nullptr);
      if (h->IsBorderTwin()) {
        EXPECT_EQ(h->face, nullptr);
        // A border twin has its own origin but no face, so its start is compared with the corner
        // that follows its partner in the partner's loop.
        EXPECT_EQ(h->origin, h->twin->next->origin);
        continue;
      }
      ASSERT_NE(h->face, nullptr);
      EXPECT_EQ(h->next->previous, h);
      EXPECT_EQ(h->next->face, h->face);
      EXPECT_EQ(h->twin->origin, h->next->origin) << "a twin starts where its partner ends";
      // The comparison is exact: a corner shared by several areas still has to equal each source
      // edge's own vertex.
      EXPECT_EQ(h->origin->position, h->sourceEdge->vertex);
    }
  }
  static int32_t BorderTwins(const bfx::AreaCutter& cutter) {
    int32_t count = 0;
    // The bool adds 0 or 1.
    for (const bfx::CutterHalfEdge* h = cutter.HalfEdges(); h != nullptr; h = h->nextInList) count += h->IsBorderTwin();
    return count;
  }
};

TEST_F(AreaCutterTest, GridsGiveOneLoopPerAreaTwinnedInsideAndBorderedOutside) {
  struct Case {
    int32_t columns, rows;
  };
  // For 2 x 1 cells: 2 faces, 8 loop half-edges, an outline of 6, so 14 half-edges in all, and 3 *
  // 2 = 6 vertices. The edge between the two cells is a pair of loop half-edges and adds no border
  // twin.
  for (const Case c : {Case{1, 1}, Case{2, 1}, Case{3, 3}, Case{4, 2}}) {
    SCOPED_TRACE(testing::Message() << c.columns << " x " << c.rows);
    const std::string grid = "tile layer 0\ngrid 0 0 0 " + std::to_string(c.columns) + " " + std::to_string(c.rows) + " 100\n";
    std::vector<bfx::Area*> areas = Load(grid);
    bfx::AreaCutter cutter;
    ASSERT_EQ(cutter.AddAreas(areas.data(), static_cast<int32_t>(areas.size())), bfx::kCutDone);
    const int32_t cells = c.columns * c.rows;
    const int32_t outline = 2 * (c.columns + c.rows);
    EXPECT_EQ(cutter.GetFaceCount(), cells);
    EXPECT_EQ(cutter.SourceHalfEdges().Count(), 4 * cells);
    EXPECT_EQ(BorderTwins(cutter), outline);
    EXPECT_EQ(cutter.GetHalfEdgeCount(), 4 * cells + outline);
    EXPECT_EQ(cutter.GetVertexCount(), (c.columns + 1) * (c.rows + 1)) << "one vertex per corner";
    ExpectSoundMesh(cutter);
    std::set<bfx::Area*> sources;
    for (const bfx::CutterFace* f = cutter.Faces(); f != nullptr; f = f->next) {
      EXPECT_EQ(bfx::LoopLength(*f, 200), 4);
      EXPECT_EQ(f->sourceCentre, f->sourceArea->centre);
      sources.insert(f->sourceArea);
    }
    // With the face count already equal to the number of cells, as many different sources as areas
    // means that no area has two loops and none was left out.
    EXPECT_EQ(sources.size(), areas.size());
    cutter.Reset();
    EXPECT_EQ(cutter.GetHalfEdgeCount(), 0);
    EXPECT_EQ(cutter.Faces(), nullptr);
  }
}

TEST_F(AreaCutterTest, OnlyTheListedAreasJoinAndAnAreaListedTwiceGetsOneLoop) {
  std::vector<bfx::Area*> areas = Load("tile layer 0\ngrid 0 0 0 3 1 100\n");
  // The west and east cells share no edge; the middle one stays out of the mesh.
  std::vector<bfx::Area*> listed = {areas[0], areas[2], areas[0]};
  bfx::AreaCutter cutter;
  ASSERT_EQ(cutter.AddAreas(listed.data(), 3), bfx::kCutDone);
  EXPECT_EQ(cutter.GetFaceCount(), 2);
  // Two separate squares have four outer edges and four corners each; a loop for the repeated area
  // would raise the face count to 3.
  EXPECT_EQ(BorderTwins(cutter), 8);
  EXPECT_EQ(cutter.GetVertexCount(), 8);
  ExpectSoundMesh(cutter);
  // A border twin across a shared source edge keeps the area across it.
  for (const bfx::CutterHalfEdge* h = cutter.HalfEdges(); h != nullptr; h = h->nextInList) {
    // Only the edges towards the middle cell can have a neighbour here, since the row has nothing
    // else beside the listed cells.
    if (h->IsBorderTwin() && h->neighbour != nullptr) {
      EXPECT_EQ(h->neighbour, areas[1]);
      EXPECT_GE(h->neighbourEdge, 0);
    }
  }
}

TEST_F(AreaCutterTest, AnOperationPastTheHalfEdgeLimitFailsBeforeTheMeshChanges) {
  // 16,384 cells of four edges are 65,536 half-edges, one more than the edges' index slot holds.
  std::vector<bfx::Area*> areas = Load("tile layer 0\ngrid 0 0 0 128 128 10\n");
  std::vector<uint32_t> flags;
  // The first edge's flags of each area are kept, so that a failed AddAreas can be shown to have
  // left the source edges alone as well as its own mesh.
  for (bfx::Area* area : areas) flags.push_back(area->Edges()[0].flags);
  bfx::AreaCutter cutter;
  EXPECT_EQ(cutter.AddAreas(areas.data(), static_cast<int32_t>(areas.size())), bfx::kCutFailed);
  EXPECT_EQ(cutter.GetHalfEdgeCount(), 0);
  EXPECT_EQ(cutter.GetFaceCount(), 0);
  for (size_t i = 0; i < areas.size(); ++i) ASSERT_EQ(areas[i]->Edges()[0].flags, flags[i]);

  // One cell fewer fits; a second operation on the same mesh that would pass the limit fails alone.
  ASSERT_EQ(cutter.AddAreas(areas.data(), static_cast<int32_t>(areas.size()) - 1), bfx::kCutDone);
  // 16,383 * 4 = 65,532. The border twins come on top and take the whole mesh past 65,536
  // half-edges, yet the operation succeeds, so the limit applies to the source half-edges and not
  // to the total.
  EXPECT_EQ(cutter.SourceHalfEdges().Count(), 65532);
  ExpectSoundMesh(cutter);
  const int32_t halfEdges = cutter.GetHalfEdgeCount();
  // Four more would make 65,536. The half-edge count taken before must still stand, so a failure
  // does not cost the mesh what earlier operations built.
  EXPECT_EQ(cutter.AddAreas(&areas.back(), 1), bfx::kCutFailed);
  EXPECT_EQ(cutter.GetHalfEdgeCount(), halfEdges);
}

class AreaCutTest : public AreaCutterTest {
 protected:
  // The boxes were made on the fixture's planner, so they are deleted before the base class tears
  // the fixture down.
  void TearDown() override {
    for (bfx::BoxObstacle* box : boxes_) delete box;
    AreaCutterTest::TearDown();
  }
  // An upright box of the given half extents and penalty over the point.
  bfx::BoxObstacle* Box(int32_t number, float x, float y, float half, float penalty, uint32_t mask) {
    bfx::ObstacleDat params;
    params.m_layers = 1;
    params.m_penaltyMult = penalty;
    params.m_mask = mask;
    // The fixture owns the box through this list; callers only borrow the pointer and must not
    // delete it. The box is centred on z = 0, so it reaches as far below the ground plane of the
    // grids as above it.
    boxes_.push_back(new (bfx::kCategoryObstacles) bfx::BoxObstacle(
        &DefaultPlanner(), number, number, bfx::MatrixFromQuatPosition(bfx::kIdentityQuaternion, {x, y, 0.0f}),
        {{-half, -half, -half}, {half, half, half}}, params));
    return boxes_.back();
  }
  // One operation over the listed areas, as the obstacle driver runs it.
  int32_t Cut(std::vector<bfx::Area*>& areas, bfx::BoxObstacle* box) {
    // The order matters: the mesh is built, the shape cut, the obstacle lists updated, and only
    // then are the areas rebuilt from the result. A refused or failed cut returns before the last
    // two steps, so nothing is rebuilt from a half-made cut.
    bfx::AreaCutter cutter;
    EXPECT_EQ(cutter.AddAreas(areas.data(), static_cast<int32_t>(areas.size())), bfx::kCutDone);
    const int32_t result = cutter.CutObstacle(bfx::MakeObstacleCutShape(*box, kMargin));
    if (result != bfx::kCutDone) return result;
    cutter.UpdateObstacleLists(box, true);
    cutter.RebuildAreas(areas.data(), static_cast<int32_t>(areas.size()));
    return result;
  }
  // Mirrors Cut, with the obstacle itself in place of a cut shape and false to take it off the
  // lists. The margin must be the one it was cut with. The list still names the whole areas, not
  // their pieces.
  int32_t Uncut(std::vector<bfx::Area*>& areas, bfx::BoxObstacle* box) {
    bfx::AreaCutter cutter;
    EXPECT_EQ(cutter.AddAreas(areas.data(), static_cast<int32_t>(areas.size())), bfx::kCutDone);
    const int32_t result = cutter.UncutObstacle(*box, kMargin);
    if (result != bfx::kCutDone) return result;
    cutter.UpdateObstacleLists(box, false);
    cutter.RebuildAreas(areas.data(), static_cast<int32_t>(areas.size()));
    return result;
  }
  // Gives the records that stand for the ground now: an area's pieces where it is cut, the area
  // itself where it has none or an empty block of them.
  static std::vector<bfx::Area*> Records(const std::vector<bfx::Area*>& areas) {
    std::vector<bfx::Area*> records;
    for (bfx::Area* area : areas) {
      if (area->pieces == nullptr || area->pieces->count == 0) {
        records.push_back(area);
        continue;
      }
      bfx::AreaPiece* piece = bfx::FirstPiece(area->pieces);
      for (uint32_t i = 0; i < area->pieces->count; ++i, piece = bfx::NextPiece(piece)) records.push_back(&piece->area);
    }
    return records;
  }
  // Every edge that faces a record is faced back by it along the same two corners, and
  // shared edges have a cost; no edge faces a record that has gone.
  static void ExpectJoinedBothWays(const std::vector<bfx::Area*>& areas) {
    const std::vector<bfx::Area*> records = Records(areas);
    int32_t shared = 0;
    for (bfx::Area* record : records) {
      const uint32_t n = record->EdgeCount();
      for (uint32_t e = 0; e < n; ++e) {
        bfx::Area* other = record->Edges()[e].neighbour;
        if (other == nullptr) continue;
        ASSERT_NE(std::find(records.begin(), records.end(), other), records.end()) << "faces a record in use";
        ++shared;
        EXPECT_GT(record->Edges()[e].cost, 0u);
        bool back = false;
        for (uint32_t j = 0; j < other->EdgeCount(); ++j) {
          // Neighbours run along a shared edge in opposite directions: if the record's edge goes
          // from (100, 0) to (100, 100), the other's must go from (100, 100) to (100, 0). The
          // corners are compared exactly, so a rounding difference between the two sides fails.
          back |= other->Edges()[j].neighbour.Get() == record && other->Edges()[j].vertex == record->Edges()[(e + 1) % n].vertex &&
                  other->Edges()[(j + 1) % other->EdgeCount()].vertex == record->Edges()[e].vertex;
        }
        EXPECT_TRUE(back);
      }
    }
    // Without this, records with no neighbours at all would pass the loop unchecked.
    EXPECT_GT(shared, 0);
  }
  // Unlike Records, this gives an empty list for a whole area, so tests can tell a cut area from
  // an uncut one.
  static std::vector<bfx::AreaPiece*> PiecesOf(bfx::Area* area) {
    std::vector<bfx::AreaPiece*> pieces;
    if (area->pieces == nullptr) return pieces;
    bfx::AreaPiece* piece = bfx::FirstPiece(area->pieces);
    for (uint32_t i = 0; i < area->pieces->count; ++i, piece = bfx::NextPiece(piece)) pieces.push_back(piece);
    return pieces;
  }

  // Cut and Uncut share it. It widens a box on each side: half extent 10 around 150 covers 138 to
  // 162.
  static constexpr float kMargin = 2.0f;
  std::vector<bfx::BoxObstacle*> boxes_;
};

TEST_F(AreaCutTest, AnObstacleInsideOneAreaLeavesPiecesAroundACoveredPieceJoinedToTheRest) {
  std::vector<bfx::Area*> areas = Load("tile layer 0\ngrid 0 0 0 3 3 100\n");
  bfx::Area* centre = areas[4];
  bfx::BoxObstacle* box = Box(7, 150, 150, 10, 15.0f, 0x4);
  ASSERT_EQ(Cut(areas, box), bfx::kCutDone);
  ExpectJoinedBothWays(areas);
  const std::vector<bfx::AreaPiece*> pieces = PiecesOf(centre);
  // The covered piece and at least four around it.
  ASSERT_GE(pieces.size(), 5u);
  int32_t covered = 0;
  for (bfx::AreaPiece* piece : pieces) {
    EXPECT_NE(piece->area.shape & bfx::kAreaIsPiece, 0u);
    EXPECT_EQ(piece->area.Layer(), 0u);
    if (piece->obstacles.Count() == 0) {
      EXPECT_EQ(piece->area.shape & bfx::kAreaRestricted, 0u);
      EXPECT_EQ(piece->area.RaisedCostFactor(), 1u);
      continue;
    }
    ++covered;
    EXPECT_EQ(piece->obstacles[0], box);
    EXPECT_NE(piece->area.shape & bfx::kAreaRestricted, 0u);
    EXPECT_EQ(piece->area.costWord & bfx::kAreaOwnerMask, 0x4u);
    EXPECT_EQ(piece->area.RaisedCostFactor(), 15u);
    EXPECT_NEAR(piece->area.centre.x, 150.0f, 1e-3f);
    // The hole's outline carries the obstacle's number.
    for (uint32_t e = 0; e < piece->area.EdgeCount(); ++e) {
      // Each edge of the covered piece must carry both the number 7, given to Box above, and the
      // on-obstacle flag; other flag bits are masked out.
      EXPECT_EQ(piece->area.Edges()[e].flags & (bfx::kEdgeObstacleMask | bfx::kEdgeOnObstacle), 7u | bfx::kEdgeOnObstacle);
    }
  }
  EXPECT_EQ(covered, 1);
  // The cells round it face its pieces now, not the area itself.
  for (bfx::Area* area : areas) {
    for (uint32_t e = 0; e < area->EdgeCount(); ++e) EXPECT_NE(area->Edges()[e].neighbour.Get(), centre);
  }
}

TEST_F(AreaCutTest, OverlappingObstaclesShareTheOverlapAndRemovalRestoresEachStepBackToWhole) {
  std::vector<bfx::Area*> areas = Load("tile layer 0\ngrid 0 0 0 3 3 100\n");
  // The first box straddles the centre cell's east edge; the second overlaps it.
  bfx::BoxObstacle* first = Box(1, 195, 150, 15, 3.0f, 0x2);
  // With the margin it covers x from 208 to 242, so it stays clear of the centre cell. The
  // overlap, x 208 to 212 and y 143 to 167, lies wholly in areas[5].
  bfx::BoxObstacle* second = Box(2, 225, 160, 15, 20.0f, 0x1);
  ASSERT_EQ(Cut(areas, first), bfx::kCutDone);
  ExpectJoinedBothWays(areas);
  EXPECT_FALSE(PiecesOf(areas[4]).empty());
  EXPECT_FALSE(PiecesOf(areas[5]).empty());
  for (bfx::AreaPiece* piece : PiecesOf(areas[4])) {
    if (piece->obstacles.Count() == 0) continue;
    EXPECT_EQ(piece->area.RaisedCostFactor(), 3u) << "a penalty of 3 raises the cost only";
    EXPECT_EQ(piece->area.shape & bfx::kAreaRestricted, 0u);
  }
  ASSERT_EQ(Cut(areas, second), bfx::kCutDone);
  ExpectJoinedBothWays(areas);
  bool overlap = false;
  for (bfx::AreaPiece* piece : PiecesOf(areas[5])) {
    if (piece->obstacles.Count() != 2) continue;
    overlap = true;
    // The owner bits of both masks are joined: 0x2 | 0x1 = 0x3.
    EXPECT_EQ(piece->area.costWord & bfx::kAreaOwnerMask, 0x3u);
    EXPECT_EQ(piece->area.RaisedCostFactor(), 15u) << "20 is held to 15";
    EXPECT_NE(piece->area.shape & bfx::kAreaRestricted, 0u);
  }
  EXPECT_TRUE(overlap);

  ASSERT_EQ(Uncut(areas, first), bfx::kCutDone);
  ExpectJoinedBothWays(areas);
  for (bfx::AreaPiece* piece : PiecesOf(areas[5])) {
    for (void* obstacle : piece->obstacles) EXPECT_EQ(obstacle, second);
  }
  // Only the first box reached this cell, so its removal leaves no obstacle there, while the east
  // cell stays cut by the second.
  EXPECT_EQ(areas[4]->pieces.Get(), nullptr) << "the centre cell folds back whole";

  ASSERT_EQ(Uncut(areas, second), bfx::kCutDone);
  ExpectJoinedBothWays(areas);
  for (bfx::Area* area : areas) EXPECT_EQ(area->pieces.Get(), nullptr);
  EXPECT_EQ(Records(areas).size(), areas.size());
}

TEST_F(AreaCutTest, PiecesOfARestrictedAreaStayRestrictedUnderALightObstacle) {
  std::vector<bfx::Area*> areas = Load("tile layer 0\ngrid 0 0 0 1 1 100 restricted owner 0x8 raised 4\n");
  // On its own this penalty would give a factor of 3 and no restriction, both weaker than the
  // area's, so the covered piece shows whether the area's own values survive.
  ASSERT_EQ(Cut(areas, Box(4, 50, 50, 10, 3.0f, 0x1)), bfx::kCutDone);
  const std::vector<bfx::AreaPiece*> pieces = PiecesOf(areas[0]);
  ASSERT_GE(pieces.size(), 2u);
  for (bfx::AreaPiece* piece : pieces) {
    EXPECT_NE(piece->area.shape & bfx::kAreaRestricted, 0u);
    // Only the area's own bit is tested, because the covered piece may carry the box's 0x1 too.
    EXPECT_EQ(piece->area.costWord & 0x8u, 0x8u);
    EXPECT_GE(piece->area.RaisedCostFactor(), 4u);
  }
}

TEST_F(AreaCutTest, ACutWithATooShortEdgeIsRefusedAndLeavesTheAreasAsTheyWere) {
  std::vector<bfx::Area*> areas = Load("tile layer 0\ngrid 0 0 0 3 3 100\n");
  // Grown by the margin the box reaches 0.00005 past the centre cell's edges into the cells round it.
  bfx::BoxObstacle* box = Box(3, 150, 150, 50.0f - kMargin + 0.00005f, 15.0f, 0x1);
  const uint32_t before = areas[0]->Edges()[1].neighbour.Word();
  // Refused is a result apart from the failure at the half-edge limit; AddAreas itself still
  // succeeds here.
  EXPECT_EQ(Cut(areas, box), bfx::kCutRefused);
  for (bfx::Area* area : areas) EXPECT_EQ(area->pieces.Get(), nullptr);
  EXPECT_EQ(areas[0]->Edges()[1].neighbour.Word(), before);
}

}  // namespace
