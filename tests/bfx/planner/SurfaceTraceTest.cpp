// Traces along the walkable surface: motion along the normal and of length 0, a wall that
// stops it on its edge, a run across several areas, a ridge between two slopes, a start just
// behind the exit edge, areas the request may not enter, and traces that enter no area
// twice, from an inner vertex or over neighbours that lead round in a ring.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "bfx/planner/geometry/SurfaceTrace.h"
#include "bfx/planner/mesh/MeshLayout.h"
#include "bfx/planner/search/AreaFilter.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "tests/bfx/planner/PlannerMeshFixture.h"

namespace {

using packer::WordOrder;
using Areas = std::vector<bfx::Area*>;

class SurfaceTraceTest : public test::PlannerMeshFixture {
 protected:
  Areas Load(const std::string& source) {
    EXPECT_TRUE(Add(ImageOf(packer::WriteNavMesh(Source(source), WordOrder::kLittle), WordOrder::kLittle)).IsValid());
    return AreasOf(*Layer(0)->GetTile(Layer(0)->GetHighWater() - 1));
  }
  static bfx::SurfaceTraceResult Trace(bfx::Area* area, const bfx::Vec3& point, const bfx::Vec3& direction,
                                       float distance, const bfx::AreaFilter& filter = {},
                                       std::vector<bfx::PathSegment>* steps = nullptr) {
    bfx::SurfaceTraceResult result{};
    bfx::PathSegmentList list(bfx::kCategoryPaths);
    bfx::TraceAlongSurface(area, point, direction, distance, filter, &result, &list);
    if (steps != nullptr) steps->assign(list.begin(), list.end());
    return result;
  }
};

void ExpectPoint(const bfx::Vec3& actual, const bfx::Vec3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

TEST_F(SurfaceTraceTest, ATraceAlongTheNormalOrOfNoLengthStaysAtTheStartOnTheArea) {
  const Areas a = Load("tile layer 0\ngrid 0 0 0 1 1 100\n");
  for (const auto& [direction, distance] : {std::pair{bfx::Vec3{0, 0, 1}, 50.0f}, {bfx::Vec3{1, 0, 0}, 0.0f}}) {
    const bfx::SurfaceTraceResult result = Trace(a[0], {40, 60, 30}, direction, distance);
    ExpectPoint(result.point, {40, 60, 0});
    EXPECT_EQ(result.area, a[0]);
    EXPECT_EQ(result.hit, 0);
    EXPECT_EQ(result.edge, -1);
    EXPECT_EQ(result.distance, 0.0f);
  }
}

TEST_F(SurfaceTraceTest, ATraceRunsAcrossAreasAndStopsOnTheWallEdgeItReaches) {
  const Areas a = Load("tile layer 0\ngrid 0 0 0 3 1 100\n");
  std::vector<bfx::PathSegment> steps;
  bfx::SurfaceTraceResult result = Trace(a[0], {50, 50, 0}, {1, 0, 0}, 200.0f, {}, &steps);
  ExpectPoint(result.point, {250, 50, 0});
  EXPECT_EQ(result.area, a[2]);
  EXPECT_EQ(result.hit, 0);
  EXPECT_FLOAT_EQ(result.distance, 200.0f);
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[1].area, a[1]);
  ExpectPoint(steps[1].start, {100, 50, 0});
  ExpectPoint(steps[1].end, {200, 50, 0});

  result = Trace(a[0], {50, 50, 0}, {1, 0, 0}, 1000.0f);
  ExpectPoint(result.point, {300, 50, 0});
  EXPECT_EQ(result.area, a[2]);
  EXPECT_EQ(result.hit, 1);
  EXPECT_EQ(result.edge, 1) << "the east edge";
  EXPECT_FLOAT_EQ(result.distance, 250.0f);
}

TEST_F(SurfaceTraceTest, AnAreaTheRequestMayNotEnterStopsTheTraceAtItsEdge) {
  const Areas a = Load("tile layer 0\ngrid 0 0 0 1 1 100\ngrid 100 0 0 1 1 100 restricted owner 0x4\n"
                       "grid 0 100 0 1 1 100 flags 0x2\n");
  bfx::AreaFilter blocked;
  blocked.blockMask = 0x4;
  EXPECT_EQ(Trace(a[0], {50, 50, 0}, {1, 0, 0}, 100.0f, blocked).hit, 1);
  EXPECT_EQ(Trace(a[0], {50, 50, 0}, {1, 0, 0}, 100.0f).area, a[1]) << "not restricted for this request";
  bfx::AreaFilter other;
  other.allowedFlags = 0x1;
  const bfx::SurfaceTraceResult result = Trace(a[0], {50, 50, 0}, {0, 1, 0}, 100.0f, other);
  EXPECT_EQ(result.hit, 1);
  EXPECT_EQ(result.area, a[0]);
  ExpectPoint(result.point, {50, 100, 0});
}

TEST_F(SurfaceTraceTest, OverARidgeTheTraceKeepsItsAlongRidgePartAndItsRemainingLength) {
  // Flat ground up to x = 100, then a slope rising 1 in 1 towards +x.
  const Areas a = Load("tile layer 0\narea 0,0,0 100,0,0 100,100,0 0,100,0\n"
                       "area 100,0,0 200,0,100 200,100,100 100,100,0\n");
  const bfx::Vec3 direction = bfx::Vec3Normalize({1, 0.5f, 0});
  const bfx::SurfaceTraceResult result = Trace(a[0], {50, 20, 0}, direction, 150.0f);
  EXPECT_EQ(result.area, a[1]);
  EXPECT_EQ(result.hit, 0);
  EXPECT_NEAR(result.distance, 150.0f, 1e-3f);
  // 50 / cos to the ridge, then the rest: its along-ridge part kept, the other part up the slope.
  const float flat = 50.0f / direction.x;
  const float rest = 150.0f - flat;
  const float up = rest * direction.x / std::sqrt(2.0f);
  ExpectPoint(result.point, {100 + up, 20 + flat * direction.y + rest * direction.y, up});
}

TEST_F(SurfaceTraceTest, AStartJustBehindAnEdgeStillLeavesThroughIt) {
  const Areas a = Load("tile layer 0\ngrid 0 0 0 1 1 100\n");
  bfx::Vec3 out;
  bfx::AreaEdgeRef edge;
  // One unit behind the east edge, within a hundredth of the unit length (2).
  ASSERT_TRUE(bfx::TraceInArea({101, 50, 0}, {50, 0, 0}, a[0], a[0]->GetNormal(), &out, &edge));
  EXPECT_EQ(edge.index, 1);
  ExpectPoint(out, {100, 50, 0});
  // Ending inside, and not moving at all.
  EXPECT_FALSE(bfx::TraceInArea({50, 50, 0}, {20, 0, 0}, a[0], a[0]->GetNormal(), &out, &edge));
  ExpectPoint(out, {70, 50, 0});
  EXPECT_TRUE(edge.IsNone());
  EXPECT_FALSE(bfx::TraceInArea({50, 50, 7}, {0, 0, 20}, a[0], a[0]->GetNormal(), &out, &edge));
  ExpectPoint(out, {50, 50, 0});
}

TEST_F(SurfaceTraceTest, TracesFromAnInnerVertexEndAndEnterNoAreaTwice) {
  const Areas a = Load("tile layer 0\ngrid 0 0 0 3 3 100\n");
  constexpr int kDirections = 24;
  for (int i = 0; i < kDirections; ++i) {
    const float angle = 2.0f * 3.14159265f * static_cast<float>(i) / kDirections;
    std::vector<bfx::PathSegment> steps;
    const bfx::SurfaceTraceResult result =
        Trace(a[0], {100, 100, 0}, {std::cos(angle), std::sin(angle), 0}, 500.0f, {}, &steps);
    EXPECT_LE(result.distance, 500.0f + 1e-3f) << i;
    std::vector<bfx::Area*> entered;
    for (const bfx::PathSegment& step : steps) entered.push_back(step.area);
    std::sort(entered.begin(), entered.end());
    EXPECT_EQ(std::adjacent_find(entered.begin(), entered.end()), entered.end()) << i;
  }
}

TEST_F(SurfaceTraceTest, ATraceThatWouldEnterAnAreaAgainStopsAtTheEdgeBeforeIt) {
  const Areas a = Load("tile layer 0\ngrid 0 0 0 3 1 100\n");
  // Neighbours that lead round in a ring: past the last area lies the first again.
  a[2]->Edges()[1].neighbour = a[0];
  std::vector<bfx::PathSegment> steps;
  const bfx::SurfaceTraceResult result = Trace(a[0], {50, 50, 0}, {1, 0, 0}, 1000.0f, {}, &steps);
  EXPECT_EQ(steps.size(), 3u);
  EXPECT_EQ(result.area, a[2]);
  EXPECT_EQ(result.hit, 1);
  EXPECT_EQ(result.edge, 1);
  ExpectPoint(result.point, {300, 50, 0});
  a[2]->Edges()[1].neighbour = nullptr;
}

TEST_F(SurfaceTraceTest, CarryingAcrossAnEdgeKeepsTheAlongEdgePart) {
  const bfx::Vec3 v = bfx::RotateAcrossEdge({3, 4, 0}, {0, 1, 0}, {0, 0, 1}, bfx::Vec3Normalize({-1, 0, 1}));
  EXPECT_NEAR(v.y, 4.0f, 1e-5f);
  EXPECT_NEAR(v.x, 3.0f / std::sqrt(2.0f), 1e-5f);
  EXPECT_NEAR(v.z, 3.0f / std::sqrt(2.0f), 1e-5f);
}

}  // namespace
