// The area search: routes along and around corridors, ties between equal routes, one-area
// routes, links followed only the way and by the kinds they allow, restricted areas left
// but not entered, length limits, stamps that wrap, the cost model's saturating conversion,
// and route costs against a brute-force search over random meshes.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <queue>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bfx/planner/links/HalfLinkPairs.h"
#include "bfx/planner/links/LinkFlow.h"
#include "bfx/planner/mesh/MeshLayout.h"
#include "bfx/planner/paths/Path.h"
#include "bfx/planner/planner/PlannerInstance.h"
#include "bfx/planner/search/AreaFilter.h"
#include "bfx/planner/search/AreaPathSearch.h"
#include "bfx/planner/search/AreaSearchState.h"
#include "bfx/planner/search/TraversalCost.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "tests/bfx/planner/PlannerMeshFixture.h"
#include "tests/support/RecordLink.h"

namespace {

using packer::WordOrder;
using Route = std::vector<bfx::Area*>;

// Runs area searches over small meshes and checks the routes, the step costs behind them and the
// state a search leaves in the planner instance and in the areas. Find wraps one search and turns
// its path into a plain vector, so an empty route means that none was found. Join adds links
// between areas that share no edge, and the fixture keeps them until the test ends. The cost tests
// pin the integer results of the model by hand, and the last test compares routes over random
// meshes with an independent search on the stored edge costs.
class AreaPathSearchTest : public test::PlannerMeshFixture {
 protected:
  void TearDown() override {
    for (test::RecordLink* link : links_) {
      // Each link is detached from the layer before it is deleted, and both happen before the base
      // teardown, while the layer can still be reached.
      bfx::DetachLinkFromLayer(*link, *Layer(0), nullptr);
      delete link;
    }
    PlannerMeshFixture::TearDown();
  }
  Route Load(const std::string& source) {
    EXPECT_TRUE(Add(ImageOf(packer::WriteNavMesh(Source(source), WordOrder::kLittle), WordOrder::kLittle)).IsValid());
    return AreasOf(*Layer(0)->GetTile(Layer(0)->GetHighWater() - 1));
  }
  // By default no area is blocked and links of all kinds may be followed.
  static bfx::AreaFilter Filter(int32_t blockMask = 0, uint32_t linkKinds = 0xFFFFFFFFu) {
    bfx::AreaFilter filter;
    filter.blockMask = blockMask;
    filter.linkKinds = linkKinds;
    return filter;
  }
  // The route between the two areas' centres, or empty.
  static Route Find(bfx::Area* from, bfx::Area* to, const bfx::AreaFilter& filter = Filter(), bool stored = true) {
    bfx::Path* path = bfx::FindAreaPath(from->centre, from, to->centre, to, filter, stored);
    // A null path means no route. Otherwise the caller owns the path, so the area pointers are
    // copied out before it is deleted; the areas themselves belong to the mesh.
    if (path == nullptr) return {};
    Route route(path->GetAreas().begin(), path->GetAreas().end());
    delete path;
    return route;
  }
  void Join(bfx::Area* a, bfx::Area* b, const bfx::LinkDat& params) {
    // The link is recorded before it is attached, so TearDown finds it later. Both ends are
    // segments of no length, placed at the two areas' centres.
    links_.push_back(new (bfx::kCategoryPlanner) test::RecordLink(&DefaultPlanner(), params));
    bfx::CreateHalfLinkPair(*links_.back(), *Layer(0), a, {a->centre, a->centre}, b, {b->centre, b->centre}, nullptr);
  }

  std::vector<test::RecordLink*> links_;
};

TEST_F(AreaPathSearchTest, ACorridorIsFollowedInOrderAndAStartInTheGoalAreaIsARouteOfOne) {
  const Route a = Load("tile layer 0\ngrid 0 0 0 4 1 100\n");
  EXPECT_EQ(Find(a[0], a[3]), (Route{a[0], a[1], a[2], a[3]}));
  EXPECT_EQ(Find(a[3], a[1], Filter(), false), (Route{a[3], a[2], a[1]}));
  EXPECT_EQ(Find(a[2], a[2]), (Route{a[2]}));
  EXPECT_EQ(bfx::FindAreaPath({}, nullptr, {}, a[0], Filter(), true), nullptr);
  // The marker must be back at zero after searches that found a route and after the call refused
  // for its null start.
  EXPECT_EQ(bfx::GetPlannerInstance()->searchRunning, 0);
}

TEST_F(AreaPathSearchTest, ABentCorridorIsWalkedRoundAndEqualRoutesComeOutInTheHeapsOrder) {
  // A ring of eight cells round a hole.
  const Route ring = Load("tile layer 0\ngrid 0 0 0 3 3 100 holes 1,1\n");
  // Cells by row: 0 (0,0) 1 (1,0) 2 (2,0) 3 (0,1) 4 (2,1) 5 (0,2) 6 (1,2) 7 (2,2).
  EXPECT_EQ(Find(ring[1], ring[6]).size(), 5u);
  EXPECT_EQ(Find(ring[0], ring[4]), (Route{ring[0], ring[1], ring[2], ring[4]}));
  // Two routes of equal cost from one corner of a square to the other: the neighbour across
  // the earlier edge is pushed first and wins (edges run south, east, north, west).
  const Route square = Load("tile layer 0\ngrid 1000 0 0 2 2 100\n");
  EXPECT_EQ(Find(square[0], square[3]), (Route{square[0], square[1], square[3]}));
  // From cell 3 the south edge leads to cell 1 and comes before the west edge to cell 2, so cell 1
  // wins again. From cell 2, south to cell 0 likewise beats east to cell 3.
  EXPECT_EQ(Find(square[3], square[0]), (Route{square[3], square[1], square[0]}));
  EXPECT_EQ(Find(square[2], square[1]), (Route{square[2], square[0], square[1]}));
}

TEST_F(AreaPathSearchTest, LinksAreFollowedOnlyTheirWayAndByTheKindsTheyShare) {
  // Gaps of 400 separate the cells, so links are the sole connections between them.
  const Route a = Load("tile layer 0\ngrid 0 0 0 1 1 100\ngrid 500 0 0 1 1 100\ngrid 1000 0 0 1 1 100\n");
  bfx::LinkDat oneWay;
  oneWay.m_bidirectional = 0;
  oneWay.m_mask = 0x2;
  Join(a[0], a[1], oneWay);
  EXPECT_EQ(Find(a[0], a[1]), (Route{a[0], a[1]}));
  EXPECT_TRUE(Find(a[1], a[0]).empty()) << "against the link's way";
  // The link's mask 0x2 and the request's 0x1 have no bit in common, so the link is passed over.
  EXPECT_TRUE(Find(a[0], a[1], Filter(0, 0x1)).empty()) << "kinds not shared";
  EXPECT_TRUE(Find(a[1], a[2]).empty());
  bfx::LinkDat costly;
  costly.m_penaltyMult = 3.0f;
  Join(a[1], a[2], costly);
  EXPECT_EQ(Find(a[0], a[2]), (Route{a[0], a[1], a[2]}));
  // A link from an area to itself must not trap or lengthen the search. The way back to a[1] uses
  // the costly link, which is two-way by default.
  Join(a[2], a[2], {});
  EXPECT_EQ(Find(a[2], a[1]), (Route{a[2], a[1]}));
}

TEST_F(AreaPathSearchTest, ARestrictedStartEscapesOverRestrictedAreasButOutsideOnesNeverEnter) {
  const Route a = Load(
      "tile layer 0\ngrid 0 0 0 1 1 100\ngrid 100 0 0 2 1 100 restricted owner 0x1\ngrid 300 0 0 1 1 100\n");
  EXPECT_EQ(Find(a[0], a[3]).size(), 4u);
  EXPECT_TRUE(Find(a[0], a[3], Filter(0x1)).empty());
  // A start inside the restricted pair may cross a[2], restricted as well, to get out. From a[0]
  // the same filter refuses to enter, even when the goal itself is restricted.
  EXPECT_EQ(Find(a[1], a[3], Filter(0x1)), (Route{a[1], a[2], a[3]}));
  EXPECT_TRUE(Find(a[0], a[2], Filter(0x1)).empty());
}

TEST_F(AreaPathSearchTest, ALengthLimitShorterThanTheRouteFindsNothingAndZeroIsNoLimit) {
  const Route a = Load("tile layer 0\ngrid 0 0 0 3 1 100\n");
  struct Case {
    float limit;
    bool found;
  };
  // The centres of the first and last cell are 200 apart, so 150 is too short and 250 is enough.
  // Zero and negative values both switch the limit off.
  for (const Case c : {Case{10.0f, false}, Case{150.0f, false}, Case{250.0f, true}, Case{0.0f, true}, Case{-5.0f, true}}) {
    bfx::AreaFilter filter = Filter();
    filter.lengthLimit = c.limit;
    EXPECT_EQ(!Find(a[0], a[2], filter).empty(), c.found) << c.limit;
  }
}

TEST_F(AreaPathSearchTest, StampsThatWrapClearEveryAreaOnceAndSearchesGoOn) {
  const Route a = Load("tile layer 0\ngrid 0 0 0 3 1 100\n");
  bfx::PlannerInstance& instance = *bfx::GetPlannerInstance();
  // The next search has to step past the last stamp, so it clears the areas and starts again at 1.
  // Without the clearing, a[1] would pass for an area already reached at cost 0 from a[2], and the
  // route through it would break.
  instance.searchStamp = 0xFFFF;
  // A stale state that the first stamp after the wrap would otherwise take as its own.
  bfx::SetSearchStamp(*a[1], 1);
  a[1]->searchCost = 0;
  a[1]->searchParent = a[2];
  EXPECT_EQ(Find(a[0], a[2]), (Route{a[0], a[1], a[2]}));
  EXPECT_EQ(instance.searchStamp, 1u);
  EXPECT_EQ(Find(a[2], a[0]), (Route{a[2], a[1], a[0]}));
  EXPECT_EQ(instance.searchStamp, 2u);
}

TEST_F(AreaPathSearchTest, StepCostsFollowTheModelAndSaturateInsteadOfOverflowing) {
  const Route a = Load("tile layer 0\ngrid 0 0 0 2 1 100\ngrid 0 100 0 1 1 100 cost 3 raised 6 owner 0x4\n");
  const bfx::SearchFilter plain = bfx::MakeSearchFilter(Filter());
  EXPECT_FLOAT_EQ(plain.scale, 5.0f);
  const bfx::AreaEdge* east = &a[0]->Edges()[1];
  ASSERT_EQ(east->neighbour.Get(), a[1]);
  // Stored: trunc(100 x 5 x (1 + 1) / 2 + 1); from the centres the same.
  EXPECT_EQ(bfx::TraversalCost(east, *a[0], *a[1], plain, nullptr, true), 501u);
  EXPECT_EQ(bfx::TraversalCost(nullptr, *a[0], *a[1], plain, nullptr, false), 501u);
  // A costly area: (1 + 3) / 2 from the plain side; its raised factor for a request it matches.
  EXPECT_EQ(bfx::TraversalCost(nullptr, *a[0], *a[2], plain, nullptr, false), 1001u);
  const bfx::SearchFilter matched = bfx::MakeSearchFilter(Filter(0x4));
  // The request's mask 0x4 matches the area's owner, so the raised factor 6 applies: 100 x 5 x 6 +
  // 1. An average with the plain neighbour's 1 would have given 1751.
  EXPECT_EQ(bfx::TraversalCost(nullptr, *a[2], *a[0], matched, nullptr, false), 3001u);
  const bfx::AreaEdge* south = &a[2]->Edges()[0];
  ASSERT_EQ(south->neighbour.Get(), a[0]);
  // The stored cost was built with the plain factor 3, so a matching request rescales it by 6 / 3
  // instead of measuring from the centres.
  EXPECT_EQ(bfx::TraversalCost(south, *a[2], *a[0], matched, nullptr, true), south->cost * 6 / 3);

  test::RecordLink link(&DefaultPlanner(), {});
  link.params.m_penaltyMult = 2.0f;
  // The link's multiplier acts on the whole step: 500 x 2 + 1.
  EXPECT_EQ(bfx::TraversalCost(nullptr, *a[0], *a[1], plain, &link, false), 1001u);
  // The agents on a link's flow count four times an area's holders: 1000 x (1 + 0.25 x 2 x 4);
  // the cap bounds the added fraction.
  bfx::AreaFilter busy = Filter();
  busy.useOccupancy = 1;
  busy.occupancyPenalty = 0.25f;
  EXPECT_EQ(bfx::TraversalCost(nullptr, *a[0], *a[1], bfx::MakeSearchFilter(busy), &link, false), 1001u)
      << "no flow: nobody on it";
  ASSERT_NE(bfx::CreateLinkFlow(&link), nullptr);
  EXPECT_EQ(bfx::CreateLinkFlow(&link), nullptr) << "one flow a link";
  EXPECT_EQ(bfx::CreateLinkFlow(nullptr), nullptr);
  link.flow->users = 2;
  EXPECT_EQ(bfx::TraversalCost(nullptr, *a[0], *a[1], bfx::MakeSearchFilter(busy), &link, false), 3001u);
  busy.occupancyCap = 0.5f;
  // Two users would add a fraction of 2, but the cap holds it to 0.5, so the step costs 1000 x 1.5
  // + 1.
  EXPECT_EQ(bfx::TraversalCost(nullptr, *a[0], *a[1], bfx::MakeSearchFilter(busy), &link, false), 1501u);
  // Converting a float that is NaN or too large to an integer is undefined in C++, so such costs
  // must be caught before the conversion and become the largest cost.
  for (float broken : {std::nanf(""), 1.0e30f, INFINITY}) {
    link.params.m_penaltyMult = broken;
    EXPECT_EQ(bfx::TraversalCost(nullptr, *a[0], *a[1], plain, &link, false), bfx::kLargestEdgeCost) << broken;
  }
  EXPECT_EQ(bfx::SaturatingCost(-1.0f), bfx::kLargestEdgeCost);
  // The largest float below 2^32, 256 short of it, still converts exactly.
  EXPECT_EQ(bfx::SaturatingCost(4294967040.0f), 4294967040u);
  // Plain 32-bit addition would wrap round to 0x10 and make a very costly route look almost free.
  EXPECT_EQ(bfx::SaturatingAdd(0xFFFFFFF0u, 0x20u), bfx::kLargestEdgeCost);
  EXPECT_EQ(bfx::Heuristic(*a[0], a[0]->centre, 5.0f), 0u);
  // One below 100 x 5, so the estimate stays under the real step cost of 501; at distance 0 it
  // stops at 0 instead of wrapping.
  EXPECT_EQ(bfx::Heuristic(*a[0], a[1]->centre, 5.0f), 499u);

  bfx::AreaFilter limited = Filter();
  limited.lengthLimit = 1.0e30f;
  EXPECT_EQ(bfx::CostLimit(limited, 5.0f), bfx::kLargestEdgeCost) << "past the word: no limit";
  limited.lengthLimit = 20.0f;
  EXPECT_EQ(bfx::CostLimit(limited, 5.0f), 100u);
}

TEST_F(AreaPathSearchTest, APathCostsItsStepsFromTheCentresAndKnowsItsCostlyAreas) {
  const Route a = Load("tile layer 0\ngrid 0 0 0 3 1 100\ngrid 0 100 0 1 1 100 cost 2\n");
  bfx::AreaList areas(bfx::kCategoryPaths);
  for (bfx::Area* area : {a[0], a[1], a[2]}) areas.Push(area);
  const bfx::Path straight(areas);
  // Two steps of 501 each; the single-area path below has no step and costs 0.
  EXPECT_EQ(bfx::PathCost(straight, Filter()), 1002u);
  EXPECT_FALSE(bfx::PathHasCostlyAreas(straight, Filter()));
  areas.Push(a[3]);
  const bfx::Path withCostly(areas);
  EXPECT_TRUE(bfx::PathHasCostlyAreas(withCostly, Filter()));
  bfx::AreaList one(bfx::kCategoryPaths);
  one.Push(a[0]);
  EXPECT_EQ(bfx::PathCost(bfx::Path(one), Filter()), 0u);
}

// The least route cost over stored edge costs between every pair, by plain Dijkstra.
std::map<bfx::Area*, uint64_t> LeastCosts(bfx::Area* from) {
  std::map<bfx::Area*, uint64_t> best{{from, 0}};
  using Item = std::pair<uint64_t, bfx::Area*>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
  open.push({0, from});
  while (!open.empty()) {
    const auto [cost, area] = open.top();
    open.pop();
    // Entries are not removed from the queue when a cheaper way turns up, so an outdated one is
    // recognised by its cost and dropped.
    if (cost != best[area]) continue;
    for (uint32_t i = 0; i < area->EdgeCount(); ++i) {
      bfx::Area* to = area->Edges()[i].neighbour;
      if (to == nullptr) continue;
      const uint64_t c = cost + area->Edges()[i].cost;
      // The count test comes first because best[to] would insert a zero for an unseen area, and
      // nothing could then be cheaper. Areas left out of the map are the unreachable ones.
      if (!best.count(to) || c < best[to]) {
        best[to] = c;
        open.push({c, to});
      }
    }
  }
  return best;
}

// Adds the stored cost of the first edge leading to each next area; a pair with no such edge adds
// nothing. Writing i + 1 < size keeps an empty route from wrapping the unsigned bound.
uint64_t RouteCost(const Route& route) {
  uint64_t total = 0;
  for (size_t i = 0; i + 1 < route.size(); ++i) {
    for (uint32_t e = 0; e < route[i]->EdgeCount(); ++e) {
      if (route[i]->Edges()[e].neighbour.Get() == route[i + 1]) {
        total += route[i]->Edges()[e].cost;
        break;
      }
    }
  }
  return total;
}

TEST_F(AreaPathSearchTest, RoutesOverRandomMeshesCostTheLeastABruteForceSearchFinds) {
  std::mt19937 random(7);
  for (int mesh = 0; mesh < 4; ++mesh) {
    std::ostringstream source;
    source << "tile layer 0\n";
    for (int row = 0; row < 7; ++row) {
      // Each row is a grid of its own so that it can have its own cost from 1 to 4. Meshes start
      // 2000 apart and are 900 wide, so they do not touch.
      source << "grid " << mesh * 2000 << " " << row * 100 << " 0 9 1 100 cost " << 1 + random() % 4;
      std::string holes;
      for (int column = 0; column < 9; ++column) {
        if (random() % 5 == 0) holes += " " + std::to_string(column) + ",0";
      }
      source << (holes.empty() ? "" : " holes" + holes) << "\n";
    }
    const Route a = Load(source.str());
    for (int pair = 0; pair < 20; ++pair) {
      bfx::Area* from = a[random() % a.size()];
      bfx::Area* to = a[random() % a.size()];
      const std::map<bfx::Area*, uint64_t> least = LeastCosts(from);
      const Route route = Find(from, to);
      // A route must exist exactly when the brute-force map holds the goal.
      ASSERT_EQ(!route.empty(), least.count(to) == 1) << mesh << " " << pair;
      if (route.empty()) continue;
      EXPECT_EQ(route.front(), from);
      EXPECT_EQ(route.back(), to);
      // Costs are compared rather than areas, since several routes can share the least cost.
      EXPECT_EQ(RouteCost(route), least.at(to)) << mesh << " " << pair;
    }
  }
}

}  // namespace
