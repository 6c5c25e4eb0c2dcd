// The planner's pool of temporary blockers: each a cube obstacle raised by a third of its half
// size and turned 45 degrees, kept until its time, at most 32 at once.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/collision/PlannerObstacles.h"
#include "engine/core/math/Euler.h"
#include "engine/instance/components/NavAgentGlue.h"
#include "engine/navigation/NavTemporaryBlockers.h"

namespace test {
namespace {

// Records each box placed and each glue released; makes glues while `makes` is set.
class RecordingPlanner final : public zyn::PlannerObstacles {
 public:
  // Holds one call's arguments by value, apart from the glue address, so a test can check them
  // after the call has returned.
  struct Box {
    zyn::NavAgentGlue* glue;
    zyn::Vector3 centre;
    zyn::Euler angles;
    zyn::Vector3 halfExtents;
    uint32_t classMask;
    int32_t penalty;
  };
  zyn::NavAgentGlue* CreateGlue(zyn::Instance&) override { return nullptr; }
  // The caller gets ownership of a raw pointer; it is freed only when it comes back through
  // ReleaseGlue.
  zyn::NavAgentGlue* CreateBoxGlue() override { return makes ? new zyn::NavAgentGlue : nullptr; }
  void RegisterObstacle(zyn::NavAgentGlue&, zyn::Instance&, const zyn::CollideObstacleDesc&, uint16_t) override {}
  void RegisterRepulsor(zyn::NavAgentGlue&, zyn::Instance&, const zyn::CollideObstacleDesc&, uint16_t) override {}
  void UpdateObstacle(zyn::NavAgentGlue&, zyn::Instance&) override {}
  void PlaceBoxObstacle(zyn::NavAgentGlue& glue, const zyn::Vector3& centre, const zyn::Euler& angles,
                        const zyn::Vector3& halfExtents, const zyn::NavObstacleSetup* setup, uint32_t classMask) override {
    // The penalty is read here instead of keeping the setup pointer; -1 marks a call made without
    // a setup.
    boxes.push_back({&glue, centre, angles, halfExtents, classMask, setup != nullptr ? setup->penalty : -1});
  }
  // The address is noted before the delete. Entries in `released` therefore serve for comparing
  // addresses and must not be dereferenced.
  void ReleaseGlue(zyn::NavAgentGlue* glue) override {
    released.push_back(glue);
    delete glue;
  }
  bool makes = true;
  std::vector<Box> boxes;
  std::vector<zyn::NavAgentGlue*> released;
};

class NavTemporaryBlockersTest : public ::testing::Test {
 protected:
  // A destructor's body runs before the members are destroyed, so the pool hands its glues back
  // while the planner and its registration still exist.
  ~NavTemporaryBlockersTest() override { pool.RemoveAll(); }

  RecordingPlanner planner;
  // Declared between the planner and the pool: members are destroyed in reverse order, so the
  // registration ends before the planner it refers to.
  zyn::ScopedService<zyn::PlannerObstacles> usePlanner{zyn::PlannerObstaclesSlot(), planner};
  zyn::NavBlockerPool pool;
  zyn::NavObstacleSetup setup = {9, 0, nullptr};
  // A heading of 1 radian rather than 0 shows that the extra turn is added to it: 1 + 0.785 =
  // 1.785.
  zyn::Euler heading = {0.0f, 0.0f, 1.0f, zyn::kEulerOrderDefault};
};

TEST_F(NavTemporaryBlockersTest, ABlockerIsARaisedTurnedCubeThatBlocksUntilItsTime) {
  ASSERT_TRUE(pool.Place({100, 200, 30, 0}, heading, 60.0f, 5000, &setup));
  ASSERT_EQ(planner.boxes.size(), 1u);
  const RecordingPlanner::Box& box = planner.boxes[0];
  EXPECT_FLOAT_EQ(box.centre.x, 100.0f);
  // With a base height of 30 and a half size of 60 the centre lands at 30 + 19.8 = 49.8.
  EXPECT_FLOAT_EQ(box.centre.z, 30.0f + 60.0f * 0.33f) << "raised by a third of its half size";
  EXPECT_FLOAT_EQ(box.angles.z, 1.0f + 0.7853982f) << "turned 45 degrees past the heading";
  EXPECT_EQ(box.halfExtents.x, 60.0f);
  EXPECT_EQ(box.halfExtents.y, 60.0f);
  EXPECT_EQ(box.halfExtents.z, 60.0f);
  EXPECT_EQ(box.classMask, 0xFFFFu) << "every agent class keeps off it";
  EXPECT_EQ(box.penalty, 9) << "the caller's planner set-up";

  pool.RemoveExpired(4999);
  EXPECT_EQ(pool.Count(), 1u) << "still blocking a millisecond before its time";
  EXPECT_TRUE(planner.released.empty());
  // The limit is inclusive: a blocker placed until 5000 goes when the time passed in equals 5000.
  pool.RemoveExpired(5000);
  EXPECT_EQ(pool.Count(), 0u);
  ASSERT_EQ(planner.released.size(), 1u);
  EXPECT_EQ(planner.released[0], box.glue) << "its own obstacle goes";
}

TEST_F(NavTemporaryBlockersTest, OnlyTheExpiredOnesGoAndTheOthersStay) {
  // The times are deliberately out of order, so removal cannot rely on the pool being sorted.
  for (const uint32_t until : {3000u, 1000u, 4000u, 2000u}) ASSERT_TRUE(pool.Place({}, heading, 10.0f, until, &setup));
  pool.RemoveExpired(2500);
  EXPECT_EQ(pool.Count(), 2u);
  ASSERT_EQ(planner.released.size(), 2u);
  EXPECT_EQ(planner.released[0], planner.boxes[1].glue) << "the 1000 ms one";
  // Once the 1000 entry is gone, the last entry, 2000, fills index 1. That index has to be
  // examined again in the same pass, or the 2000 blocker would outlive a call at 2500.
  EXPECT_EQ(planner.released[1], planner.boxes[3].glue) << "the 2000 ms one, moved into its place";
  pool.RemoveExpired(4000);
  EXPECT_EQ(pool.Count(), 0u);
}

TEST_F(NavTemporaryBlockersTest, AFullPoolBadBlockersAndNoPlannerAreRefused) {
  EXPECT_FALSE(pool.Place({}, heading, 0.0f, 1000, &setup)) << "no size";
  EXPECT_FALSE(pool.Place({}, heading, -5.0f, 1000, &setup));
  EXPECT_FALSE(pool.Place({}, heading, 10.0f, 1000, nullptr)) << "no set-up";
  // The arguments below are valid, so this refusal comes from the planner returning no glue;
  // nothing may be counted or placed for it.
  planner.makes = false;
  EXPECT_FALSE(pool.Place({}, heading, 10.0f, 1000, &setup)) << "no obstacle can be made";
  EXPECT_EQ(pool.Count(), 0u);
  EXPECT_TRUE(planner.boxes.empty());

  planner.makes = true;
  // The times run from 1000 to 1031, so RemoveExpired(1000) below frees exactly one place.
  for (uint32_t i = 0; i < zyn::NavTemporaryBlockers::kCapacity; ++i)
    EXPECT_TRUE(pool.Place({}, heading, 10.0f, 1000 + i, &setup));
  EXPECT_FALSE(pool.Place({}, heading, 10.0f, 9000, &setup)) << "all 32 in use";
  EXPECT_EQ(planner.boxes.size(), zyn::NavTemporaryBlockers::kCapacity) << "nothing placed for the refused one";
  pool.RemoveExpired(1000);
  EXPECT_TRUE(pool.Place({}, heading, 10.0f, 9000, &setup)) << "a freed place takes a new one";

  pool.RemoveAll();
  EXPECT_EQ(pool.Count(), 0u);
  // 32 boxes from the fill and one after the expiry make 33; refused calls add to neither list.
  EXPECT_EQ(planner.released.size(), planner.boxes.size()) << "every obstacle is released";
}

TEST(NavTemporaryBlockersSlotTest, ThePlannersPoolIsInForce) {
  // No planner or pool is set up here, so this looks at the default service. The pointer form of
  // dynamic_cast gives null when the object is of another type.
  EXPECT_NE(dynamic_cast<zyn::NavBlockerPool*>(&zyn::GetNavTemporaryBlockers()), nullptr);
}

}  // namespace
}  // namespace test
