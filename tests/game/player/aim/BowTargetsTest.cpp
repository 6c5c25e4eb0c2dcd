// The bow's aim validation: the first candidate the aim ray passes within its radius, past
// its minimum distance; candidates behind the camera, friendly ones online, and players
// without a bow are skipped.
#include <gtest/gtest.h>

#include "engine/core/statics/Service.h"
#include "game/player/aim/BowTargets.h"
#include "game/player/aim/WeaponAim.h"
#include "tests/game/player/aim/AimWorldFake.h"

namespace test_player {
namespace bow_targets_test {

class BowTargetsTest : public testing::Test {
 protected:
  BowTargetsTest() {
    world.Live(hero, 1);
    world.itemType = zyn::kBowItemType;
    world.view.position = {0.0f, 0.0f, 0.0f, 1.0f};
    world.view.forward = {0.0f, 1.0f, 0.0f, 0.0f};
    for (uint32_t i = 0; i < 3; ++i) {
      world.Live(targets[i], 10 + i);
      entries[i].instance = &targets[i];
      list[i] = &entries[i];
    }
  }
  /// A standing capsule at (x, y) of the radius.
  void Place(uint32_t i, float x, float y, float radius, float minimum = 0.0f) {
    targets[i].position = {x, y, 0.0f, 1.0f};
    world.bowShapes[&targets[i]] = {{x, y, -50.0f, 1.0f}, {x, y, 50.0f, 1.0f}, radius, false, minimum};
  }

  AimWorldFake world;
  zyn::ScopedService<zyn::AimWorld> use{zyn::AimWorldSlot(), world};
  zyn::Instance hero;
  zyn::Instance targets[3];
  FakeSenseEntry entries[3];
  zyn::RCObject* list[3] = {};
  zyn::WeaponAim aim{&hero};
  zyn::BowTargetHit hit;
};

TEST_F(BowTargetsTest, TheFirstCandidateOnTheRayIsTaken) {
  Place(0, 40.0f, 300.0f, 10.0f);  // off the ray
  Place(1, 5.0f, 500.0f, 10.0f);
  Place(2, 0.0f, 200.0f, 10.0f);   // nearer, but later in the list
  ASSERT_TRUE(zyn::ValidateBowTargets(aim, list, 3, &hit));
  EXPECT_EQ(hit.index, 1u);
  EXPECT_NEAR(hit.distance, 500.0f, 0.01f);
  EXPECT_NEAR(hit.point.y, 500.0f, 0.01f);
}

TEST_F(BowTargetsTest, ACandidateBehindTheCameraIsSkipped) {
  Place(0, 0.0f, -300.0f, 10.0f);  // its capsule crosses the ray's line behind the camera
  world.bowShapes[&targets[0]].b = {0.0f, 300.0f, 0.0f, 1.0f};
  Place(1, 0.0f, 700.0f, 10.0f);
  ASSERT_TRUE(zyn::ValidateBowTargets(aim, list, 2, &hit));
  EXPECT_EQ(hit.index, 1u);
}

TEST_F(BowTargetsTest, TheMinimumDistanceAPointAndASphere) {
  Place(0, 0.0f, 100.0f, 10.0f, 150.0f);  // within its minimum distance
  world.bowShapes[&targets[1]] = {{0.0f, 400.0f, 0.0f, 1.0f}, {0.0f, 400.0f, 0.0f, 1.0f}, 5.0f, false, 0.0f};
  targets[1].position = {0.0f, 400.0f, 0.0f, 1.0f};
  ASSERT_TRUE(zyn::ValidateBowTargets(aim, list, 2, &hit));
  EXPECT_EQ(hit.index, 1u) << "a single point is stretched along the aim";
  EXPECT_NEAR(hit.distance, 400.0f, 0.01f);
  // A sphere grows by half its radius at each end: 20 long plus 2 at each end reaches x = 12.
  world.bowShapes[&targets[2]] = {{-10.0f, 600.0f, 0.0f, 1.0f}, {10.0f, 600.0f, 0.0f, 1.0f}, 4.0f, true, 0.0f};
  targets[2].position = {0.0f, 600.0f, 0.0f, 1.0f};
  world.view.position = {-14.0f, 0.0f, 0.0f, 1.0f};
  zyn::RCObject* sphereOnly[1] = {&entries[2]};
  EXPECT_TRUE(zyn::ValidateBowTargets(aim, sphereOnly, 1, &hit)) << "12 + radius 4 reaches 14";
  world.view.position = {-16.5f, 0.0f, 0.0f, 1.0f};
  EXPECT_FALSE(zyn::ValidateBowTargets(aim, sphereOnly, 1, &hit));
}

TEST_F(BowTargetsTest, OnlyABowAndOnlineOnlyWithAimAssistAndNoExcludedFriend) {
  Place(0, 0.0f, 300.0f, 10.0f);
  world.itemType = 3;
  EXPECT_FALSE(zyn::ValidateBowTargets(aim, list, 1, &hit));
  world.itemType = zyn::kBowItemType;
  world.offline = false;
  world.assistAllowed = false;
  EXPECT_FALSE(zyn::ValidateBowTargets(aim, list, 1, &hit));
  world.assistAllowed = true;
  world.friends[&targets[0]] = true;
  world.friendlyExcluded = true;
  EXPECT_FALSE(zyn::ValidateBowTargets(aim, list, 1, &hit));
  world.friendlyExcluded = false;
  EXPECT_TRUE(zyn::ValidateBowTargets(aim, list, 1, &hit));
  EXPECT_FALSE(zyn::ValidateBowTargets(aim, nullptr, 1, &hit));
}

TEST(ClosestSegmentApproachTest, CrossingParallelAndDegenerateSegments) {
  float d2 = 0.0f;
  EXPECT_NEAR(zyn::ClosestSegmentApproach({0, 0, 0, 1}, {0, 10, 0, 1}, {-5, 4, 1, 1}, {5, 4, 1, 1}, &d2), 0.4f, 1e-6f);
  EXPECT_NEAR(d2, 1.0f, 1e-6f);
  EXPECT_EQ(zyn::ClosestSegmentApproach({0, 0, 0, 1}, {0, 10, 0, 1}, {3, 0, 0, 1}, {3, 10, 0, 1}, &d2), 0.0f);
  EXPECT_NEAR(d2, 9.0f, 1e-6f);
  zyn::ClosestSegmentApproach({1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 3, 1}, {1, 1, 3, 1}, &d2);
  EXPECT_NEAR(d2, 4.0f, 1e-6f);
}

}  // namespace bow_targets_test
}  // namespace test_player
