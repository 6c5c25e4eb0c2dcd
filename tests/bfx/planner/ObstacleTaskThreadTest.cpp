// Obstacles made and removed while the "BFX multicore" worker simulates: each creation and
// each removal is a task the worker runs before its step, the handle binding or losing its
// obstacle there, and the area it cuts changing with it; a tile added on the worker is
// stitched there, its bridge cut by an obstacle on the seam.
#include <gtest/gtest.h>

#include <vector>

#include "bfx/planner/layers/PlannerLayer.h"
#include "bfx/planner/mesh/AreaPieces.h"
#include "bfx/planner/obstacles/ObstacleCalls.h"
#include "bfx/runtime/handles/HandleBlock.h"
#include "bfx/runtime/resources/Resources.h"
#include "bfx/runtime/system/MiddlewareLock.h"
#include "tests/bfx/planner/PlannerMeshFixture.h"
#include "tests/bfx/planner/PlannerWorkerSteps.h"

namespace obstacle_task_thread_test {

using packer::WordOrder;

constexpr int kRounds = 10;

class ObstacleTaskThreadTest : public test::PlannerMeshFixture {
 protected:
  void SetUp() override {
    PlannerMeshFixture::SetUp();
    ASSERT_TRUE(Add(ImageOf(packer::WriteNavMesh(Source("tile layer 0 clearance 2\ngrid 0 0 0 3 1 100\n"),
                                                 WordOrder::kLittle),
                            WordOrder::kLittle))
                    .IsValid());
    areas_ = AreasOf(*Layer(0)->GetTile(0));
    test::StartPlannerWorker();
  }
  // Steps the worker until the handle's block is no longer waiting for a task.
  static void RunUntilSettled(const bfx::ResourceHandle& handle) {
    test::StepPlannerWorkerWhile([&] { return handle.GetBlock()->IsPending(); });
  }
  bool MiddleIsCut() const { return areas_[1]->pieces != nullptr && areas_[1]->pieces->count > 0; }

  std::vector<bfx::Area*> areas_;
};

TEST_F(ObstacleTaskThreadTest, ObstaclesAreCutInAndTakenOutOnTheWorker) {
  bfx::ObstacleDat params;
  params.m_layers = 1;
  params.m_penaltyMult = 15.0f;
  params.m_mask = 1;
  for (int round = 0; round < kRounds; ++round) {
    bfx::ResourceHandle box;
    bfx::CreateObstacle(&box, {150, 50, 0}, bfx::kIdentityQuaternion, {20, 20, 20}, params);
    RunUntilSettled(box);
    {
      const bfx::MiddlewareLock lock;
      ASSERT_TRUE(box.IsValid()) << round;
      EXPECT_TRUE(MiddleIsCut()) << round;
      bfx::DestroyObstacle(box);
    }
    RunUntilSettled(box);
    const bfx::MiddlewareLock lock;
    EXPECT_FALSE(box.IsValid()) << round;
    EXPECT_FALSE(MiddleIsCut()) << round;
  }
  bfx::PassThroughLock();
  const bfx::MiddlewareLock lock;
  EXPECT_EQ(DefaultPlanner().GetLiveObstacleCount(), 0);
}

TEST_F(ObstacleTaskThreadTest, ATileAddedOnTheWorkerIsStitchedAndItsBridgeCutByTheSeamObstacle) {
  bfx::ObstacleDat params;
  params.m_layers = 1;
  params.m_penaltyMult = 15.0f;
  params.m_mask = 1;
  const std::vector<uint8_t> east =
      ImageOf(packer::WriteNavMesh(Source("tile layer 0 clearance 2\ngrid 310 0 0 1 1 100\n"), WordOrder::kLittle),
              WordOrder::kLittle);
  for (int round = 0; round < kRounds; ++round) {
    bfx::ResourceHandle box;
    bfx::CreateObstacle(&box, {305, 50, 0}, bfx::kIdentityQuaternion, {20, 20, 20}, params);
    bfx::ResourceHandle tile = Add(east);
    RunUntilSettled(box);
    RunUntilSettled(tile);
    {
      const bfx::MiddlewareLock lock;
      ASSERT_TRUE(box.IsValid()) << round;
      ASSERT_TRUE(tile.IsValid()) << round;
      ASSERT_EQ(Layer(0)->GetStitchList().Count(), 1) << round;
      const bfx::Area* bridge = Layer(0)->GetStitchList()[0].bridge;
      EXPECT_TRUE(bridge->pieces != nullptr && bridge->pieces->count > 0) << round;
      bfx::DestroyObstacle(box);
      bfx::RemoveResource(&tile);
    }
    RunUntilSettled(box);
    bfx::PassThroughLock();
    const bfx::MiddlewareLock lock;
    EXPECT_FALSE(box.IsValid()) << round;
    EXPECT_EQ(Layer(0)->GetStitchList().Count(), 0) << round;
    EXPECT_EQ(Layer(0)->GetTileCount(), 1) << round;
  }
}

}  // namespace obstacle_task_thread_test
