// Box obstacles through the public calls: the parameters that make none, layers without
// tiles, the cut that blocks the requests its mask matches and its removal, the nudged
// retry of a refused placement, and creations and removals deferred while multicore.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "bfx/planner/crossgraph/XGraph.h"
#include "bfx/planner/layers/IslandTable.h"
#include "bfx/planner/layers/PlannerLayer.h"
#include "bfx/planner/mesh/AreaPieces.h"
#include "bfx/planner/obstacles/BoxObstacle.h"
#include "bfx/planner/obstacles/ObstacleCalls.h"
#include "bfx/planner/paths/PolylineOptions.h"
#include "bfx/planner/paths/PolylinePath.h"
#include "bfx/planner/planner/PlannerInstance.h"
#include "bfx/planner/planner/PolylineQueries.h"
#include "bfx/planner/planner/Connectivity.h"
#include "bfx/planner/search/AreaFilter.h"
#include "bfx/runtime/handles/AreaHandle.h"
#include "bfx/runtime/handles/HandleBlock.h"
#include "bfx/runtime/system/SystemContext.h"
#include "bfx/runtime/system/World.h"
#include "tests/bfx/planner/PlannerMeshFixture.h"

namespace {

using packer::WordOrder;

// Obstacles are placed on small generated meshes and their effect is read from the area records:
// whether an area has pieces, which records its edges name, whether two areas still connect.
// Outside multicore, creation and removal are finished when the call returns, so the checks can
// follow at once.
class ObstacleInsertionTest : public test::PlannerMeshFixture {
 protected:
  // Returns the areas of the newest tile, taken as the last slot below layer 0's high-water mark,
  // so the source has to describe layer 0.
  std::vector<bfx::Area*> Load(const std::string& source) {
    EXPECT_TRUE(Add(ImageOf(packer::WriteNavMesh(Source(source), WordOrder::kLittle), WordOrder::kLittle)).IsValid());
    return AreasOf(*Layer(0)->GetTile(Layer(0)->GetHighWater() - 1));
  }
  static bfx::ObstacleDat Params(float penalty, uint32_t mask, uint32_t layers = 1) {
    bfx::ObstacleDat params;
    params.m_layers = layers;
    params.m_penaltyMult = penalty;
    params.m_mask = mask;
    return params;
  }
  // The size is the full length of each side: 20 around x = 150 covers 140 to 160.
  static bfx::ResourceHandle Create(const bfx::Vec3& position, const bfx::Vec3& size, const bfx::ObstacleDat& params) {
    bfx::ResourceHandle handle;
    bfx::CreateObstacle(&handle, position, bfx::kIdentityQuaternion, size, params);
    return handle;
  }
  bool Connected(bfx::Area* a, bfx::Area* b, int32_t blockMask) {
    bfx::AreaFilter filter;
    filter.blockMask = blockMask;
    return bfx::AreasConnected(bfx::AreaHandle::To(a, &DefaultPlanner()), bfx::AreaHandle::To(b, &DefaultPlanner()),
                               filter);
  }
  // A whole area may have no pieces block, so the pointer is tested before the count; a block that
  // counts 0 also means a whole area.
  static bool IsCut(const bfx::Area* area) { return area->pieces != nullptr && area->pieces->count > 0; }

  // Three 100-unit cells along x, from 0 to 300. The middle one, 100 to 200, is the sole way
  // between the other two.
  static constexpr const char* kRow = "tile layer 0 clearance 2\ngrid 0 0 0 3 1 100\n";
};

TEST_F(ObstacleInsertionTest, ParametersThatCutNothingMakeNoObstacle) {
  Load(kRow);
  const float nan = std::nanf("");
  const float inf = INFINITY;
  struct Case {
    const char* name;
    bfx::Vec3 position;
    bfx::Vec3 size;
    bfx::ObstacleDat params;
    bool made;
  };
  // The first seven are refused. The last is made although it cuts nothing: 0x6 names layers 1 and
  // 2, and the mesh has its tile in layer 0. Masks keep their low 16 bits, so 0x10000 comes to the
  // same as 0.
  const Case cases[] = {
      {"multiplier 0.5 is held to 1", {150, 50, 0}, {20, 20, 20}, Params(0.5f, 1), false},
      {"multiplier 1", {150, 50, 0}, {20, 20, 20}, Params(1.0f, 1), false},
      {"mask 0x10000 keeps no bit", {150, 50, 0}, {20, 20, 20}, Params(5.0f, 0x10000), false},
      {"mask 0", {150, 50, 0}, {20, 20, 20}, Params(5.0f, 0), false},
      {"NaN position", {nan, 50, 0}, {20, 20, 20}, Params(5.0f, 1), false},
      {"infinite size", {150, 50, 0}, {inf, 20, 20}, Params(5.0f, 1), false},
      {"NaN multiplier", {150, 50, 0}, {20, 20, 20}, Params(nan, 1), false},
      {"only layers without tiles", {150, 50, 0}, {20, 20, 20}, Params(5.0f, 1, 0x6), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bfx::ResourceHandle handle = Create(c.position, c.size, c.params);
    EXPECT_EQ(handle.IsValid(), c.made);
    if (!c.made) continue;
    auto* obstacle = static_cast<bfx::ObstacleImpl*>(handle.Resolve());
    EXPECT_EQ(obstacle->insertedLayers, 0u);
    bfx::DestroyObstacle(handle);
    EXPECT_FALSE(handle.IsValid());
  }
  EXPECT_EQ(DefaultPlanner().GetLiveObstacleCount(), 0);
  EXPECT_EQ(bfx::GetPlannerInstance()->obstacleCounter, 8) << "every creation in a space takes a serial";
}

TEST_F(ObstacleInsertionTest, ABlockingObstacleAcrossARowCutsItForMatchingRequestsUntilItIsDestroyed) {
  std::vector<bfx::Area*> row = Load(kRow);
  // Taken before the cut, to see what becomes of a handle that already exists.
  bfx::AreaHandle middle = bfx::AreaHandle::To(row[1], &DefaultPlanner());
  const uint64_t changes = Layer(0)->GetChangeCount();
  // Multiplier 20 is held to 15, which blocks.
  bfx::ResourceHandle wall = Create({150, 50, 0}, {20, 300, 20}, Params(20.0f, 0x1));
  ASSERT_TRUE(wall.IsValid());
  auto* obstacle = static_cast<bfx::ObstacleImpl*>(wall.Resolve());
  EXPECT_EQ(obstacle->params.m_penaltyMult, 15.0f);
  EXPECT_EQ(obstacle->insertedLayers, 1u);
  EXPECT_TRUE(IsCut(row[1]));
  EXPECT_FALSE(IsCut(row[0]));
  EXPECT_FALSE(middle.IsValid()) << "handles to a cut area lose it";
  EXPECT_GT(Layer(0)->GetChangeCount(), changes);
  bfx::AreaPiece* piece = bfx::FirstPiece(row[1]->pieces);
  for (uint32_t i = 0; i < row[1]->pieces->count; ++i, piece = bfx::NextPiece(piece)) {
    EXPECT_NE(bfx::IslandOf(piece->area), bfx::IslandTable::kNoIsland);
  }
  // The wall runs from y = -100 to 200 across a cell of 0 to 100, so no way around it is left. It
  // stops requests whose block mask shares a bit with its own: 0x1 does and 0x2 does not, though
  // the area is cut for both.
  EXPECT_FALSE(Connected(row[0], row[2], 0x1));
  EXPECT_TRUE(Connected(row[0], row[2], 0x2));

  bfx::DestroyObstacle(wall);
  EXPECT_FALSE(wall.IsValid());
  EXPECT_EQ(DefaultPlanner().GetLiveObstacleCount(), 0);
  EXPECT_FALSE(IsCut(row[1])) << "with no obstacle left the area takes its own shape back";
  EXPECT_NE(bfx::IslandOf(*row[1]), bfx::IslandTable::kNoIsland);
  EXPECT_TRUE(Connected(row[0], row[2], 0x1));
}

TEST_F(ObstacleInsertionTest, APlacementTheGeometryRefusesIsRetriedAlongTheFirstNudge) {
  std::vector<bfx::Area*> row = Load("tile layer 0 clearance 0\ngrid 0 0 0 3 1 100\n");
  // The box's sides run through the middle cell's corners.
  bfx::ResourceHandle box = Create({150, 50, 0}, {100, 20, 20}, Params(3.0f, 0x1));
  ASSERT_TRUE(box.IsValid());
  const auto* obstacle = static_cast<const bfx::BoxObstacle*>(box.Resolve());
  // The step is a twentieth of the unit: 10.
  const bfx::Vec3 placed = {obstacle->GetTransform().m[3][0], obstacle->GetTransform().m[3][1],
                            obstacle->GetTransform().m[3][2]};
  // The nudge is 10 long in all: 6.324555 squared is 40 and 4.472136 squared is 20, and 40 + 40 +
  // 20 = 100. The obstacle keeps the moved position, so its transform differs from the one asked
  // for.
  EXPECT_NEAR(placed.x, 150.0f + 6.324555f, 1e-3f);
  EXPECT_NEAR(placed.y, 50.0f + 6.324555f, 1e-3f);
  EXPECT_NEAR(placed.z, 4.472136f, 1e-3f);
  EXPECT_EQ(obstacle->insertedLayers, 1u);
  bfx::DestroyObstacleNow(box);
  EXPECT_EQ(DefaultPlanner().GetLiveObstacleCount(), 0);
}

TEST_F(ObstacleInsertionTest, WhileMulticoreCreationAndRemovalWaitForTheWorkerAndAnEarlyDestroyCancels) {
  std::vector<bfx::Area*> row = Load(kRow);
  bfx::g_system->multicore->SetMulticore(true);
  // Nothing is built yet: the handle is pending, and destroying it now makes it gone without
  // waiting for the worker.
  bfx::ResourceHandle cancelled = Create({150, 50, 0}, {20, 20, 20}, Params(5.0f, 0x1));
  EXPECT_EQ(cancelled.GetState(), bfx::HandleBlock::kPending);
  bfx::DestroyObstacle(cancelled);
  EXPECT_EQ(cancelled.GetState(), bfx::HandleBlock::kGone);

  // The same box as the cancelled one, so the live count of 1 after the tasks have run shows that
  // one creation ran and not two.
  bfx::ResourceHandle box = Create({150, 50, 0}, {20, 20, 20}, Params(5.0f, 0x1));
  EXPECT_FALSE(box.IsValid());
  bfx::g_system->multicore->RunQueuedTasks();
  EXPECT_FALSE(cancelled.IsValid()) << "the cancelled creation never ran";
  ASSERT_TRUE(box.IsValid());
  EXPECT_EQ(DefaultPlanner().GetLiveObstacleCount(), 1);
  EXPECT_TRUE(IsCut(row[1]));

  bfx::DestroyObstacle(box);
  // A queued removal leaves the obstacle bound, so its handle stays valid until the tasks run.
  EXPECT_EQ(box.GetState(), bfx::HandleBlock::kBoundPending);
  EXPECT_TRUE(box.IsValid()) << "removed when the worker runs";
  bfx::g_system->multicore->RunQueuedTasks();
  EXPECT_FALSE(box.IsValid());
  EXPECT_FALSE(IsCut(row[1]));
  bfx::g_system->multicore->SetMulticore(false);
}

TEST_F(ObstacleInsertionTest, AReleasedObstacleHandleIsRemovedByThePlanner) {
  std::vector<bfx::Area*> row = Load(kRow);
  bfx::ResourceHandle box = Create({150, 50, 0}, {20, 20, 20}, Params(5.0f, 0x1));
  ASSERT_TRUE(IsCut(row[1]));
  // Outside multicore the removal is complete when RemoveLater returns, as the next two checks
  // require.
  bfx::GetObstacleRemoval().RemoveLater(box);
  EXPECT_FALSE(box.IsValid());
  EXPECT_FALSE(IsCut(row[1]));
}

TEST_F(ObstacleInsertionTest, APolylineOverAnAreaThatANewObstacleCutsReportsItselfInvalid) {
  Load(kRow);
  bfx::ResourceHandle route;
  bfx::FindPolylinePath(&route, bfx::g_system->world->defaultSpaceHandle, {20, 50, 0}, {280, 50, 0}, 0,
                        bfx::AreaFilter{}, bfx::PolylineOptions{});
  ASSERT_TRUE(bfx::PolylinePath::IsValid(route));
  // A box in a corner of the last cell, away from the line, still cuts the area it walks.
  bfx::ResourceHandle box = Create({280, 90, 0}, {10, 10, 10}, Params(3.0f, 0x1));
  ASSERT_TRUE(box.IsValid());
  // The box covers y 85 to 95 and the line runs at y = 50, so the line is not touched. The path
  // still turns invalid, because what counts is that an area it crosses was cut, not that the box
  // stands in the way.
  EXPECT_FALSE(bfx::PolylinePath::IsValid(route));
  EXPECT_GT(bfx::PolylinePath::GetLength(route), 0.0f) << "its points stay readable";
}

}  // namespace

namespace {

// Records what a cut hands the cross-graph while it is on.
class RecordingXGraph final : public bfx::XGraph {
 public:
  void MarkOutOfDate() override { ++marks; }
  // The lists are copied so that they can be read after the call. Assigning drops what an earlier
  // call left, so the members show the latest cut and not a history.
  void RemoveAreas(const bfx::AreaList& going, const bfx::AreaList& staying) override {
    removed.assign(going.begin(), going.end());
    kept.assign(staying.begin(), staying.end());
  }
  void AddAreas(const bfx::AreaList& added) override { this->added.assign(added.begin(), added.end()); }
  void AddHalfLink(bfx::HalfLink*) override {}
  void RemoveHalfLink(bfx::HalfLink*) override {}
  void SetHalfLinkKinds(bfx::HalfLink*, uint32_t) override {}
  bfx::Path* FindPath(const bfx::Vec3&, bfx::Area*, const bfx::Vec3&, bfx::Area*, const bfx::AreaFilter&) override {
    return nullptr;
  }
  void Visit() override {}
  bool IsOutOfDate() const override { return marks > 0; }

  int marks = 0;
  std::vector<bfx::Area*> removed;
  std::vector<bfx::Area*> kept;
  std::vector<bfx::Area*> added;
};

// Puts a cross-graph in a layer's place for one scope.
class ScopedCrossGraph {
 public:
  // The layer takes the new graph and hands back the one it had. Neither is owned here, so the
  // caller's graph has to outlive this object.
  ScopedCrossGraph(bfx::PlannerLayer& layer, bfx::XGraph* graph)
      : layer_(layer), previous_(layer.SwapCrossGraph(graph)) {}
  ~ScopedCrossGraph() { layer_.SwapCrossGraph(previous_); }
  ScopedCrossGraph(const ScopedCrossGraph&) = delete;
  ScopedCrossGraph& operator=(const ScopedCrossGraph&) = delete;

 private:
  bfx::PlannerLayer& layer_;
  bfx::XGraph* previous_;
};

// Every record in use of the tile: its areas, or their pieces.
std::vector<bfx::Area*> RecordsOf(const std::vector<bfx::Area*>& areas) {
  std::vector<bfx::Area*> records;
  for (bfx::Area* area : areas) {
    // While an area is cut its pieces stand in for it, so its own record is listed just when it
    // has none.
    if (area->pieces == nullptr || area->pieces->count == 0) {
      records.push_back(area);
      continue;
    }
    bfx::AreaPiece* piece = bfx::FirstPiece(area->pieces);
    for (uint32_t i = 0; i < area->pieces->count; ++i, piece = bfx::NextPiece(piece)) records.push_back(&piece->area);
  }
  return records;
}

TEST_F(ObstacleInsertionTest, CutsOverAreasThatOverlapNameOnlyRecordsInUseThatNameThemBack) {
  // The third area lies on the second: both face the first, which names only the second.
  const std::vector<bfx::Area*> areas = Load(
      "tile layer 0 clearance 2\narea 0,0,0 100,0,0 100,100,0 0,100,0\narea 100,0,0 200,0,0 200,100,0 100,100,0\n"
      "area 100,0,0 200,0,0 200,100,0 100,100,0\n");
  // Covers x 90 to 110 and so cuts all three areas, including the two that lie on each other.
  const bfx::ResourceHandle seam = Create({100, 50, 0}, {20, 20, 20}, Params(15.0f, 1));
  ASSERT_TRUE(seam.IsValid());
  // Only the first area is cut again, its pieces replaced.
  const bfx::ResourceHandle west = Create({20, 50, 0}, {10, 10, 10}, Params(15.0f, 1));
  ASSERT_TRUE(west.IsValid());
  // Step 0 sees the first area with both cuts in it, step 1 sees it after the west box has gone
  // and its pieces have been replaced again. Both times the pieces across the seam must have let
  // go of the old records.
  for (int step = 0; step < 2; ++step) {
    SCOPED_TRACE(step);
    const std::vector<bfx::Area*> records = RecordsOf(areas);
    for (bfx::Area* record : records) {
      // Whole areas are passed over, because a mesh may itself name one way: the third area faces
      // the first without being named back.
      if ((record->shape & bfx::kAreaIsPiece) == 0) continue;
      for (uint32_t e = 0; e < record->EdgeCount(); ++e) {
        bfx::Area* across = record->Edges()[e].neighbour;
        if (across == nullptr) continue;
        // Has to end the test before the loop below reads through the pointer, since a record no
        // longer in use may not be there to read.
        ASSERT_NE(std::find(records.begin(), records.end(), across), records.end()) << "a record that is gone";
        bool back = false;
        for (uint32_t k = 0; k < across->EdgeCount(); ++k) back = back || across->Edges()[k].neighbour.Get() == record;
        EXPECT_TRUE(back);
      }
    }
    bfx::DestroyObstacleNow(west);
  }
  bfx::DestroyObstacleNow(seam);
  EXPECT_FALSE(IsCut(areas[0]));
}

TEST_F(ObstacleInsertionTest, WithTheCrossGraphOnACutHandsItTheAreasGoingAndTheirPiecesAndKeepsItsEdgeWords) {
  // Set before the mesh is loaded, because with the switch on the edge words hold graph nodes
  // instead of costs.
  bfx::GetPlannerInstance()->crossGraphSwitch = 1;
  const std::vector<bfx::Area*> row = Load("tile layer 0 clearance 2\ngrid 0 0 0 3 1 100\n");
  RecordingXGraph graph;
  {
    // Put in place after the load, so that the recording starts with the cut. The inner braces
    // give the layer its old graph back while the recording one still exists.
    const ScopedCrossGraph scoped(*Layer(0), &graph);
    const bfx::ResourceHandle box = Create({150, 50, 0}, {20, 20, 20}, Params(15.0f, 1));
    ASSERT_TRUE(box.IsValid());
    ASSERT_TRUE(IsCut(row[1]));
    EXPECT_EQ(graph.marks, 0);
    EXPECT_EQ(graph.removed, std::vector<bfx::Area*>{row[1]});
    std::vector<bfx::Area*> kept = graph.kept;
    // Both lists are sorted because the order of the staying areas does not matter here. The added
    // pieces are compared unsorted, so they must arrive in the order they are stored.
    std::sort(kept.begin(), kept.end());
    std::vector<bfx::Area*> beside{row[0], row[2]};
    std::sort(beside.begin(), beside.end());
    EXPECT_EQ(kept, beside);
    std::vector<bfx::Area*> pieces;
    bfx::AreaPiece* piece = bfx::FirstPiece(row[1]->pieces);
    for (uint32_t i = 0; i < row[1]->pieces->count; ++i, piece = bfx::NextPiece(piece)) pieces.push_back(&piece->area);
    EXPECT_EQ(graph.added, pieces);
    // The neighbours' edge words still hold the graph's nodes (none), not costs.
    for (bfx::Area* beside : {row[0], row[2]}) {
      for (uint32_t i = 0; i < beside->EdgeCount(); ++i) EXPECT_EQ(beside->Edges()[i].cost, 0xFFFFFFu);
    }
    // Destroyed inside the scope so that the same graph records the way back: the whole middle
    // area is added in place of its pieces.
    bfx::DestroyObstacleNow(box);
    EXPECT_FALSE(IsCut(row[1]));
    EXPECT_EQ(graph.added, std::vector<bfx::Area*>{row[1]});
    EXPECT_EQ(graph.marks, 0);
  }
  bfx::GetPlannerInstance()->crossGraphSwitch = 0;
}

}  // namespace
