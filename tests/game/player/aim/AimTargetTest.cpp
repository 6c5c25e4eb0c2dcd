// The aim point ahead of her chest (or the replicated one) and the aim-target step on a hit
// and a miss.
#include <gtest/gtest.h>

#include "engine/core/statics/Service.h"
#include "game/player/aim/AimTarget.h"
#include "game/player/aim/WeaponAim.h"
#include "tests/game/player/aim/AimWorldFake.h"

namespace test_player {
namespace aim_target_test {

// The hero stands at (10, 20, 0), and the camera at height 100 looks along +y. The combat flags
// are bound by address, so a test can change them later and the aim sees it. `use` follows `world`
// and is destroyed first, so the service slot never outlives the fake behind it.
class AimTargetTest : public testing::Test {
 protected:
  AimTargetTest() {
    world.Live(hero, 1);
    world.Live(enemy, 2);
    hero.position = {10.0f, 20.0f, 0.0f, 1.0f};
    world.chestHeight = 126.0f;
    world.view.position = {0.0f, 0.0f, 100.0f, 1.0f};
    world.view.forward = {0.0f, 1.0f, 0.0f, 0.0f};
    world.tuning.aimRange = 3000.0f;
    world.defaultCameraDistance = 250.0f;
    // A default result makes element 0 valid yet a miss. Without the entry the element would count
    // as invalid.
    world.results[0] = {};
    combatFlags = zyn::WeaponAim::kCombatAimTargetMode;
    aim.BindCombat(&combatByte, &combatFlags);
  }
  AimWorldFake world;
  zyn::ScopedService<zyn::AimWorld> use{zyn::AimWorldSlot(), world};
  zyn::Instance hero;
  zyn::Instance enemy;
  uint8_t combatByte = 0;
  uint32_t combatFlags = 0;
  zyn::WeaponAim aim{&hero};
  zyn::AimTarget target;
};

// The point lies 100 units ahead at chest height: y = 20 - 100 = -80 and z = 0 + 126. A markup
// direction replaces the heading, giving x = 10 + 100 = 110.
TEST_F(AimTargetTest, TheAimPointLiesAheadOfHerChest) {
  const zyn::Vector3& point = zyn::UpdateAimPoint(hero, &target);
  EXPECT_NEAR(point.x, 10.0f, 1e-4f);
  EXPECT_NEAR(point.y, -80.0f, 1e-4f) << "heading 0 faces -y";
  EXPECT_NEAR(point.z, 126.0f, 1e-4f);
  world.hasMarkupDirection = true;
  world.markupDirection = {1.0f, 0.0f, 0.0f, 0.0f};
  zyn::UpdateAimPoint(hero, &target);
  EXPECT_NEAR(target.aimPoint.x, 110.0f, 1e-4f);
  // The markup direction is still set, so this also shows that the replicated point wins over it
  // and is taken unchanged.
  world.hasReplicatedAim = true;
  world.replicatedAim = {7.0f, 8.0f, 9.0f, 1.0f};
  EXPECT_EQ(zyn::UpdateAimPoint(hero, &target).y, 8.0f);
}

TEST_F(AimTargetTest, AHitGivesDistancesInstanceAndGroup) {
  zyn::AimResult hit;
  hit.hit = 1;
  hit.hitKind = zyn::AimResult::kHitPart;
  // The ray starts at the camera position, so both distances come out as 40.
  hit.origin = {0.0f, 0.0f, 100.0f, 1.0f};
  hit.hitPoint = {0.0f, 40.0f, 100.0f, 1.0f};
  hit.endPoint = {0.0f, 3000.0f, 100.0f, 1.0f};
  hit.hitInstance = enemy.handle;
  world.results[0] = hit;
  world.hit.hasPrimitive = true;
  world.hit.group = 6;
  world.aimedPart = enemy.handle;
  world.aimedPartIndex = 2;
  zyn::UpdateAimTarget(aim, 0, &target);
  EXPECT_NEAR(target.aimDistance, 40.0f, 1e-4f);
  EXPECT_NEAR(target.cameraDistance, 40.0f, 1e-4f);
  EXPECT_EQ(target.aimedInstance, enemy.handle);
  EXPECT_EQ(target.aimedGroup, 6);
  EXPECT_EQ(target.hitPoint.y, 40.0f);
  // The far point is 10000 along the view, separate from the ray's end at 3000, and a hit does not
  // pull it in.
  EXPECT_EQ(target.aimPoint.y, 10000.0f) << "the far point";
  EXPECT_EQ(target.aimedPartIndex, 2);
  EXPECT_EQ(target.hitPosition.y, 40.0f);
}

TEST_F(AimTargetTest, AMissReachesTheFarPointWithTheDefaults) {
  // Old values are planted so that the miss has to clear them back to -1.
  target.aimedGroup = 4;
  target.aimedPartIndex = 3;
  zyn::UpdateAimTarget(aim, 0, &target);
  // With no hit the aim distance falls back to the tuning's range and the camera distance to the
  // world's default.
  EXPECT_EQ(target.aimDistance, 3000.0f);
  EXPECT_EQ(target.cameraDistance, 250.0f);
  EXPECT_EQ(target.aimedGroup, -1);
  EXPECT_EQ(target.hitPoint.y, 10000.0f);
  EXPECT_EQ(target.aimedPartIndex, -1);
  EXPECT_FALSE(target.aimedPart.IsSet());
}

TEST_F(AimTargetTest, OutsideTheAimTargetModeNothingChanges) {
  // Without the mode flag the step must leave the target alone; a miss would otherwise have turned
  // the 5 into 3000.
  combatFlags = 0;
  target.aimDistance = 5.0f;
  zyn::UpdateAimTarget(aim, 0, &target);
  EXPECT_EQ(target.aimDistance, 5.0f);
}

}  // namespace aim_target_test
}  // namespace test_player
