// The navigation calls of game code: the area under a position over a small mesh, the
// liveness of obstacle handles around their tasks, and the orientation conversions.
#include "engine/navigation/NavGameCalls.h"

#include <gtest/gtest.h>

#include <cmath>

#include "bfx/planner/obstacles/ObstacleCalls.h"
#include "bfx/planner/search/AreaFilter.h"
#include "bfx/runtime/handles/HandleBlock.h"
#include "bfx/runtime/resources/PlacementRecord.h"
#include "engine/navigation/NavigationQueries.h"
#include "tests/bfx/planner/PlannerMeshFixture.h"
#include "tests/bfx/planner/PlannerWorkerSteps.h"
#include "tests/bfx/planner3d/VolumeFixture.h"

namespace {

using packer::WordOrder;

// The conversions go through sines, cosines and square roots, so their results are compared within
// this margin rather than exactly.
constexpr float kTolerance = 1e-5f;

void ExpectNear(const bfx::Vec3& got, const bfx::Vec3& want) {
  EXPECT_NEAR(got.x, want.x, kTolerance);
  EXPECT_NEAR(got.y, want.y, kTolerance);
  EXPECT_NEAR(got.z, want.z, kTolerance);
}

class NavGameCallsTest : public test::PlannerMeshFixture {
 protected:
  void SetUp() override {
    // The base fixture comes first, since the mesh is added to what it sets up. The areas cover x
    // from 0 to 300 and y from 0 to 100, which the positions in the tests below rely on.
    PlannerMeshFixture::SetUp();
    // Three areas of 100 x 100 along x on layer 0.
    ASSERT_TRUE(Add(ImageOf(packer::WriteNavMesh(Source("tile layer 0 clearance 2\ngrid 0 0 0 3 1 100\n"),
                                                 WordOrder::kLittle),
                            WordOrder::kLittle))
                    .IsValid());
  }
};

TEST_F(NavGameCallsTest, FindsTheOneAreaUnderAPositionOnItsLayer) {
  const bfx::AreaFilter any;
  struct Case {
    const char* what;
    zyn::Vector3 position;
    uint32_t layer;
    float radius;
    bool found;
  };
  // The border lies at y = 100, so y = 120 is 20 units off and within the radius of 50, while y =
  // 400 is 300 off. Layers past the last must find nothing rather than wrap round to layer 0,
  // which does have an area at this position.
  const Case cases[] = {
      {"on the mesh", {150, 50, 0, 0}, 0, 50, true},
      {"just off it, within the radius", {150, 120, 0, 0}, 0, 50, true},
      {"too far off", {150, 400, 0, 0}, 0, 50, false},
      {"a layer with no tile", {150, 50, 0, 0}, 1, 50, false},
      {"layer 32", {150, 50, 0, 0}, 32, 50, false},
      {"a layer far past the last", {150, 50, 0, 0}, 0xFFFFFFFFu, 50, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bfx::AreaHandle area;
    // Each case starts from a valid handle. With an empty one, a lookup that found nothing and
    // left the handle alone would pass unnoticed.
    zyn::GetNavAreaAtPosition(&area, {150, 50, 0, 0}, 0, 50, any);  // the handle is reset first
    ASSERT_TRUE(area.IsValid());
    zyn::GetNavAreaAtPosition(&area, c.position, c.layer, c.radius, any);
    EXPECT_EQ(area.IsValid(), c.found);
  }
}

TEST_F(NavGameCallsTest, AProbeStoppedByTheMeshsBorderNamesTheEdgeItMet) {
  const bfx::AreaFilter any;
  bfx::AreaHandle area;
  zyn::GetNavAreaAtPosition(&area, {150, 50, 0, 0}, 0, 50, any);
  ASSERT_TRUE(area.IsValid());
  // Unhindered, the probe would run from y = 50 to y = 250; the mesh ends at y = 100.
  const zyn::NavProbeAnswer stopped = zyn::GetNavigationQueries().Probe(area, {150, 50, 0, 0}, {0, 1, 0, 0}, 200, any);
  ASSERT_TRUE(stopped.blocked);
  EXPECT_NEAR(stopped.end.y, 100.0f, 1e-3f);
  EXPECT_NEAR(stopped.edgeStart.y, 100.0f, 1e-3f) << "the far border of the middle area";
  EXPECT_NEAR(stopped.edgeEnd.y, 100.0f, 1e-3f);
  // The middle area spans x from 100 to 200. The absolute value is taken because the order of the
  // edge's two ends is not part of the check.
  EXPECT_NEAR(std::fabs(stopped.edgeEnd.x - stopped.edgeStart.x), 100.0f, 1e-3f);
  // 20 units along x end at 170, still inside the middle area, so no edge is met.
  const zyn::NavProbeAnswer open = zyn::GetNavigationQueries().Probe(area, {150, 50, 0, 0}, {1, 0, 0, 0}, 20, any);
  EXPECT_FALSE(open.blocked);
  EXPECT_NEAR(open.edgeStart.x, open.end.x, 1e-3f) << "no edge: both ends at the end point";
}

TEST_F(NavGameCallsTest, AnObstacleHandleIsLiveFromItsCreationUntilItsRemovalHasRun) {
  // Creating and removing an obstacle are tasks for the planner's worker, which must be running
  // before either can finish.
  test::StartPlannerWorker();
  bfx::ObstacleDat params;
  params.m_layers = 1;
  params.m_penaltyMult = 15.0f;
  params.m_mask = 1;
  bfx::ResourceHandle box;
  EXPECT_FALSE(zyn::IsObstacleHandleLive(box));
  {
    const bfx::MiddlewareLock lock;  // the worker cannot run the creation yet
    bfx::CreateObstacle(&box, {150, 50, 0}, bfx::kIdentityQuaternion, {20, 20, 20}, params);
    EXPECT_FALSE(box.IsValid());
    // Between the call and the worker's turn the handle is live but not yet valid, so IsValid
    // alone would miss an obstacle that is on its way.
    EXPECT_TRUE(zyn::IsObstacleHandleLive(box));
  }
  // The wait has to come after the block above has given up the lock, as the worker needs it to
  // run the creation.
  test::StepPlannerWorkerWhile([&] { return box.GetBlock()->IsPending(); });
  {
    const bfx::MiddlewareLock lock;
    EXPECT_TRUE(box.IsValid());
    EXPECT_TRUE(zyn::IsObstacleHandleLive(box));
    // This only asks for the removal. The handle stays pending until the worker has run it, hence
    // the second wait.
    bfx::DestroyObstacle(box);
  }
  test::StepPlannerWorkerWhile([&] { return box.GetBlock()->IsPending(); });
  const bfx::MiddlewareLock lock;
  EXPECT_FALSE(zyn::IsObstacleHandleLive(box));
}

TEST(NavConversionsTest, TheEngineForwardAndUpMakeTheMiddlewareOrientation) {
  // The engine's identity faces -y (row 1 is the negated forward) with +z up; a quarter turn
  // about z faces +x.
  struct Case {
    zyn::Quaternion engine;
    bfx::Vec3 forward;
  };
  // The sine and cosine of 45 degrees, half the angle of a quarter turn, as a quaternion stores
  // them.
  const float half = std::sqrt(0.5f);
  const Case cases[] = {{{0, 0, 0, 1}, {0, -1, 0}}, {{0, 0, half, half}, {1, 0, 0}}};
  for (const Case& c : cases) {
    bfx::Quaternion nav;
    zyn::ToNavOrientation(&nav, c.engine);
    // The position is zero because only the axes matter here: the first is compared with the
    // forward and the second with up.
    const bfx::AxisRows axes = bfx::PlacementAxes(nav, {0, 0, 0});
    ExpectNear(axes.a, c.forward);
    ExpectNear(axes.b, {0, 0, 1});
  }
}

TEST(NavConversionsTest, APlacementBecomesRowsOfItsSecondAxisItsNegatedFirstAndItsThird) {
  bfx::PlacementRecord placement;
  placement.position = {10, 20, 30};  // not part of the rotation
  // The first axis becomes +y, the second -x and the third stays +z. The rows are therefore (-1,
  // 0, 0), the negated first axis (0, -1, 0), and (0, 0, 1).
  placement.orientation = bfx::QuatFromAxisAngle({0, 0, 1}, static_cast<float>(M_PI / 2));  // x onto +y
  zyn::Matrix rows;
  zyn::PlacementToMatrix(placement, &rows);
  const float want[4][4] = {{-1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(rows.m[r][c], want[r][c], kTolerance) << r << "," << c;
  // A half turn about z as an engine quaternion.
  zyn::Quaternion engine;
  zyn::PlacementToQuaternion(&engine, placement);
  // A quaternion and its negative are the same rotation, so a half turn about z may come back with
  // z as 1 or -1.
  EXPECT_NEAR(std::fabs(engine.z), 1.0f, kTolerance);
  EXPECT_NEAR(engine.w, 0.0f, kTolerance);
}

TEST(NavConversionsTest, ANavVectorHasAZeroFourthLane) {
  // Filled with nines so that the zero in the fourth lane has to be written, not merely left
  // there.
  zyn::Vector4 v{9, 9, 9, 9};
  zyn::ToNavVector(&v, 1, 2, 3);
  EXPECT_EQ(v.x, 1.0f);
  EXPECT_EQ(v.y, 2.0f);
  EXPECT_EQ(v.z, 3.0f);
  EXPECT_EQ(v.w, 0.0f);
}

// The game's flight-volume questions over the default space's volume planner.
class NavVolumeQueriesTest : public test::VolumeFixture {};

TEST_F(NavVolumeQueriesTest, VolumesAreNamedFoundWithinIslandsAndClampedUntilTheirSetUnloads) {
  // Three boxes touch in a row along x with masks 1, 2 and 1, so a filter of 1 leaves a gap in the
  // middle and a filter of 3 joins all of them.
  bfx::ResourceHandle hall = AddSets({SetOf({Box(0, 0, 0, 4, 4, 4, 1u), Box(4, 0, 0, 8, 4, 4, 2u), Box(8, 0, 0, 12, 4, 4, 1u)})});
  zyn::NavigationQueries& nav = zyn::GetNavigationQueries();
  const zyn::NavVolume near = nav.FindClosestVolume({1, 2, 2, 0}, 1u);
  ASSERT_TRUE(near.IsValid());
  // The near box spans 0 to 4 on each axis, so x = -3 is raised to 0 and z = 9 lowered to 4.
  const zyn::Vector3 clamped = nav.ClampToVolume(near, {-3, 2, 9, 0});
  EXPECT_FLOAT_EQ(clamped.x, 0.0f);
  EXPECT_FLOAT_EQ(clamped.z, 4.0f);
  // The position lies inside the near box, but a filter of 2 rules that box out and the middle one
  // is the closest left.
  EXPECT_EQ(nav.FindClosestVolume({1, 2, 2, 0}, 2u).id, near.id + 1);  // the next volume of the set
  // The far box shares the near box's mask, but only the middle one joins them.
  const zyn::NavVolume cutOff = nav.FindClosestVolumeInIsland(near, {11, 2, 2, 0}, 1u);
  // The position is inside the far box, yet the answer is the starting volume: the search stays in
  // the island it began in.
  EXPECT_EQ(cutOff.id, near.id);
  EXPECT_EQ(nav.FindClosestVolumeInIsland(near, {11, 2, 2, 0}, 3u).id, near.id + 2);
  EXPECT_FALSE(nav.FindClosestVolume({1, 2, 2, 0}, 4u).IsValid());
  // From here on `near` names a volume that is gone. Looking from it finds nothing, and clamping
  // to it returns the point unchanged.
  bfx::RemoveResource(&hall);
  EXPECT_FALSE(nav.FindClosestVolumeInIsland(near, {1, 2, 2, 0}, 1u).IsValid());
  const zyn::Vector3 unclamped = nav.ClampToVolume(near, {-3, 2, 9, 0});
  EXPECT_FLOAT_EQ(unclamped.x, -3.0f);
  EXPECT_FALSE(nav.FindClosestVolume({1, 2, 2, 0}, 1u).IsValid());
}

}  // namespace
