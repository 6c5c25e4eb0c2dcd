// The press-time record: where entry 187 is bound, the stamps it takes while her
// press-recording control is down, and the fresh start at Enter and Exit.

#include <gtest/gtest.h>

#include "game/player/Player.h"
#include "game/player/activities/PushPull.h"
#include "tests/game/player/activities/ActivityRig.h"

namespace push_pull_test {

using test_activities::ActivityRig;
using test_activities::BoundHandler;
using test_activities::Role;

TEST(PushPull, PressRecordIsBoundInControllerZero) {
  EXPECT_EQ(BoundHandler(0, 187, Role::kEnter), &zyn::PressRecord_Clear);
  EXPECT_EQ(BoundHandler(0, 187, Role::kExit), &zyn::PressRecord_Clear);
  EXPECT_EQ(BoundHandler(0, 187, Role::kUpdate), &zyn::PressRecord_Update);
  EXPECT_EQ(BoundHandler(1, 187, Role::kUpdate), nullptr);
}

TEST(PushPull, PressRecordStampsEachFrameTheControlIsDown) {
  ActivityRig rig;
  rig.player->pressRecordControl = 31;
  zyn::PlayerControlRecord down;
  down.flags = zyn::PlayerControlRecord::kDown;
  // Another control down is not hers.
  rig.controls.records[30] = down;
  zyn::PressRecord_Update(rig.sc);
  EXPECT_EQ(rig.player->pressTimes.Count(), 0u);
  rig.controls.records[31] = down;
  zyn::PressRecord_Update(rig.sc);
  zyn::PressRecord_Update(rig.sc);
  ASSERT_EQ(rig.player->pressTimes.Count(), 2u);
  EXPECT_LE(rig.player->pressTimes[0], rig.player->pressTimes[1]);  // the game clock never runs back
  rig.controls.records[31] = zyn::PlayerControlRecord{};
  zyn::PressRecord_Update(rig.sc);
  EXPECT_EQ(rig.player->pressTimes.Count(), 2u);
  zyn::PressRecord_Clear(rig.sc);
  EXPECT_EQ(rig.player->pressTimes.Count(), 0u);
}

}  // namespace push_pull_test
