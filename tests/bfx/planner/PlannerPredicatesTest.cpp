// The planner's small geometry operations: finiteness and exact comparisons, box measures,
// where a segment meets a plane, and distances measured against an area or an edge.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "bfx/planner/geometry/AreaEdges.h"
#include "bfx/planner/geometry/PlannerPredicates.h"
#include "tests/bfx/planner/PlannerMeshFixture.h"

namespace {

using packer::WordOrder;

// Checks the small arithmetic helpers against values that can be worked out by hand, with the
// weight on their limits: NaN and infinity, exact equality, a parallel segment and distances that
// lie right on the threshold. The first two tests pass plain numbers; the last one loads a single
// cell of side 100, because its helpers read an area's plane, vertices and edges. All of them run
// on the mesh fixture, whose unit length of 200 sets one of the thresholds.
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

using PlannerPredicatesTest = test::PlannerMeshFixture;

TEST_F(PlannerPredicatesTest, NonFiniteComponentsAndDifferencesAreFoundWhereverTheyLie) {
  EXPECT_FALSE(bfx::IsNotFinite(1.0e30f));
  EXPECT_TRUE(bfx::IsNotFinite(kNan));
  EXPECT_TRUE(bfx::IsNotFinite(-kInf));
  EXPECT_FALSE(bfx::HasNonFinite3({1, 2, 3}));
  // One axis at a time gets the NaN, in a fresh vector, so a component left out of the check would
  // show.
  for (int axis = 0; axis < 3; ++axis) {
    bfx::Vec3 v{1, 2, 3};
    (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = kNan;
    EXPECT_TRUE(bfx::HasNonFinite3(v)) << axis;
  }
  EXPECT_TRUE(bfx::HasNonFinite4(bfx::Quaternion{1, 0, 0, kInf}));
  EXPECT_FALSE(bfx::HasNonFinite4(bfx::Quaternion{1, 0, 0, 0}));
  EXPECT_TRUE(bfx::HasNonFinite4(bfx::Plane{{0, 0, 1}, kNan}));

  const bfx::Quaternion q{1, 0, 0, 0};
  EXPECT_FALSE(bfx::Vec4Differs(q, q));
  EXPECT_TRUE(bfx::Vec4Differs(q, bfx::Quaternion{1, 0, 0, 1e-7f}));
  const bfx::Quaternion withNan{kNan, 0, 0, 0};
  // NaN compares unequal to itself, so a value holding one counts as changed even against its own
  // copy.
  EXPECT_TRUE(bfx::Vec4Differs(withNan, withNan)) << "a NaN always differs";
  EXPECT_TRUE(bfx::Vec4Differs(bfx::Plane{{0, 0, 1}, 2}, bfx::Plane{{0, 0, 1}, 3}));
  EXPECT_TRUE(bfx::PointsEqual({1, 2, 3}, {1, 2, 3}));
  EXPECT_FALSE(bfx::PointsEqual({1, 2, 3}, {1, 2, 3.0001f}));
  EXPECT_FLOAT_EQ(bfx::BoxDiagonal({{0, 0, 0}, {3, 4, 12}}), 13.0f);
  EXPECT_FLOAT_EQ(bfx::ShrunkDistance({0, 0, 0}, {0, 1000, 0}), 999.0f);
}

TEST_F(PlannerPredicatesTest, ASegmentMeetsAPlaneAtItsCrossingOrGivesItsStartWhenParallel) {
  const bfx::Plane ground{{0, 0, 1}, 10};
  // The plane is z = 10 and the segment climbs from 0 to 40, so it crosses after a quarter of its
  // length, at (1, 2, 10).
  const bfx::Vec3 hit = bfx::SegmentPlanePoint({0, 0, 0}, {4, 8, 40}, ground);
  EXPECT_FLOAT_EQ(hit.x, 1.0f);
  EXPECT_FLOAT_EQ(hit.y, 2.0f);
  EXPECT_FLOAT_EQ(hit.z, 10.0f);
  // Both ends lie at z = 5, so there is no crossing to divide out. The start that comes back is
  // not on the plane, and the result does not tell the two cases apart.
  const bfx::Vec3 parallel = bfx::SegmentPlanePoint({3, 4, 5}, {9, 9, 5}, ground);
  EXPECT_TRUE(bfx::PointsEqual(parallel, {3, 4, 5}));
}

TEST_F(PlannerPredicatesTest, DistancesAgainstAnAreaIgnoreItsNormalAndEdgesGiveTheirBoxAndMidpoint) {
  ASSERT_TRUE(Add(ImageOf(packer::WriteNavMesh(Source("tile layer 0\ngrid 0 0 0 1 1 100\n"), WordOrder::kLittle),
                          WordOrder::kLittle))
                  .IsValid());
  bfx::Area* cell = AreasOf(*Layer(0)->GetTile(0))[0];
  // A tenth of the unit length (200) is 20, measured in the area's plane only.
  EXPECT_FALSE(bfx::PlanarDistanceExceeds({50, 50, 0}, {50, 50, 900}, *cell));
  // An offset of (12, 16) is exactly 20 long and does not yet exceed the limit; (12, 17) is about
  // 20.8. The height difference of 5 plays no part.
  EXPECT_FALSE(bfx::PlanarDistanceExceeds({50, 50, 0}, {62, 66, 5}, *cell));
  EXPECT_TRUE(bfx::PlanarDistanceExceeds({50, 50, 0}, {62, 67, 5}, *cell));

  // The limit is a squared distance. The corner (100, 100) is 3 and 4 away, 9 + 16 = 25, which 25
  // still admits and 24.9 does not. The centre is 5000 from each corner by the same measure.
  EXPECT_TRUE(bfx::AnyVertexWithin(*cell, {103, 104, 0}, 25.0f));
  EXPECT_FALSE(bfx::AnyVertexWithin(*cell, {103, 104, 0}, 24.9f));
  EXPECT_FALSE(bfx::AnyVertexWithin(*cell, {50, 50, 0}, 100.0f));

  for (int32_t i = 0; i < 4; ++i) {
    const bfx::AreaEdgeRef edge{cell, i};
    const bfx::Vec3 start = cell->Edges()[i].vertex;
    const bfx::Vec3 end = edge.EndVertex();
    // Edges 2 and 3 run towards smaller coordinates, so the box has to sort the two ends instead
    // of taking start as its minimum.
    const bfx::Box box = bfx::EdgeBox(edge);
    EXPECT_EQ(box.min.x, std::fmin(start.x, end.x));
    EXPECT_EQ(box.max.y, std::fmax(start.y, end.y));
    const bfx::EdgeMidpointResult mid = bfx::EdgeMidpoint(edge);
    EXPECT_FLOAT_EQ(mid.length, 100.0f);
    EXPECT_FLOAT_EQ(mid.point.x, (start.x + end.x) / 2);
    EXPECT_FLOAT_EQ(mid.point.y, (start.y + end.y) / 2);
  }
}

}  // namespace
