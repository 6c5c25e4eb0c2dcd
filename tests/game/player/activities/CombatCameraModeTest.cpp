// Entry 181 of controller 3: the combat camera setting it selects and the activity bit it
// leaves, both only for a player object.

#include <gtest/gtest.h>

#include "engine/instance/Instance.h"
#include "game/player/activities/weapon/CombatCameraMode.h"
#include "game/player/combat/PlayerCombat.h"
#include "tests/game/player/activities/ActivityRig.h"

namespace combat_camera_mode_test {

using test_activities::ActivityRig;
using test_activities::BoundHandler;
using test_activities::Role;

constexpr uint8_t kActivityBit = 1u << 2;

TEST(CombatCameraMode, EntryIsBoundInControllerThree) {
  EXPECT_EQ(BoundHandler(3, 181, Role::kEnter), &zyn::CombatCameraMode_Select);
  EXPECT_EQ(BoundHandler(3, 181, Role::kContinue), &zyn::CombatCameraMode_Select);
  EXPECT_EQ(BoundHandler(3, 181, Role::kExit), &zyn::CombatCameraMode_Exit);
}

// A setting no table names brings the default view back (value 1.0); the activity bit follows
// entry 516 on leaving. An object that is no player object is left alone.
TEST(CombatCameraMode, APlayerObjectSelectsTheSettingAndLeavesTheBitOfEntry516) {
  for (const bool playerObject : {true, false}) {
    for (const bool bit : {true, false}) {
      ActivityRig rig;
      ASSERT_NE(rig.player->combat, nullptr);
      rig.p.object.flagWord = playerObject ? zyn::ObjectData::kPlayerObject : 0u;
      zyn::PlayerCombat& combat = *rig.player->combat;
      combat.cameraSettingValue = 0.5f;
      combat.activityFlags = bit ? 0 : kActivityBit;
      rig.SetInt(644, 77);
      if (bit) rig.SetBool(516, true);
      zyn::CombatCameraMode_Select(rig.sc);
      EXPECT_EQ(combat.cameraSettingValue, playerObject ? 1.0f : 0.5f) << playerObject;
      zyn::CombatCameraMode_Exit(rig.sc);
      const bool expected = playerObject ? bit : !bit;
      EXPECT_EQ((combat.activityFlags & kActivityBit) != 0, expected) << playerObject << bit;
    }
  }
}

}  // namespace combat_camera_mode_test
