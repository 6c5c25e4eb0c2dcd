// The small activities: the heading a targeted jump leaves, the state timer, the exit stamp
// and the state-event timer, with their bindings.

#include <gtest/gtest.h>

#include "game/player/activities/OtherActivities.h"
#include "game/player/statecontrol/StateControlEntry.h"
#include "tests/game/player/activities/ActivityRig.h"

namespace other_activities_test {

using test_activities::ActivityRig;
using test_activities::BoundHandler;
using test_activities::Role;

TEST(OtherActivities, EntriesAreBoundInControllerZero) {
  EXPECT_EQ(BoundHandler(0, 44, Role::kExit), &zyn::JumpToTarget_Exit);
  EXPECT_EQ(BoundHandler(0, 45, Role::kExit), &zyn::JumpToTarget_Exit);
  EXPECT_EQ(BoundHandler(0, 105, Role::kEnter), &zyn::StateTimer_Enter);
  EXPECT_EQ(BoundHandler(0, 105, Role::kUpdate), &zyn::StateTimer_Update);
  EXPECT_EQ(BoundHandler(0, 106, Role::kEnter), &zyn::StateTimer_Reset);
  EXPECT_EQ(BoundHandler(0, 349, Role::kExit), &zyn::ExitStamp_Exit);
  EXPECT_EQ(BoundHandler(0, 341, Role::kEnter), static_cast<zyn::StateHandler>(&zyn::DoNothing));
}

TEST(OtherActivities, TargetedJumpLeavesHerLevelAtTheLinkHeading) {
  ActivityRig rig;
  rig.hero->rotation = {0.2f, -0.1f, 3.0f, 0};
  rig.player->locomotion.grabLink.heading = 1.25f;
  zyn::JumpToTarget_Exit(rig.sc);
  EXPECT_EQ(rig.hero->rotation.x, 0.0f);
  EXPECT_EQ(rig.hero->rotation.y, 0.0f);
  EXPECT_EQ(rig.hero->rotation.z, 1.25f);
}

TEST(OtherActivities, StateTimerCountsSecondsUpToItsLimit) {
  ActivityRig rig;
  zyn::StateTimer_Reset(rig.sc);
  zyn::StateTimer_Update(rig.sc);  // no limit: stays
  EXPECT_EQ(rig.sc->work.activity.stateTimer, 0.0f);
  rig.SetFloat(390, 0.05f);
  rig.clock.step = 1.0f;
  zyn::StateTimer_Update(rig.sc);
  EXPECT_NEAR(rig.sc->work.activity.stateTimer, 0.033333332f, 1e-6f);
  zyn::StateTimer_Update(rig.sc);
  zyn::StateTimer_Update(rig.sc);  // past the limit: stops
  EXPECT_NEAR(rig.sc->work.activity.stateTimer, 0.066666664f, 1e-6f);
  zyn::StateTimer_Enter(rig.sc);  // starts at the limit itself
  EXPECT_NEAR(rig.sc->work.activity.stateTimer, 0.05f, 1e-7f);
}

TEST(OtherActivities, ExitStampAndStateEventTimer) {
  ActivityRig rig;
  rig.clock.playMs = 4321;
  zyn::ExitStamp_Exit(rig.sc);
  EXPECT_EQ(rig.sc->work.activity.exitStamp349, 4321u);
  EXPECT_FALSE(zyn::PlayerStateEvent::ResetTimer(rig.sc));
  EXPECT_EQ(rig.player->stateEventTimer, 30.0f);
}

}  // namespace other_activities_test
