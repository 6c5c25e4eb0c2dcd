// What a planner and the planner instance keep besides the mesh: the obstacle registry's
// numbers, list and teardown, the per-step work average, and the counters and replay record
// the instance starts with.
#include <gtest/gtest.h>

#include "bfx/planner/obstacles/BoxObstacle.h"
#include "bfx/planner/obstacles/ObstacleRegistry.h"
#include "bfx/planner/planner/Planner.h"
#include "bfx/planner/planner/PlannerInstance.h"
#include "bfx/planner/planner/MeshResourceHandler.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/resources/ByteOrder.h"
#include "bfx/runtime/resources/ImageLayout.h"
#include "bfx/runtime/resources/ResourceRegistry.h"
#include "tests/bfx/planner/PlannerMeshFixture.h"

namespace {

// One counter serves every CountedObstacle in the process and nothing resets it between tests, so
// a test that reads it has to set it to 0 first. Obstacles destroyed by other tests would
// otherwise be counted too.
int g_destroyed = 0;

class CountedObstacle final : public bfx::BoxObstacle {
 public:
  CountedObstacle(bfx::Planner* planner, int32_t number)
      : BoxObstacle(planner, number, 0, bfx::IdentityMatrix(), {{-1, -1, -1}, {1, 1, 1}}, {}) {}
  ~CountedObstacle() override { ++g_destroyed; }
};

class PlannerRecordsTest : public test::PlannerMeshFixture {
 protected:
  // Asking for a number does not reserve it; registering the obstacle does. Each call therefore
  // allocates, constructs and registers in that order before the next number is asked for. From
  // then on the registry destroys the obstacle at teardown, unless the test unregisters it and
  // deletes it itself.
  CountedObstacle* Make(bfx::ObstacleRegistry& registry) {
    const int32_t number = registry.AllocateObstacleNumber();
    auto* obstacle = new (bfx::kCategoryObstacles) CountedObstacle(&DefaultPlanner(), number);
    registry.RegisterObstacle(obstacle);
    return obstacle;
  }
};

TEST_F(PlannerRecordsTest, ObstacleNumbersStartAtOneReuseTheFreedAndRunOutAfter4095) {
  bfx::ObstacleRegistry& registry = DefaultPlanner().GetObstacles();
  EXPECT_EQ(registry.GetSpace(), bfx::GetDefaultSpace());
  CountedObstacle* first = Make(registry);
  CountedObstacle* second = Make(registry);
  CountedObstacle* third = Make(registry);
  EXPECT_EQ(first->id, 1);
  EXPECT_EQ(third->id, 3);
  EXPECT_EQ(registry.GetNewest(), third);
  // The list runs from newest to oldest: `next` leads to the older obstacle, `previous` to the
  // newer one.
  EXPECT_EQ(third->next, second);
  EXPECT_EQ(second->previous, third);

  registry.UnregisterObstacle(second);
  delete second;
  EXPECT_EQ(registry.Find(2), nullptr);
  EXPECT_EQ(third->next, first);
  EXPECT_EQ(first->previous, third);
  EXPECT_EQ(registry.AllocateObstacleNumber(), 2) << "a freed number before the table grows";

  // The call above only looked at number 2, so the first Make here takes it. Obstacles 1 and 3 are
  // still registered, hence the skipped turn: 4093 new ones plus those two fill all 4095 numbers.
  for (int32_t number = 2; number <= bfx::ObstacleRegistry::kLastNumber; ++number) {
    if (number != 3) Make(registry);
  }
  EXPECT_EQ(registry.Find(bfx::ObstacleRegistry::kLastNumber)->id, bfx::ObstacleRegistry::kLastNumber);
  // 0 is the answer when the table is full; it can't be mistaken for an obstacle, as numbers start
  // at 1.
  EXPECT_EQ(registry.AllocateObstacleNumber(), 0);
  registry.UnregisterObstacle(first);
  EXPECT_EQ(registry.AllocateObstacleNumber(), 1);
  delete first;
}

TEST_F(PlannerRecordsTest, DestroyingARegistryDestroysTheObstaclesStillInIt) {
  g_destroyed = 0;
  // A registry of its own, because the default planner's has to outlive the test.
  auto* registry = new (bfx::kCategoryObstacles) bfx::ObstacleRegistry(bfx::GetDefaultSpace());
  Make(*registry);
  Make(*registry);
  CountedObstacle* gone = Make(*registry);
  registry->UnregisterObstacle(gone);
  delete gone;
  EXPECT_EQ(g_destroyed, 1);
  delete registry;
  // One deleted by hand plus the two still registered make 3. The unregistered one must not be
  // destroyed again here.
  EXPECT_EQ(g_destroyed, 3);
}

TEST_F(PlannerRecordsTest, EveryThirtiethStepStoresTheWorkAveragedOverThoseSteps) {
  bfx::Planner& planner = DefaultPlanner();
  // 90 units over 30 steps give 3; until the thirtieth step the average stays at 0.
  planner.AddWork(90);
  for (int i = 0; i < 29; ++i) planner.Tick();
  EXPECT_EQ(planner.GetAverageWork(), 0.0f);
  planner.Tick();
  EXPECT_EQ(planner.GetAverageWork(), 3.0f);
  // Both the sum and the step count restart after an average: 15 / 30 = 0.5, where a running total
  // would give 105 / 60 = 1.75. Update counts as a step just as Tick does.
  planner.AddWork(15);
  for (int i = 0; i < 29; ++i) planner.Update(1.0f);
  EXPECT_EQ(planner.GetAverageWork(), 3.0f);
  planner.Update(1.0f);
  EXPECT_EQ(planner.GetAverageWork(), 0.5f) << "the work since the last average only";
}

TEST_F(PlannerRecordsTest, TheInstanceStartsWithItsCountersAndReplayRecordClear) {
  const bfx::PlannerInstance& instance = *bfx::GetPlannerInstance();
  ASSERT_NE(instance.replay, nullptr);
  EXPECT_EQ(instance.replay->recording, 0u);
  EXPECT_EQ(instance.replay->entry, -1);
  EXPECT_EQ(instance.polylineCounter, 0);
  EXPECT_EQ(instance.linkCounter, 0);
  EXPECT_EQ(instance.obstacleCounter, 0);
  EXPECT_EQ(instance.stripGapOption, 0);
  EXPECT_EQ(instance.crossGraphSwitch, 0);
}

TEST_F(PlannerRecordsTest, ThePlannersChunkHandlerCarriesItsTagTestInEitherByteOrder) {
  const bfx::ChunkHandler* handler = bfx::g_system->resources->FindHandler(bfx::kPlannerChunkId);
  ASSERT_NE(handler, nullptr);
  ASSERT_EQ(handler->test, &bfx::IsPlannerMeshTag);
  // A whole zeroed header, so the test function has a full one to read; only the word at offset 4,
  // the tag, is filled in. The flag passed to it says whether the header's words are byte-swapped,
  // and a tag in native order must fail when read as swapped.
  uint8_t header[sizeof(bfx::MeshResourceHeader)] = {};
  bfx::StoreWord(header + 4, bfx::PlannerMeshTag);
  EXPECT_TRUE(handler->test(false, header));
  EXPECT_FALSE(handler->test(true, header));
  bfx::StoreWord(header + 4, bfx::ByteSwapped(bfx::PlannerMeshTag));
  EXPECT_TRUE(handler->test(true, header));
}

}  // namespace
