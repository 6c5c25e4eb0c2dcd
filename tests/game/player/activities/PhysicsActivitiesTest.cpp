// The physics activities: the jump take-off by kind with its gravity, the launch to a point
// and the targeted jumps, the fall velocity hand-over, the bounce off a hit, the height kept
// in water, and the bindings.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <vector>

#include "engine/core/math/Scalar.h"
#include "engine/core/Ptr32.h"
#include "engine/core/math/Angles.h"
#include "engine/instance/InstanceArray.h"
#include "game/player/activities/movement/JumpTuning.h"
#include "game/player/activities/PhysicsActivities.h"
#include "game/player/statecontrol/StateControlRunCounters.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/game/player/activities/FakeGroundProbes.h"
#include "game/player/services/PlayerAnimRootMotion.h"
#include "tests/game/player/activities/FakePhysicsWorld.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "engine/physics/PhysicsBody.h"

namespace physics_activities_test {

using test_activities::ActivityRig;
using test_activities::BoundHandler;
using test_activities::Near;
using test_activities::Role;
using test_activities::Tuning;
using zyn::PlayerForceTable;
using zyn::Vector3;

// Runs player state handlers directly on a test rig and checks what they leave behind: body
// velocity, gravity force, grab link, water height, queued messages and layer motion targets.
// Inputs come from two places, tuning floats handed to the rig at construction by byte offset, and
// numbered state entries set afterwards, so the handler call has to come last. Tables that drive a
// rig build a fresh one for each row, which keeps one row's velocity or messages out of the next.
// Several tests preload a nonzero value to tell "left alone" from "written as zero". Z is up and
// forward at heading 0 is -y.
constexpr uint32_t kJumpAt = 4700;          // where the fixture keeps its jump tuning
constexpr uint16_t kRecordValueType = 50;   // a value naming a record of the object data
constexpr float kGravity = -2.0f;

// Lays out one 24-byte jump tuning from kJumpAt on and appends it to whatever tuning the caller
// passes in. The launch is written with positive y as forward, so (0, 10, 20) means 10 ahead and
// 20 up before the heading turns it.
Tuning JumpFixture(int32_t kind, float x, float y, float z, int32_t headingKind, Tuning more = {}) {
  // Tuning entries are floats, so the integer's bits are carried over unchanged. A plain
  // conversion of 6 would store 6.0f, which reads back as 0x40C00000 instead of kind 6.
  more.push_back({kJumpAt + 0, std::bit_cast<float>(kind)});
  more.push_back({kJumpAt + 4, x});
  more.push_back({kJumpAt + 8, y});
  more.push_back({kJumpAt + 12, z});
  more.push_back({kJumpAt + 16, std::bit_cast<float>(headingKind)});
  more.push_back({kJumpAt + 20, kGravity});
  return more;
}

// Takes the address inside this rig's own record, so the rig must exist first and the entry is of
// no use to another rig. The value's type matters as much as its word: the take-off refuses a
// float in entry 103.
void PointAtJump(ActivityRig& rig, uint32_t offset = kJumpAt) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(rig.player->record);
  rig.SetValue(103, kRecordValueType, zyn::Ptr32<const uint8_t>(bytes + offset).Word());
}

Vector3 Gravity(const ActivityRig& rig) {
  return rig.player->forceTable.GetForce(PlayerForceTable::kGravitySlot, PlayerForceTable::kFrameWorld);
}

// The fake is a member, so it is built after the base rig and destroyed before it.
struct PhysicsRig : ActivityRig {
  explicit PhysicsRig(const Tuning& tuning = {}) : ActivityRig(tuning) {}
  test_activities::FakePhysicsWorld physics;
};

TEST(PhysicsActivities, TheFamilyIsBoundInControllerZero) {
  using zyn::StateHandler;
  struct Row {
    int32_t entry;
    Role role;
    StateHandler handler;
  };
  // Entries 44 and 45 bind one handler under both enter and continue, so continuing into the state
  // computes the launch just as entering does. Entry 251 pairs an enter that stores the fall
  // velocity with an exit that applies it.
  const Row rows[] = {
      {44, Role::kEnter, &zyn::JumpToTarget_Enter44},        {44, Role::kContinue, &zyn::JumpToTarget_Enter44},
      {45, Role::kEnter, &zyn::JumpToTarget_Enter45},        {45, Role::kContinue, &zyn::JumpToTarget_Enter45},
      {245, Role::kUpdate, &zyn::Water_HoldDepth_Update},    {246, Role::kUpdate, &zyn::Water_SinkToDepth_Update},
      {251, Role::kEnter, &zyn::Physics_FallVelocity_Enter}, {251, Role::kContinue, &zyn::Physics_FallVelocity_Enter},
      {251, Role::kExit, &zyn::Physics_SetFallVelocity_Exit}, {250, Role::kEnter, &zyn::Physics_LandingPush_Enter},
      {93, Role::kEnter, &zyn::Anim_ExtendTravel_Enter},
      {252, Role::kPreEnter, &zyn::Physics_ApplyCollideForce_PreEnter},
      {255, Role::kEnter, &zyn::Physics_ApplyJumpVelocity_Enter},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(BoundHandler(0, r.entry, r.role), r.handler) << r.entry;
    // Controller 1 must have no handler for the same entry and role; a family bound in both
    // controllers would pass the line above and fail here.
    EXPECT_EQ(BoundHandler(1, r.entry, r.role), nullptr) << r.entry;
  }
}

// Tuning (0, 10, 20), heading kind 1 (her own heading), take-off kind 6: 10 forward, 20 up.
TEST(PhysicsActivities, TakeOffRotatesTheLaunchToThePredictedHeading) {
  PhysicsRig rig(JumpFixture(6, 0.0f, 10.0f, 20.0f, 1));
  PointAtJump(rig);
  rig.hero->rotation.z = 0.5f;
  rig.controls.device = 2;
  // The old force differs from the tuned one in x and z, so the check below proves that the slot
  // is replaced. Adding to it would give (1, 0, -11) instead of (0, 0, -2).
  rig.player->forceTable.SetForce(PlayerForceTable::kGravitySlot, PlayerForceTable::kFrameWorld, 1.0f, 0.0f, -9.0f,
                                  "before", 1.0f);
  zyn::Physics_ApplyJumpVelocity_Enter(rig.sc);
  const Vector3 forward = zyn::DirectionFromHeading(0.5f);
  // Only the horizontal part turns with the heading; the 20 up goes through unchanged.
  EXPECT_TRUE(Near(rig.BodyVelocity(), {10.0f * forward.x, 10.0f * forward.y, 20.0f, 0.0f}));
  EXPECT_TRUE(Near(Gravity(rig), {0.0f, 0.0f, kGravity, 0.0f}));
  EXPECT_NEAR(rig.player->locomotion.grabLink.predictedHeading, 0.5f, 1e-6f);
  EXPECT_EQ(rig.player->currentJump.takeOffKind, 6);
  EXPECT_EQ(rig.player->currentJump.gravity, kGravity);
  // An absolute count, so the counter has to stand at zero when the handler runs.
  EXPECT_EQ(zyn::GetStateControlRunCounters().takeOffs, 1u) << "the run's summary counts the take-off";
  // The jump button's flag is cleared and set again on her device.
  ASSERT_EQ(rig.physics.buttons.size(), 2u);
  // The order is part of the check: flag 0 first, then flag 1. The device must be the 2 set on the
  // rig's controls.
  EXPECT_EQ(rig.physics.buttons[0].device, 2);
  EXPECT_EQ(rig.physics.buttons[0].button, 215);
  EXPECT_EQ(rig.physics.buttons[0].flag, 0);
  EXPECT_EQ(rig.physics.buttons[1].flag, 1);
}

TEST(PhysicsActivities, TakeOffKinds) {
  const Vector3 body = {2.0f, -4.0f, 6.0f, 0.0f};
  struct Case {
    int32_t kind;
    float step;
    Vector3 expected;  // launch (0, 10, 0) at heading 0 is (0, -10, 0); momentum scale 0.5
  };
  // Worked from body (2, -4, 6) and scale 0.5: the scaled momentum is (1, -2, 3). Kinds 3 and 8
  // use it alone, kind 4 adds the launch for -10 - 2 = -12 in y, and kind 5 does the same but
  // drops the body's z. Kind 2 ignores body and launch and divides source 4 by the step, so (3, 0,
  // 1) at step 2 gives (1.5, 0, 0.5); a zero step must skip that division.
  const Case cases[] = {
      {2, 0.0f, {3.0f, 0.0f, 1.0f, 0.0f}},    // source 4 unscaled at a zero step
      {2, 2.0f, {1.5f, 0.0f, 0.5f, 0.0f}},    // source 4 per frame
      {3, 1.0f, {1.0f, -2.0f, 3.0f, 0.0f}},   // body x momentum scale
      {8, 1.0f, {1.0f, -2.0f, 3.0f, 0.0f}},
      {4, 1.0f, {1.0f, -12.0f, 3.0f, 0.0f}},  // launch + body x scale
      {5, 1.0f, {1.0f, -12.0f, 0.0f, 0.0f}},  // launch + flat body x scale
  };
  for (const Case& c : cases) {
    PhysicsRig rig(JumpFixture(c.kind, 0.0f, 10.0f, 0.0f, 1));
    PointAtJump(rig);
    rig.clock.step = c.step;
    rig.player->momentumScale = 0.5f;
    rig.SetBodyVelocity(body);
    // Present in every row, so the rows of the other kinds also show that source 4 does not leak
    // into their result.
    rig.player->AddSourceVector({3.0f, 0.0f, 1.0f, 0.0f}, 4);
    zyn::Physics_ApplyJumpVelocity_Enter(rig.sc);
    EXPECT_TRUE(Near(rig.BodyVelocity(), c.expected)) << c.kind << " step " << c.step;
  }
  // Kind 1 takes the grab link's jump velocity from her frame.
  PhysicsRig rig(JumpFixture(1, 0.0f, 10.0f, 0.0f, 1));
  PointAtJump(rig);
  rig.hero->rotation.z = 1.0f;
  // Here forward is negative y, unlike the tuning's launch: -5 comes out as 5 along her heading.
  // The tuned launch of 10 must not show up in the result.
  rig.player->locomotion.grabLink.jumpVelocity = {0.0f, -5.0f, 7.0f, 0.0f};
  zyn::Physics_ApplyJumpVelocity_Enter(rig.sc);
  const Vector3 forward = zyn::DirectionFromHeading(1.0f);
  EXPECT_TRUE(Near(rig.BodyVelocity(), {5.0f * forward.x, 5.0f * forward.y, 7.0f, 0.0f}));
}

// Each row breaks one condition, and the handlers must then leave velocity, gravity and the
// take-off count untouched. The remote row has a valid record, so it is the control kind alone
// that stops it.
TEST(PhysicsActivities, TakeOffNeedsARecordInsideItsSection) {
  struct Case {
    const char* what;
    bool remote;
    int32_t how;  // 0 none, 1 a float value, 2 past the record's end, 3 the record
  };
  const Case cases[] = {
      {"no value", false, 0}, {"a number", false, 1}, {"outside the section", false, 2}, {"a remote copy", true, 3}};
  for (const Case& c : cases) {
    PhysicsRig rig(JumpFixture(6, 0.0f, 10.0f, 20.0f, 1));
    if (c.how == 1) rig.SetFloat(103, 1.0f);
    if (c.how == 2) {  // the record's last 16 bytes would lie past the section's end
      const zyn::StateControlSection& section = rig.sc->Data().Section();
      const auto* record = reinterpret_cast<const uint8_t*>(rig.player->record);
      // Places the tuning 8 bytes before the section's end, so its first 8 bytes fit and the other
      // 16 do not. Checking only the start address would let this row through.
      PointAtJump(rig, static_cast<uint32_t>(section.begin + section.size - 8 - record));
    }
    if (c.how == 3) PointAtJump(rig);
    if (c.remote) rig.player->controlKind = zyn::Player::kControlRemote;
    // A nonzero velocity, so that a handler writing zeros would be caught.
    rig.SetBodyVelocity({1.0f, 0.0f, 0.0f, 0.0f});
    zyn::Physics_ApplyJumpVelocity_Enter(rig.sc);
    zyn::JumpToTarget_Enter44(rig.sc);
    EXPECT_TRUE(Near(rig.BodyVelocity(), {1.0f, 0.0f, 0.0f, 0.0f})) << c.what;
    EXPECT_TRUE(Gravity(rig).IsZero()) << c.what;
    EXPECT_EQ(zyn::GetStateControlRunCounters().takeOffs, 0u) << c.what;
  }
}

// The launch speed up is the one that runs out exactly at the target's height. For a rise of 100
// at gravity -2 it is sqrt(2 x 2 x 100) = 20, which takes 10 frames, so the 30 and 40 across need
// 3 and 4 per frame. A target level with the start or below it has no such arc, and the zero
// vector stands for "no launch".
TEST(PhysicsActivities, LaunchToPointReachesItAtTheTopOfTheArc) {
  const Vector3 a = {10.0f, 20.0f, 5.0f, 0.0f};
  EXPECT_TRUE(zyn::PlayerPhysics::LaunchToPoint(a, {40.0f, 60.0f, 0.0f, 0.0f}, kGravity).IsZero());  // below
  EXPECT_TRUE(zyn::PlayerPhysics::LaunchToPoint(a, {40.0f, 60.0f, 5.0f, 0.0f}, kGravity).IsZero());  // level
  const Vector3 b = {40.0f, 60.0f, 105.0f, 0.0f};  // 50 away, 100 up
  const Vector3 v = zyn::PlayerPhysics::LaunchToPoint(a, b, kGravity);
  const float top = v.z / -kGravity;  // frames to the top
  EXPECT_NEAR(v.z * top + 0.5f * kGravity * top * top, 100.0f, 1e-3f);
  EXPECT_NEAR(v.x * top, 30.0f, 1e-3f);
  EXPECT_NEAR(v.y * top, 40.0f, 1e-3f);
  // Straight up: no horizontal part.
  const Vector3 up = zyn::PlayerPhysics::LaunchToPoint(a, {10.0f, 20.0f, 25.0f, 0.0f}, kGravity);
  // With no distance to cover, the sideways parts must be plain zeros. The speed is sqrt(2 x 2 x
  // 20) = sqrt(80).
  EXPECT_TRUE(Near(up, {0.0f, 0.0f, std::sqrt(80.0f), 0.0f}));
}

// The rows bracket the switch between the two aims without pinning it: a rise of 40 still aims
// halfway, at (15, 0, 20), while a rise of 60 aims at the point itself.
TEST(PhysicsActivities, JumpToTargetAimsHalfwayOrAtThePoint) {
  struct Case {
    float rise;  // of the point below the target above her
    bool aimsAtPoint;
  };
  for (const Case& c : {Case{40.0f, false}, Case{60.0f, true}, Case{0.0f, false}}) {
    PhysicsRig rig(JumpFixture(6, 0.0f, 0.0f, 0.0f, 1));
    PointAtJump(rig);
    zyn::Instance& target = rig.p.rig.world.Add(777);
    // Cancels the constant that the handler applies to the target's height, so the point it works
    // with lies exactly c.rise above her and the rows stay valid if the constant changes.
    target.position = {30.0f, 0.0f, -zyn::kJumpTargetDrop44 + c.rise, 0.0f};
    rig.player->jumpTarget = zyn::HandleOf(&target);
    // A marker value: in the level row it must survive, which shows that a zero launch is not
    // stored over the old velocity.
    rig.player->locomotion.grabLink.jumpVelocity = {9.0f, 9.0f, 9.0f, 0.0f};
    zyn::JumpToTarget_Enter44(rig.sc);
    const zyn::MarkupLink& link = rig.player->locomotion.grabLink;
    if (c.rise <= 0.0f) {
      EXPECT_TRUE(Near(link.jumpVelocity, {9.0f, 9.0f, 9.0f, 0.0f}));  // level: nothing
      continue;
    }
    const Vector3 p = {30.0f, 0.0f, c.rise, 0.0f};
    const Vector3 aim = c.aimsAtPoint ? p : Vector3{15.0f, 0.0f, c.rise / 2.0f, 0.0f};
    const Vector3 v = zyn::PlayerPhysics::LaunchToPoint({}, aim, kGravity);
    EXPECT_TRUE(Near(link.jumpVelocity, v)) << c.rise;  // her frame is the world's at heading 0
    EXPECT_NEAR(link.heading, zyn::HeadingOf({1.0f, 0.0f, 0.0f, 0.0f}), 1e-6f);
  }
}

// Enter scales the proxy's velocity by entry 539 and stores it in her frame; exit turns it back
// into the world and gives it to the body. The scale is applied once: -8 becomes -4 and stays -4
// on exit.
TEST(PhysicsActivities, FallVelocityIsCarriedThroughHerFrame) {
  PhysicsRig rig;
  rig.SetFloat(539, 0.5f);
  rig.physics.proxy = {0.0f, -8.0f, -4.0f, 0.0f};  // forward and down at heading 0
  zyn::Physics_FallVelocity_Enter(rig.sc);
  // Forward is stored as positive y here, so the world's -4 reads 4. Enter and exit must agree on
  // that sign, or she would leave the state moving backwards.
  EXPECT_TRUE(Near(rig.player->locomotion.grabLink.jumpVelocity, {0.0f, 4.0f, -2.0f, 0.0f}));
  zyn::Physics_SetFallVelocity_Exit(rig.sc);
  EXPECT_TRUE(Near(rig.BodyVelocity(), {0.0f, -4.0f, -2.0f, 0.0f}));
}

// A vertical cap hands the lost speed to the horizontal part: (3, 4, 12) has length 13, so with z
// cut to 5 the rest is sqrt(169 - 25) = 12, split as (7.2, 9.6). A horizontal cap only shortens:
// (6, 8) becomes (3, 4). A hit straight up has no direction to hand speed to and none to face.
TEST(PhysicsActivities, CollideForceLimitsAndFacing) {
  struct Case {
    const char* what;
    Vector3 hit;
    float vertical, horizontal;
    float yaw;
    Vector3 expected;
    float heading;
  };
  const float back = zyn::HeadingOf({0.6f, 0.8f, 0.0f, 0.0f});
  const Case cases[] = {
      {"vertical limit keeps the length", {3.0f, 4.0f, 12.0f, 0.0f}, 5.0f, 0.0f, back, {7.2f, 9.6f, 5.0f, 0.0f}, back},
      {"horizontal limit", {6.0f, 8.0f, 1.0f, 0.0f}, 0.0f, 5.0f, back, {3.0f, 4.0f, 1.0f, 0.0f}, back},
      {"straight up is only capped, her facing kept", {0.0f, 0.0f, 12.0f, 0.0f}, 5.0f, 0.0f, 0.25f,
       {0.0f, 0.0f, 5.0f, 0.0f}, 0.25f},
      {"pushed from behind faces away", {3.0f, 4.0f, 0.0f, 0.0f}, 0.0f, 0.0f, zyn::WrapAnglePi(back + 3.0f),
       {3.0f, 4.0f, 0.0f, 0.0f}, zyn::WrapAnglePi(back + 3.14159265f)},
  };
  for (const Case& c : cases) {
    PhysicsRig rig;
    rig.physics.hit = c.hit;
    // A zero in the table leaves the entry unset, which means no limit and not a limit of zero.
    if (c.vertical > 0.0f) rig.SetFloat(574, c.vertical);
    if (c.horizontal > 0.0f) rig.SetFloat(573, c.horizontal);
    rig.hero->rotation.z = c.yaw;
    zyn::Physics_ApplyCollideForce_PreEnter(rig.sc);
    EXPECT_TRUE(Near(rig.BodyVelocity(), c.expected, 1e-4f)) << c.what;
    EXPECT_TRUE(Near(rig.player->GetCarriedVelocity(), c.expected, 1e-4f)) << c.what;
    const zyn::MarkupLink& link = rig.player->locomotion.grabLink;
    EXPECT_NEAR(link.heading, c.heading, 1e-5f) << c.what;
    // She turns to whichever of the push's heading or its opposite lies within a quarter turn. In
    // the last row she stands 3 radians off the push, so the opposite is only about 0.14 away. The
    // difference is wrapped because the two angles may lie on either side of pi.
    EXPECT_LE(std::fabs(zyn::WrapAnglePi(link.heading - c.yaw)), 1.5707964f) << c.what;
    EXPECT_EQ(link.traversalType, 39) << c.what;
  }
}

TEST(PhysicsActivities, WaterHoldRisesByItsSpeedAndSinksByTheLimit) {
  struct Case {
    const char* what;
    float z;
    float step;
    float expected;
  };
  // Surface 100, depth 553 = 10 (target 90), rise 2, sinking limit -3.
  const Case cases[] = {
      {"0.5 below rises 0.5", 89.5f, 1.0f, 90.0f},
      {"5 below rises 2", 85.0f, 1.0f, 87.0f},
      {"far above sinks by the limit", 95.0f, 1.0f, 92.0f},
      {"the limit over the frame step", 95.0f, 2.0f, 93.5f},
      {"a stopped frame sinks nothing", 95.0f, 0.0f, 95.0f},
  };
  for (const Case& c : cases) {
    // Offset 816 is the speed per frame and 820 the sinking limit. The limit is divided by the
    // frame step, so at step 2 she sinks 3 / 2 = 1.5, from 95 to 93.5, and a zero step must give
    // no movement.
    PhysicsRig rig({{816, 2.0f}, {820, -3.0f}});
    rig.player->locomotion.inWater = true;
    rig.player->locomotion.waterSurface = 100.0f;
    rig.SetFloat(553, 10.0f);
    rig.clock.step = c.step;
    rig.hero->position.z = c.z;
    zyn::Water_HoldDepth_Update(rig.sc);
    EXPECT_NEAR(rig.hero->position.z, c.expected, 1e-4f) << c.what;
  }
  // Out of water, or with her flag byte's bit 3 set: nothing.
  for (bool inWater : {false, true}) {
    // Each pass closes one gate: the first is out of the water with the flag left alone, the
    // second is in the water with the flag set.
    PhysicsRig rig({{816, 2.0f}});
    rig.player->locomotion.inWater = inWater;
    if (inWater) rig.player->hangOptions = zyn::Player::kNoWaterDepthHold;
    rig.player->locomotion.waterSurface = 100.0f;
    rig.hero->position.z = 50.0f;
    zyn::Water_HoldDepth_Update(rig.sc);
    EXPECT_EQ(rig.hero->position.z, 50.0f) << inWater;
  }
}

// The move is the speed, stopped at the target: from 92 a full step would reach 90, so she lands
// on 91. Below the target nothing lifts her back, unlike the hold. Without a depth there is no
// stop, so 80 goes on to 78.
TEST(PhysicsActivities, WaterSinkNeverRaises) {
  struct Case {
    const char* what;
    bool depth;
    float z;
    float expected;
  };
  // Surface 100, wave 1, depth 10: target 91; speed 2 per frame.
  const Case cases[] = {
      {"above the depth sinks by the speed", true, 95.0f, 93.0f},
      {"close above lands on it", true, 92.0f, 91.0f},
      {"below the depth stays", true, 80.0f, 80.0f},
      {"no depth sinks on", false, 80.0f, 78.0f},
  };
  for (const Case& c : cases) {
    PhysicsRig rig({{816, 2.0f}});
    rig.world.wave = 1.0f;
    rig.player->locomotion.waterSurface = 100.0f;
    // The depth is negative here and positive in the hold test, yet both targets lie 10 below the
    // water; keep the signs as they are when editing either test.
    if (c.depth) rig.SetFloat(553, -10.0f);
    rig.hero->position.z = c.z;
    zyn::Water_SinkToDepth_Update(rig.sc);
    EXPECT_NEAR(rig.hero->position.z, c.expected, 1e-4f) << c.what;
  }
}

// Landing on what her ground element holds pushes it down by how fast she comes down on it
// (against its own motion), scaled by her weight and the landing tuning.
TEST(PhysicsActivities, LandingPushesTheBodySheLandsOn) {
  zyn::ConstructRigidbodyComponentArray();
  struct Case {
    const char* what;
    bool element, bodyMoves, carried;
    float strength;
    float impulseZ;  // 0: no message
  };
  // Her weight 80, scale 0.5, strength 2: the push is 20 per unit of speed.
  const Case cases[] = {
      {"a still support", true, false, false, 2.0f, -200.0f},
      {"a support sinking at 4", true, true, false, 2.0f, -120.0f},
      {"entry 542: her carried velocity", true, false, true, 2.0f, -60.0f},
      {"no element: nothing", false, false, false, 2.0f, 0.0f},
      {"no strength: nothing", true, false, false, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    // The value at 1804 selects ground element 3, which is why the floor's handle goes into
    // probes.elements[3] below.
    PhysicsRig rig({{7880, 80.0f}, {4608, 0.5f}, {4612, c.strength}, {1804, test_activities::Halves(3, 0)}});
    test_activities::FakeElements probes;
    zyn::ScopedService<zyn::PlayerGroundProbes> use(zyn::PlayerGroundProbesSlot(), probes);
    zyn::Instance& floor = rig.p.rig.world.Add(4871);
    zyn::PhysicsBody body;
    body.Reset(nullptr);
    body.SetLinearVelocity({0.0f, 0.0f, c.bodyMoves ? -4.0f : 0.0f, 0.0f});
    // The component points at a body on this pass's stack, so it has to be removed before the pass
    // ends.
    zyn::CreateRigidbodyComponent(floor, nullptr)->body = &body;
    if (c.element) probes.elements[3].hitInstance = zyn::HandleOf(&floor);
    // The sideways 5 must not reach the impulse, which is expected to be purely vertical.
    rig.SetBodyVelocity({5.0f, 0.0f, -10.0f, 0.0f});
    rig.player->SetCarriedVelocity({0.0f, 0.0f, -3.0f, 0.0f});
    if (c.carried) rig.SetBool(542, true);
    zyn::Physics_LandingPush_Enter(rig.sc);
    const zyn::PhysicsMessage* m = rig.player->physicsMessages.At(0);
    if (c.impulseZ == 0.0f) {
      EXPECT_EQ(m, nullptr) << c.what;
    } else {
      ASSERT_NE(m, nullptr) << c.what;
      EXPECT_EQ(m->kind, zyn::PhysicsMessage::kImpulse) << c.what;
      EXPECT_EQ(m->target.uniqueId, zyn::HandleOf(&floor).uniqueId) << c.what;
      EXPECT_EQ(m->source.uniqueId, zyn::HandleOf(rig.hero).uniqueId) << c.what;
      EXPECT_EQ(m->secondSource.uniqueId, zyn::HandleOf(rig.hero).uniqueId) << c.what;
      EXPECT_TRUE(Near(m->vector, {0.0f, 0.0f, c.impulseZ, 0.0f})) << c.what;
      EXPECT_FLOAT_EQ(m->value, c.strength) << c.what;
    }
    zyn::RemoveRigidbodyComponent(floor);
  }
}

// Rising off the support pushes nothing; the queue keeps at most eight messages.
TEST(PhysicsActivities, LandingPushNeedsAFallAndAFreeSlot) {
  zyn::ConstructRigidbodyComponentArray();
  PhysicsRig rig({{7880, 80.0f}, {4608, 0.5f}, {4612, 2.0f}, {1804, test_activities::Halves(3, 0)}});
  test_activities::FakeElements probes;
  zyn::ScopedService<zyn::PlayerGroundProbes> use(zyn::PlayerGroundProbesSlot(), probes);
  // This floor gets no rigid body component, and the falls below still queue their pushes.
  zyn::Instance& floor = rig.p.rig.world.Add(4872);
  probes.elements[3].hitInstance = zyn::HandleOf(&floor);
  rig.SetBodyVelocity({0.0f, 0.0f, 1.0f, 0.0f});
  zyn::Physics_LandingPush_Enter(rig.sc);
  EXPECT_EQ(rig.player->physicsMessages.At(0), nullptr);
  rig.SetBodyVelocity({0.0f, 0.0f, -1.0f, 0.0f});
  // Runs one time more than there are slots, so the last landing meets a full queue and must be
  // dropped without harm.
  for (uint32_t i = 0; i <= zyn::PhysicsMessageQueue::kSlots; ++i) zyn::Physics_LandingPush_Enter(rig.sc);
  EXPECT_NE(rig.player->physicsMessages.At(zyn::PhysicsMessageQueue::kSlots - 1), nullptr);
  // Queuing directly reports the full queue through its result, which the handler's calls above
  // cannot show.
  EXPECT_FALSE(rig.player->QueuePhysicsMessage({}));
}

// The state animation's whole root travel, the same for every index asked.
class FixedRootTravel final : public zyn::PlayerAnimRootMotion {
 public:
  bool RootMotion(zyn::Instance&, int32_t index, zyn::Quaternion* q, Vector3* t) override {
    // Kept so the test can tell that the index came from the state's animation argument; -1 means
    // the handler never asked.
    asked = index;
    *q = {0.0f, 0.0f, 0.0f, 1.0f};
    *t = travel;
    return true;
  }
  int32_t asked = -1;
  Vector3 travel = {};
};

// Entry 218's float stretches the travel of the state's animation (turned by her rotation,
// mirrored with the layer) by that much more along it, from where the layer's root is headed.
TEST(PhysicsActivities, TravelExtensionStretchesTheStateAnimationsTravel) {
  // The target is the layer's present target plus the travel lengthened by entry 218. With 10 in
  // the entry, 100 ahead becomes 110, and from x = 5 that is (5, -110). Mirroring flips 30 to -30,
  // which lengthens to -40 and ends at -35. A zero travel has no direction to lengthen along, so
  // nothing is set.
  struct Case {
    const char* what;
    bool number;     // entry 218 a float (else a bool)
    uint16_t kind;   // the state's animation record
    Vector3 travel;  // of the animation
    bool mirrored;
    float heading;
    Vector3 target;  // {} and no target: nothing
    bool moves;
  };
  const Case cases[] = {
      {"straight ahead", true, 1, {0, -100, 0, 0}, false, 0.0f, {5, -110, 0, 0}, true},
      {"turned a quarter", true, 1, {0, -100, 0, 0}, false, zyn::kHalfPi, {115, 0, 0, 0}, true},
      {"mirrored", true, 1, {30, 0, 0, 0}, true, 0.0f, {-35, 0, 0, 0}, true},
      {"a bool in 218", false, 1, {0, -100, 0, 0}, false, 0.0f, {}, false},
      {"no animation of her table", true, 2, {0, -100, 0, 0}, false, 0.0f, {}, false},
      {"no travel", true, 1, {0, 0, 0, 0}, false, 0.0f, {}, false},
  };
  for (const Case& c : cases) {
    ActivityRig rig;
    FixedRootTravel root;
    zyn::ScopedService<zyn::PlayerAnimRootMotion> use(zyn::PlayerAnimRootMotionSlot(), root);
    root.travel = c.travel;
    // Declared after the rig and so destroyed before it, which is why the rig must not keep
    // pointing at it.
    zyn::StateControlState state = {};
    state.animKind = c.kind;
    state.animArgument = 14;
    rig.sc->currentState = &state;
    if (c.number) rig.SetFloat(218, 10.0f);
    else rig.SetBool(218, true);
    rig.hero->rotation.z = c.heading;
    test::RecordingLayer& layer = rig.p.rig.ownerSide.layers[0];
    layer.flag20 = c.mirrored;
    // A start away from the origin, so a target computed from the travel alone would miss by 5 in
    // x.
    layer.motionTargetPosition = {5, 0, 0, 0};
    zyn::Anim_ExtendTravel_Enter(rig.sc);
    // Cleared before the checks, since the continue and a failed ASSERT both leave the scope
    // early.
    rig.sc->currentState = nullptr;
    if (!c.moves) {
      EXPECT_TRUE(layer.motionTargets.empty()) << c.what;
      continue;
    }
    ASSERT_EQ(layer.motionTargets.size(), 1u) << c.what;
    EXPECT_EQ(root.asked, 14) << c.what;
    EXPECT_FALSE(layer.motionTargets[0].withRotation) << c.what;
    EXPECT_TRUE(Near(layer.motionTargets[0].position, c.target, 1e-3f)) << c.what;
    EXPECT_LT(layer.motionTargets[0].time, 0.0f) << c.what;
  }
}

}  // namespace physics_activities_test
