// The cross-graph of a layer with the switch on: one, two or three nodes per shared edge by
// its length against the clearance, a one-area path without a search, routes between node
// points over edges and links, a link whose kinds the filter refuses sending the query to
// the area search, a restricted start seeded again with no block mask, and cuts followed
// incrementally until they waste more than a fifth of the blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bfx/planner/crossgraph/XGraphImpl.h"
#include "bfx/planner/layers/PlannerLayer.h"
#include "bfx/planner/links/LinkCreation.h"
#include "bfx/planner/links/PlannerLinks.h"
#include "bfx/planner/obstacles/ObstacleCalls.h"
#include "bfx/planner/paths/PolylineOptions.h"
#include "bfx/planner/planner/PlannerInstance.h"
#include "bfx/planner/planner/PolylineQueries.h"
#include "bfx/planner/search/AreaFilter.h"
#include "bfx/planner/search/AreaPathSearch.h"
#include "bfx/runtime/resources/Resources.h"
#include "bfx/runtime/system/Space.h"
#include "bfx/runtime/system/SystemContext.h"
#include "tests/bfx/planner/AreaRouteFixture.h"

namespace {

using bfx::Vec3;

class CrossGraphTest : public test::AreaRouteFixture {
 protected:
  void SetUp() override {
    AreaRouteFixture::SetUp();
    bfx::GetPlannerInstance()->crossGraphSwitch = 1;
  }
  static bfx::XGraphImpl& Graph() { return static_cast<bfx::XGraphImpl&>(Layer(0)->GetCrossGraph()); }
  static bfx::AreaFilter AnyRequest() {
    bfx::AreaFilter filter;
    filter.blockMask = 0xFFFF;
    filter.allowedFlags = 0xFFFFFFFFu;
    filter.linkKinds = 0xFFFFFFFFu;
    return filter;
  }
  /// The path's areas, kept for the fixture to delete.
  Areas AreasOfPath(bfx::Path* path) {
    Areas areas;
    if (path == nullptr) return areas;
    for (int32_t i = 0; i < path->GetCount(); ++i) areas.push_back(path->GetArea(i));
    delete path;
    return areas;
  }
  static bfx::ObstacleDat Blocking(uint32_t mask = 1) {
    bfx::ObstacleDat params;
    params.m_layers = 1;
    params.m_penaltyMult = 15.0f;
    params.m_mask = mask;
    return params;
  }
};

TEST_F(CrossGraphTest, AnEdgeGetsOneTwoOrThreeNodesByItsLengthAgainstTheClearance) {
  struct Case {
    const char* what;
    float cell;  // two cells of this size share an edge of this length; the clearance is 2
    std::vector<float> at;  // where the nodes lie along the shared edge, as shares of it
  };
  const Case cases[] = {
      {"below 10 clearances", 15.0f, {0.5f}},
      {"below 100 clearances", 150.0f, {0.05f, 0.95f}},
      {"longer", 250.0f, {0.05f, 0.5f, 0.95f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string source = "tile layer 0 clearance 2\ngrid 0 0 0 2 1 " + std::to_string(c.cell) + "\n";
    const bfx::ResourceHandle tile =
        Add(ImageOf(packer::WriteNavMesh(Source(source), packer::WordOrder::kLittle), packer::WordOrder::kLittle));
    ASSERT_TRUE(tile.IsValid());
    Graph().MarkOutOfDate();
    Graph().Rebuild();
    EXPECT_FALSE(Graph().IsOutOfDate());
    ASSERT_EQ(Graph().GetNodeCount(), static_cast<int32_t>(c.at.size()));
    std::vector<float> shares;
    for (int32_t i = 0; i < Graph().GetNodeCount(); ++i) {
      const Vec3 p = bfx::XGraphImpl::NodePoint(*Graph().GetNode(i));
      EXPECT_FLOAT_EQ(p.x, c.cell) << "on the shared edge";
      shares.push_back(p.y / c.cell);
    }
    std::sort(shares.begin(), shares.end());
    for (size_t i = 0; i < shares.size(); ++i) EXPECT_NEAR(shares[i], c.at[i], 1e-5f);
    // Each node reaches every node of the areas' other shared edges: there are none.
    EXPECT_EQ(Graph().GetNode(0)->ArcCount(), 0u);
    bfx::ResourceHandle gone = tile;
    bfx::RemoveResource(&gone);
  }
}

TEST_F(CrossGraphTest, TheSameStartAndGoalAreaGiveOneAreaWithoutASearch) {
  const Areas areas = Load("tile layer 0 clearance 2\ngrid 0 0 0 3 1 100\n");
  bfx::Path* path = Graph().FindPath({10, 50, 0}, areas[0], {90, 50, 0}, areas[0], AnyRequest());
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(AreasOfPath(path), Areas{areas[0]});
  EXPECT_TRUE(Graph().IsOutOfDate()) << "nothing was built";
}

TEST_F(CrossGraphTest, ARouteCrossesTheAreasBetweenNodePointsAndOnlyItsWay) {
  // A corridor turning left: along y 0..100 to x 300, then up x 200..300 to y 300.
  const Areas areas = Load("tile layer 0 clearance 2\ngrid 0 0 0 3 3 100 holes 0,1 1,1 0,2 1,2\n");
  ASSERT_EQ(areas.size(), 5u);
  bfx::Path* path = Graph().FindPath({50, 50, 0}, areas[0], {250, 250, 0}, areas[4], AnyRequest());
  ASSERT_NE(path, nullptr);
  EXPECT_FALSE(Graph().IsOutOfDate()) << "built by the search";
  const Areas route = AreasOfPath(path);
  ASSERT_EQ(route.size(), 5u);
  EXPECT_EQ(route.front(), areas[0]);
  EXPECT_EQ(route.back(), areas[4]);
  for (size_t i = 1; i < route.size(); ++i) {
    bool neighbours = false;
    for (uint32_t e = 0; e < route[i - 1]->EdgeCount(); ++e) neighbours |= route[i - 1]->Edges()[e].neighbour == route[i];
    EXPECT_TRUE(neighbours) << i;
  }
  // The planner query asks the graph first and gets the same route.
  bfx::Path* planned = bfx::PlanAreaPath(*Layer(0), {50, 50, 0}, areas[0], {250, 250, 0}, areas[4], AnyRequest(),
                                         bfx::PolylineOptions{});
  EXPECT_EQ(AreasOfPath(planned), route);
}

TEST_F(CrossGraphTest, ALinkIsTakenOnlyWhenItsKindsMeetTheFilterElseTheAreaSearchAnswers) {
  constexpr uint32_t kGapKind = 2;
  // Two rows with a gap between them; a link joins them.
  const Areas areas = Load("tile layer 0 clearance 2\ngrid 0 0 0 2 1 100\ngrid 300 0 0 2 1 100\n");
  bfx::LinkDat params;
  params.m_mask = kGapKind;
  ASSERT_NE(bfx::CreateLinkImmediate(bfx::ResourceHandle::To(bfx::GetDefaultSpace()), {195, 50, 0}, {305, 50, 0},
                                     params),
            nullptr);
  bfx::Area* west = areas[0];
  bfx::Area* east = areas[3];
  bfx::AreaFilter filter = AnyRequest();
  const Areas over = AreasOfPath(Graph().FindPath({50, 50, 0}, west, {450, 50, 0}, east, filter));
  ASSERT_EQ(over.size(), 4u) << "over the link";
  EXPECT_EQ(over.front(), west);
  EXPECT_EQ(over.back(), east);
  EXPECT_GT(Graph().GetLinkRecordCount(), 0);

  filter.linkKinds = ~kGapKind;
  EXPECT_EQ(Graph().FindPath({50, 50, 0}, west, {450, 50, 0}, east, filter), nullptr) << "the link is refused";
  const Areas fallback =
      AreasOfPath(bfx::PlanAreaPath(*Layer(0), {50, 50, 0}, west, {450, 50, 0}, east, filter, bfx::PolylineOptions{}));
  EXPECT_EQ(fallback, AreasOfPath(bfx::FindAreaPath({50, 50, 0}, west, {450, 50, 0}, east, filter, false)))
      << "the query's answer is the area search's";
}

TEST_F(CrossGraphTest, LinksMadeAndSwitchedWhileTheGraphIsInDateAreFollowedIncrementally) {
  const Areas areas = Load("tile layer 0 clearance 2\ngrid 0 0 0 2 1 100\ngrid 300 0 0 2 1 100\n");
  bfx::Area* west = areas[0];
  bfx::Area* east = areas[3];
  EXPECT_TRUE(AreasOfPath(Graph().FindPath({50, 50, 0}, west, {450, 50, 0}, east, AnyRequest())).empty())
      << "no way over the gap yet";
  ASSERT_FALSE(Graph().IsOutOfDate());
  bfx::LinkBase* link = bfx::CreateLinkImmediate(bfx::ResourceHandle::To(bfx::GetDefaultSpace()), {195, 50, 0},
                                                 {305, 50, 0}, bfx::LinkDat());
  ASSERT_NE(link, nullptr);
  EXPECT_FALSE(Graph().IsOutOfDate()) << "added in place";
  EXPECT_EQ(Graph().GetLinkRecordCount(), 2) << "both ends of a two-way link";
  EXPECT_EQ(AreasOfPath(Graph().FindPath({50, 50, 0}, west, {450, 50, 0}, east, AnyRequest())).size(), 4u);
  const bfx::ResourceHandle handle = bfx::ResourceHandle::To(link);
  bfx::SetLinkEnabled(handle, 0);
  EXPECT_EQ(Graph().GetLinkRecordCount(), 0) << "a switched-off link leaves the graph";
  EXPECT_TRUE(AreasOfPath(Graph().FindPath({50, 50, 0}, west, {450, 50, 0}, east, AnyRequest())).empty());
  bfx::SetLinkEnabled(handle, 1);
  EXPECT_EQ(Graph().GetLinkRecordCount(), 2);
  EXPECT_FALSE(Graph().IsOutOfDate());
}

TEST_F(CrossGraphTest, ARestrictedStartIsSeededAgainWithoutABlockMask) {
  const Areas areas = Load("tile layer 0 clearance 2\ngrid 0 0 0 3 1 100\n");
  bfx::ResourceHandle box;
  // Covers the whole first area: every node on its edge is restricted for the request.
  bfx::CreateObstacle(&box, {50, 50, 0}, bfx::kIdentityQuaternion, {120, 120, 20}, Blocking());
  ASSERT_TRUE(box.IsValid());
  bfx::Area* start = DefaultPlanner().FindClosestArea({50, 50, 0}, 0, bfx::AreaFilter{});
  ASSERT_NE(start, nullptr);
  ASSERT_NE(start->shape & bfx::kAreaRestricted, 0u);
  bfx::AreaFilter filter = AnyRequest();
  filter.blockMask = 1;
  bfx::Path* path = Graph().FindPath({50, 50, 0}, start, {250, 50, 0}, areas[2], filter);
  ASSERT_NE(path, nullptr) << "the start lets the request out";
  const Areas route = AreasOfPath(path);
  EXPECT_EQ(route.front(), start);
  EXPECT_EQ(route.back(), areas[2]);
  bfx::DestroyObstacleNow(box);
}

TEST_F(CrossGraphTest, CutsAreFollowedInDateUntilTheyWasteMoreThanAFifthOfTheBlocks) {
  const Areas areas = Load("tile layer 0 clearance 2\ngrid 0 0 0 8 8 100\n");
  ASSERT_FALSE(AreasOfPath(Graph().FindPath({50, 50, 0}, areas[0], {750, 750, 0}, areas.back(), AnyRequest())).empty());
  ASSERT_FALSE(Graph().IsOutOfDate());
  ASSERT_GT(Graph().GetBlockCount(), 0);
  // Small cuts one after another: each replaces an area's nodes, wasting the old ones.
  std::vector<bfx::ResourceHandle> boxes;
  bool wentOutOfDate = false;
  for (int i = 0; i < 64 && !wentOutOfDate; ++i) {
    const float before = static_cast<float>(Graph().GetWastedBytes());
    const float room = static_cast<float>(Graph().GetBlockCount()) * static_cast<float>(bfx::XGraphImpl::kBlockBytes);
    bfx::ResourceHandle box;
    const Vec3 at{50.0f + 100.0f * static_cast<float>(i % 8), 50.0f + 100.0f * static_cast<float>(i / 8), 0.0f};
    bfx::CreateObstacle(&box, at, bfx::kIdentityQuaternion, {10, 10, 20}, Blocking());
    ASSERT_TRUE(box.IsValid());
    boxes.push_back(box);
    wentOutOfDate = Graph().IsOutOfDate();
    if (!wentOutOfDate) {
      EXPECT_LE(before / room * 100.0f, bfx::XGraphImpl::kMostWastePercent) << "in date while the waste allows";
      EXPECT_GT(Graph().GetWastedBytes(), before) << i;
    } else {
      EXPECT_GT(before / room * 100.0f, bfx::XGraphImpl::kMostWastePercent) << "out of date only past a fifth";
    }
    // Routes keep going round the cuts, in date or rebuilt.
    bfx::Area* start = DefaultPlanner().FindClosestArea({5, 5, 0}, 0, bfx::AreaFilter{});
    bfx::Area* goal = DefaultPlanner().FindClosestArea({795, 795, 0}, 0, bfx::AreaFilter{});
    EXPECT_FALSE(AreasOfPath(Graph().FindPath({5, 5, 0}, start, {795, 795, 0}, goal, AnyRequest())).empty()) << i;
  }
  EXPECT_TRUE(wentOutOfDate);
  for (bfx::ResourceHandle& box : boxes) bfx::DestroyObstacleNow(box);
}

}  // namespace
