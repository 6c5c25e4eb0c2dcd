// Box obstacles: the six planes pointing in, points on a face inside, distances from inside
// and out, the bounds and sphere of a turned box, the planner's counts, and the cut shape's
// shortest edge far from the origin.
#include <gtest/gtest.h>

#include <cmath>

#include "bfx/planner/obstacles/BoxObstacle.h"
#include "bfx/planner/planner/Planner.h"
#include "bfx/planner/planner/PlannerInstance.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/system/Simulation.h"
#include "bfx/runtime/tasks/SystemMCore.h"
#include "tests/bfx/planner/PlannerMeshFixture.h"

namespace {

// Builds box obstacles on the default planner and checks their planes, containment, distances,
// bounds and the cut shape derived from them. Make hands out a raw box that the test owns and
// deletes, and the planner's live count follows its creation and deletion. The last test sets the
// system up again with a world scale of 1 before it makes its boxes.
constexpr float kQuarterTurn = 1.5707964f;

class BoxObstacleTest : public test::PlannerMeshFixture {
 protected:
  // A 20 x 10 x 4 box at `position`, turned a quarter about +Z when asked.
  bfx::BoxObstacle* Make(const bfx::Vec3& position, bool turned) {
    // The box is given in local coordinates and placed by the matrix, so a quarter turn swaps its
    // x and y extents.
    const bfx::Quaternion q = turned ? bfx::QuatFromAxisAngle({0, 0, 1}, kQuarterTurn) : bfx::kIdentityQuaternion;
    return new (bfx::kCategoryObstacles)
        bfx::BoxObstacle(&DefaultPlanner(), 1, 0, bfx::MatrixFromQuatPosition(q, position), {{-10, -5, -2}, {10, 5, 2}},
                         {});
  }
};

TEST_F(BoxObstacleTest, ItsSixPlanesPointInAndAPointOnAFaceIsInside) {
  bfx::BoxObstacle* box = Make({100, 0, 0}, false);
  bfx::Plane planes[bfx::ObstacleCutShape::kMostPlanes];
  int32_t count = 0;
  box->GetPlanes(planes, &count);
  ASSERT_EQ(count, 6);
  EXPECT_EQ(planes[0].normal, (bfx::Vec3{1, 0, 0}));
  // A point is inside when the dot product with the normal is at least w. Here x >= 90 and, from
  // the opposite plane, -x >= -110, which is x <= 110.
  EXPECT_FLOAT_EQ(planes[0].w, 90.0f);
  EXPECT_EQ(planes[1].normal, (bfx::Vec3{-1, 0, 0}));
  EXPECT_FLOAT_EQ(planes[1].w, -110.0f);
  for (int32_t i = 0; i < count; ++i) EXPECT_GE(Dot(planes[i].normal, bfx::Vec3{100, 0, 0}), planes[i].w) << i;
  EXPECT_TRUE(box->ContainsPoint({110, 5, 2}, 0.0f)) << "a corner";
  EXPECT_FALSE(box->ContainsPoint({110.5f, 0, 0}, 0.0f));
  // The last argument widens the box: with 1 it reaches x = 111.
  EXPECT_TRUE(box->ContainsPoint({110.5f, 0, 0}, 1.0f));
  EXPECT_EQ(box->DistanceToPoint({105, 1, 1}), 0.0f);
  // The point is 3 past the box in x and 4 in y, so the distance is 5.
  EXPECT_FLOAT_EQ(box->DistanceToPoint({113, 9, 0}), 5.0f);
  delete box;
}

TEST_F(BoxObstacleTest, ATurnedBoxHasTheBoundsOfItsTurnedCornersAndItsPlannerCountsIt) {
  // Deleting a box lowers the live count but not the created count, so the latter is compared with
  // its value at the start.
  const int32_t created = DefaultPlanner().GetCreatedObstacleCount();
  bfx::BoxObstacle* box = Make({0, 50, 0}, true);
  EXPECT_EQ(DefaultPlanner().GetLiveObstacleCount(), 1);
  bfx::Box bounds;
  box->GetBounds(&bounds);
  EXPECT_NEAR(bounds.min.x, -5.0f, 1e-4f);
  EXPECT_NEAR(bounds.max.x, 5.0f, 1e-4f);
  EXPECT_NEAR(bounds.min.y, 40.0f, 1e-4f);
  EXPECT_NEAR(bounds.max.y, 60.0f, 1e-4f);
  // Without the turn this point would be outside, as y would end at 55, and the next one inside.
  EXPECT_TRUE(box->ContainsPoint({4, 59, 0}, 0.0f));
  EXPECT_FALSE(box->ContainsPoint({9, 50, 0}, 0.0f));
  bfx::BoundingSphere sphere;
  box->GetBoundingSphere(&sphere);
  EXPECT_NEAR(sphere.centre.y, 50.0f, 1e-4f);
  // The radius is half the box's diagonal, which turning does not change.
  EXPECT_FLOAT_EQ(sphere.radius, std::sqrt(20.0f * 20.0f + 10.0f * 10.0f + 4.0f * 4.0f) / 2.0f);
  delete box;
  EXPECT_EQ(DefaultPlanner().GetLiveObstacleCount(), 0);
  EXPECT_EQ(DefaultPlanner().GetCreatedObstacleCount(), created + 1);
}

TEST_F(BoxObstacleTest, FarFromTheOriginTheCutShapesShortestEdgeFollowsTheDistance) {
  bfx::SystemParams params;
  params.worldScale = 1.0f;
  Create(params);
  bfx::RegisterPlanner();
  bfx::Start();
  bfx::g_system->multicore->SetMulticore(false);
  bfx::BoxObstacle* far = Make({10000, 0, 0}, false);
  bfx::ObstacleCutShape shape = bfx::MakeObstacleCutShape(*far, 0.5f);
  EXPECT_EQ(shape.obstacleId, 1);
  EXPECT_FLOAT_EQ(shape.minEdgeLength, 0.00298f);
  EXPECT_EQ(shape.margin, 0.5f);
  EXPECT_EQ(shape.planeCount, 6);
  bfx::BoxObstacle* near = Make({1, 0, 0}, false);
  // In proportion to the far box's 0.00298 at 10000, a box at x = 1 would get about 0.0000003, so
  // the lower bound applies instead.
  EXPECT_FLOAT_EQ(bfx::MakeObstacleCutShape(*near, 0.0f).minEdgeLength, 0.0001f) << "a ten-thousandth of the unit";
  delete far;
  delete near;
}

}  // namespace
