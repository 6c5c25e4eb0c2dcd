// Units arriving and leaving while the "BFX multicore" worker simulates: each unit's mesh,
// markup links and switched-on obstacle markup become tasks the worker runs before its next
// step, in the order the unit asked for them, so the links and the obstacle find the mesh
// they stand on; the unit's release takes them out again on the worker.
#include <gtest/gtest.h>

#include "bfx/planner/layers/PlannerLayer.h"
#include "bfx/planner/mesh/AreaPieces.h"
#include "bfx/planner/planner/Planner.h"
#include "bfx/runtime/handles/HandleBlock.h"
#include "bfx/runtime/system/MiddlewareLock.h"
#include "tests/bfx/planner/PlannerWorkerSteps.h"
#include "tests/engine/navigation/UnitNavigationFixture.h"

namespace unit_navigation_thread_test {

constexpr int kRounds = 8;

class UnitNavigationThreadTest : public test::UnitNavigationFixture {
 protected:
  void SetUp() override {
    UnitNavigationFixture::SetUp();
    test::StartPlannerWorker();
  }
  // Everything the arrived unit asked for has run on the worker.
  bool Arrived() {
    bfx::PlannerLayer* ground = Layer(0);
    if (ground == nullptr || ground->GetTileCount() != 1) return false;
    bfx::ResourceHandle links[2];
    const uint32_t found = zyn::CollectMarkupLinks(links, 2, &LinkRecord(0));
    for (uint32_t i = 0; i < found; ++i) {
      if (links[i].GetBlock() == nullptr || links[i].GetBlock()->IsPending()) return false;
    }
    return found == 1 && DefaultPlanner().GetLiveObstacleCount() == 1;
  }
  // An area of the ground under the obstacle is cut.
  bool GroundIsCut() {
    bfx::PlannerLayer* ground = Layer(0);
    if (ground == nullptr || ground->GetTileCount() == 0) return false;
    for (bfx::Area* area : AreasOf(*ground->GetTile(0))) {
      if (area->pieces != nullptr && area->pieces->count != 0) return true;
    }
    return false;
  }
  static bool Gone() {
    bfx::PlannerLayer* ground = Layer(0);
    return (ground == nullptr || ground->GetTileCount() == 0) && DefaultPlanner().GetLiveObstacleCount() == 0;
  }
};

TEST_F(UnitNavigationThreadTest, UnitsArriveAndLeaveWhileTheWorkerSimulates) {
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    zyn::StreamUnit& unit = Load(
        "navmesh ground\n"
        "navlink 0 -1 250,250,0* 1750,250,0*\n"
        "navobstacle -1 1000 1000 0 100 100 50 on\n");
    // The worker is busy with a step when the unit arrives: what the unit asks for waits for it.
    test::SimulateWithWorkerBusy();
    zyn::ActivateUnitNavigation(unit, zyn::kWholeUnitPart);
    {
      const bfx::MiddlewareLock lock;  // the unit's tasks wait for the next drain
      EXPECT_FALSE(Arrived());
      EXPECT_EQ(DefaultPlanner().GetLiveObstacleCount(), 0);
    }
    test::StepPlannerWorkerWhile([&] { return !Arrived(); });
    {
      const bfx::MiddlewareLock lock;
      EXPECT_EQ(zyn::GetUnitNavigationCounts().resources, 1u);
      EXPECT_EQ(zyn::GetUnitNavigationCounts().links, 1u);
      EXPECT_EQ(zyn::GetUnitNavigationCounts().obstacles, 1u);
      EXPECT_TRUE(GroundIsCut());
    }
    bfx::Simulate(test::kPlannerWorkerFrame, nullptr);
    zyn::ReleaseUnitNavigation(unit, true);
    test::StepPlannerWorkerWhile([] { return !Gone(); });
    const bfx::MiddlewareLock lock;
    EXPECT_EQ(zyn::GetUnitNavigationCounts().resources, 0u);
    EXPECT_EQ(zyn::GetUnitNavigationCounts().links, 0u);
    EXPECT_EQ(zyn::GetUnitNavigationCounts().obstacles, 0u);
  }
}

}  // namespace unit_navigation_thread_test
