// The dodge jump and the jump take-off: the dodge direction rule, the launch set-up, the
// parabola and its apex, and the take-off's markup type 18, with the bindings.

#include <gtest/gtest.h>

#include "game/player/PlayerFamily.h"
#include "game/player/activities/movement/DodgeJump.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/game/player/activities/FakePhysicsWorld.h"

namespace dodge_jump_test {

using test_activities::ActivityRig;
using test_activities::BoundHandler;
using test_activities::FakePhysicsWorld;
using test_activities::Near;
using test_activities::Role;
using zyn::PlayerForceTable;
using zyn::Vector3;

TEST(DodgeJump, EntriesAreBoundInControllerZero) {
  EXPECT_EQ(BoundHandler(0, 157, Role::kPreEnter), &zyn::PlayerJump::PrepareLaunch);
  EXPECT_EQ(BoundHandler(0, 157, Role::kUpdate), &zyn::DodgeJump_Update);
  EXPECT_EQ(BoundHandler(0, 157, Role::kExit), &zyn::DodgeJump_Exit);
  EXPECT_EQ(BoundHandler(0, 73, Role::kEnter), &zyn::JumpTakeOff_Enter);
  EXPECT_EQ(BoundHandler(0, 73, Role::kUpdate), &zyn::JumpTakeOff_Update);
  EXPECT_EQ(BoundHandler(0, 73, Role::kExit), &zyn::JumpTakeOff_Exit);
}

TEST(DodgeJump, DirectionRule) {
  struct Case {
    int32_t direction;
    float y;
  };
  // These are single values, not a range: 411 lies between 410 and 413 and still negates y. 454
  // gives 0, and the values outside the list that keeps y negate it, 0 and -1 included.
  const Case cases[] = {{410, 3.0f}, {413, 3.0f}, {414, 3.0f}, {417, 3.0f}, {450, 3.0f},
                        {453, 3.0f}, {454, 0.0f}, {411, -3.0f}, {0, -3.0f},  {-1, -3.0f}};
  for (const Case& c : cases) EXPECT_EQ(zyn::DodgeDirectionY(c.direction, 3.0f), c.y) << c.direction;
}

TEST(DodgeJump, LaunchSetUpCutsSidewaysForDirection454) {
  for (bool cut : {false, true}) {
    ActivityRig rig;
    FakePhysicsWorld physics;
    physics.launch = {1.0f, 2.0f, 3.0f, 0.0f};
    // 454 cuts y to 0. Without entry 230 y is kept as it is, which differs from a direction of 0
    // or -1, where the direction rule negates it.
    if (cut) rig.SetInt(230, 454);
    zyn::PlayerJump::PrepareLaunch(rig.sc);
    const Vector3 expected = {1.0f, cut ? 0.0f : 2.0f, 3.0f, 0.0f};
    EXPECT_TRUE(Near(rig.player->locomotion.grabLink.jumpVelocity, expected)) << cut;
    EXPECT_EQ(rig.player->launchBytes[0], 0);
    // Set here and cleared again by DodgeJump_Exit.
    EXPECT_EQ(rig.player->launchBytes[1], 1);
  }
}

TEST(DodgeJump, ParabolaNeedsTheTableEnabled) {
  struct Case {
    const char* what;
    bool enabled;
    bool direction;
    Vector3 body;  // at heading 0 her frame is the world's
  };
  const Case cases[] = {
      {"no direction keeps y, negated into her frame", true, false, {1.0f, -2.0f, 3.0f, 0.0f}},
      {"direction 411 negates y first", true, true, {1.0f, 2.0f, 3.0f, 0.0f}},
      {"disabled: nothing", false, false, {}},
  };
  for (const Case& c : cases) {
    ActivityRig rig;
    // Cleared first, so the zero expected in the disabled row shows that nothing was written.
    rig.SetBodyVelocity({});
    rig.player->forceTable.SetGravityEnabled(c.enabled ? 1 : 0);
    // PrepareLaunch fills this field when it runs; here it is written directly, so the parabola is
    // tested alone.
    rig.player->locomotion.grabLink.jumpVelocity = {1.0f, 2.0f, 3.0f, 0.0f};
    if (c.direction) rig.SetInt(230, 411);
    zyn::DodgeJump_PreContinue(rig.sc);
    EXPECT_TRUE(Near(rig.BodyVelocity(), c.body)) << c.what;
    if (!c.enabled) continue;
    EXPECT_EQ(rig.player->moveKind, zyn::Player::kMotionDodge) << c.what;
    EXPECT_FLOAT_EQ(rig.player->forceTable.GetForce(PlayerForceTable::kGravitySlot, PlayerForceTable::kFrameWorld).z,
                    zyn::kDefaultGravity);
  }
}

TEST(DodgeJump, FallsOncePastTheApexUnlessTheRiseIsHeld) {
  struct Case {
    int32_t mode;
    float vz;
    int32_t after;
  };
  // Only a downward speed ends the rise: at 0, the apex itself, mode 16 stays, and at -1 it
  // becomes 275. Mode 18 is held and stays 18 while she falls.
  const Case cases[] = {{16, 1.0f, 16}, {16, 0.0f, 16}, {16, -1.0f, 275}, {18, -1.0f, 18}};
  for (const Case& c : cases) {
    ActivityRig rig;
    rig.player->moveKind = c.mode;
    rig.SetBodyVelocity({0.0f, 0.0f, c.vz, 0.0f});
    zyn::DodgeJump_Update(rig.sc);
    EXPECT_EQ(rig.player->moveKind, c.after) << c.mode << " " << c.vz;
  }
}

// Byte 0 takes the flag from the physics service and byte 1, left at 1 by the launch set-up, goes
// back to 0.
TEST(DodgeJump, ExitTakesTheHeldItemFlagAndRestoresEveryLayersSpeed) {
  ActivityRig rig;
  FakePhysicsWorld physics;
  physics.heldItemFlag = true;
  rig.player->launchBytes[1] = 1;
  zyn::DodgeJump_Exit(rig.sc);
  EXPECT_EQ(rig.player->launchBytes[0], 1);
  EXPECT_EQ(rig.player->launchBytes[1], 0);
  for (const auto& layer : rig.p.rig.ownerSide.layers) {
    // One recorded speed per layer: the reset to 1 is made once, and the size is checked before
    // the first element is read.
    ASSERT_EQ(layer.speeds.size(), 1u);
    EXPECT_EQ(layer.speeds[0], 1.0f);
  }
}

TEST(DodgeJump, TakeOffClearsSwimmingAndMarksType18AnimationsEnded) {
  ActivityRig rig;
  // The slot is filled first so that Enter has a swimming speed to switch off; otherwise the off
  // frame could be the slot's initial state.
  rig.player->forceTable.SetForce(PlayerForceTable::kVerticalSpeedSlot, PlayerForceTable::kFrameWorld, 0.0f, 0.0f,
                                  2.0f, "swim", 1.0f);
  zyn::JumpTakeOff_Enter(rig.sc);
  EXPECT_EQ(rig.player->moveKind, zyn::Player::kMotionTakeOff);
  EXPECT_EQ(rig.player->forceTable.Slot(PlayerForceTable::kVerticalSpeedSlot).frame, PlayerForceTable::kFrameOff);
  rig.clock.step = 1.5f;
  rig.sc->work.animFrameCounter = 0;
  zyn::JumpTakeOff_Update(rig.sc);
  EXPECT_EQ(rig.sc->work.animFrameCounter, 0);
  rig.player->locomotion.grabLink.traversalType = 18;
  zyn::JumpTakeOff_Update(rig.sc);
  zyn::JumpTakeOff_Update(rig.sc);
  // Two Updates with type 18 leave it at 1, so the mark does not add up frame by frame.
  EXPECT_EQ(rig.sc->work.animFrameCounter, 1);
  // The timer also runs in the Update before type 18 was set: 3 Updates of 1.5 make 4.5.
  EXPECT_FLOAT_EQ(rig.sc->work.activity.physics.takeOffTimer, 4.5f);
  // Turned just before Exit, so the stored heading must be the one she has on leaving.
  rig.hero->rotation.z = 0.75f;
  zyn::JumpTakeOff_Exit(rig.sc);
  EXPECT_FLOAT_EQ(rig.player->locomotion.grabLink.predictedHeading, rig.hero->rotation.z);
}

}  // namespace dodge_jump_test
