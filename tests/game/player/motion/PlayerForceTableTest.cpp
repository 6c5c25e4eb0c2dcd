// The force table's slots, frames and sum, its body velocity, and the ballistic step with its
// speed limits.
#include <gtest/gtest.h>

#include "engine/instance/components/BallisticComponent.h"
#include "game/player/motion/PlayerForceTable.h"
#include "tests/support/InstanceFixtures.h"

namespace test_player {
namespace force_table_test {

using zyn::PlayerForceTable;
using zyn::Vector3;

// Half of pi in radians. The rounded float leaves a tiny remainder in its cosine, so components
// turned by it are compared with a tolerance.
constexpr float kQuarterTurn = 1.5707964f;

class ForceTableTest : public testing::Test {
 protected:
  ForceTableTest() : instance(&world.Add(3)), table(instance) { record = &zyn::CreateBallisticComponent(*instance); }

  ::test::InstanceWorld world;
  // Members are initialised in declaration order: world must stand before this pointer, and this
  // pointer before the table built from it.
  zyn::Instance* instance;
  PlayerForceTable table;
  zyn::BallisticComponent* record = nullptr;
};

// The threshold is 1/16384, about 0.000061, so 0.00001 falls inside it and 0.0001 outside. Vector
// and scale are stored either way; the frame alone marks the slot as off. Both cases use slot 3,
// so the second also shows a switched-off slot coming back on.
TEST_F(ForceTableTest, AForceWithinOneSixteenThousandthIsStoredButSwitchedOff) {
  struct Case {
    float x;
    uint32_t frame;
  };
  const Case cases[] = {{0.00001f, PlayerForceTable::kFrameOff}, {0.0001f, PlayerForceTable::kFrameWorld}};
  for (const Case& c : cases) {
    table.SetForce(3, PlayerForceTable::kFrameWorld, c.x, 0.0f, 0.0f, "test", 2.0f);
    EXPECT_EQ(table.Slot(3).vector.x, c.x);
    EXPECT_EQ(table.Slot(3).scale, 2.0f);
    EXPECT_EQ(table.Slot(3).frame, c.frame) << c.x;
    // The expected sum is x and not 2x: the slot's scale of 2 is not multiplied in.
    EXPECT_EQ(table.SumForces().x, c.frame == PlayerForceTable::kFrameOff ? 0.0f : c.x);
  }
}

TEST_F(ForceTableTest, GravityZeroLeavesSlotZeroOffAndTheWorldFrame) {
  table.SetGravity(0.0f, "test");
  EXPECT_EQ(table.Slot(0).frame, PlayerForceTable::kFrameOff);
  EXPECT_EQ(table.Slot(0).scale, 1.0f);

  // Gravity and a player-frame body velocity are set first so that the combined call has something
  // to replace. With the quarter turn, (1, 2, 3) read in the player's frame would give a world y
  // of 1, so the 2 below proves it was taken as world.
  table.SetGravity(-2.0f, "test");
  instance->rotation.z = kQuarterTurn;
  table.SetBodyVelocity({1.0f, 0.0f, 0.0f, 0.0f}, PlayerForceTable::kFramePlayer, "test");
  table.SetGravityAndBodyVelocity(PlayerForceTable::kFrameWorld, 0.0f, 1.0f, 2.0f, 3.0f, "test");
  EXPECT_EQ(table.Slot(0).frame, PlayerForceTable::kFrameOff);
  EXPECT_EQ(table.Slot(0).vector.z, 0.0f);
  EXPECT_EQ(table.BodyFrame(), PlayerForceTable::kFrameWorld);
  EXPECT_EQ(record->velocity.y, 2.0f);
}

TEST_F(ForceTableTest, ForcesConvertBetweenFramesAndFrameThreeGivesZero) {
  instance->rotation.z = kQuarterTurn;  // the player's x axis points along world y
  table.SetForce(2, PlayerForceTable::kFramePlayer, 1.0f, 0.0f, 0.0f, "test", 1.0f);
  const Vector3 world = table.GetForce(2, PlayerForceTable::kFrameWorld);
  EXPECT_NEAR(world.x, 0.0f, 1e-6f);
  EXPECT_NEAR(world.y, 1.0f, 1e-6f);
  const Vector3 own = table.GetForce(2, PlayerForceTable::kFramePlayer);
  EXPECT_EQ(own.x, 1.0f);
  const Vector3 none = table.GetForce(2, 3);
  EXPECT_TRUE(none.IsZero());

  table.SetGravity(-1.0f, "test");
  // The sum is in world axes: slot 2's player-frame force is turned to world y before gravity from
  // slot 0 is added.
  const Vector3 sum = table.SumForces();
  EXPECT_NEAR(sum.y, 1.0f, 1e-6f);
  EXPECT_EQ(sum.z, -1.0f);
  const Vector3 back = table.ToPlayerFrame(world);
  EXPECT_NEAR(back.x, 1.0f, 1e-6f);
  EXPECT_NEAR(back.y, 0.0f, 1e-6f);
}

TEST_F(ForceTableTest, WithoutLimitsTheBallisticStepIsPlainMotion) {
  record->velocity = {2.0f, 0.0f, 1.0f, 0.0f};
  record->acceleration = {0.0f, 0.0f, -4.0f, 0.0f};
  Vector3 p = {10.0f, 0.0f, 0.0f, 0.0f};
  table.BallisticStep(p, 0.5f);
  EXPECT_FLOAT_EQ(p.x, 11.0f);
  // The position uses the velocity from before the step: 0.5 x 1 + 0.5 x 0.25 x -4 = 0. The
  // velocity then becomes 1 - 4 x 0.5 = -1.
  EXPECT_FLOAT_EQ(p.z, 0.5f * 1.0f + 0.5f * 0.5f * 0.5f * -4.0f);
  EXPECT_FLOAT_EQ(record->velocity.z, -1.0f);
  EXPECT_EQ(record->third.x, PlayerForceTable::kNoLimit);
}

TEST_F(ForceTableTest, AHorizontalLimitOfZeroStopsOnlyHorizontalMotion) {
  // Zero is a real limit, distinct from kNoLimit. The step also leaves the horizontal limit in the
  // record's third.x.
  table.speedLimits[PlayerForceTable::kHorizontal] = 0.0f;
  record->velocity = {3.0f, 4.0f, -2.0f, 0.0f};
  Vector3 p = {};
  table.BallisticStep(p, 1.0f);
  EXPECT_EQ(p.x, 0.0f);
  EXPECT_EQ(p.y, 0.0f);
  EXPECT_EQ(p.z, -2.0f);
  EXPECT_EQ(record->velocity.z, -2.0f);
  EXPECT_EQ(record->third.x, 0.0f);
}

TEST_F(ForceTableTest, BackwardAndForwardLimitsApplyOnlyToTheirDirection) {
  struct Case {
    float y;
    float expected;
  };
  table.speedLimits[PlayerForceTable::kBackward] = 1.0f;
  table.speedLimits[PlayerForceTable::kForward] = 3.0f;
  table.speedLimits[PlayerForceTable::kSideways] = 0.5f;
  // Negative y is backward and capped at 1, positive y is forward and capped at 3; speeds inside
  // their limit pass unchanged. The sideways limit cuts x from 2 to 0.5 independently of y.
  const Case cases[] = {{-5.0f, -1.0f}, {-0.5f, -0.5f}, {2.0f, 2.0f}, {6.0f, 3.0f}};
  for (const Case& c : cases) {
    record->velocity = {2.0f, c.y, 0.0f, 0.0f};
    Vector3 p = {};
    table.BallisticStep(p, 1.0f);
    EXPECT_FLOAT_EQ(record->velocity.y, c.expected) << c.y;
    EXPECT_FLOAT_EQ(record->velocity.x, 0.5f);
  }
}

TEST_F(ForceTableTest, ClearingASlotReturnsTheBodyToTheWorldFrame) {
  table.SetBodyVelocity({0.0f, 0.0f, 0.0f, 0.0f}, PlayerForceTable::kFrameWorld, "test");
  // A force of 1 is well above the switch-off threshold, so the off frame seen below comes from
  // the clear.
  table.SetForce(4, PlayerForceTable::kFramePlayer, 0.0f, 1.0f, 0.0f, "test", 1.0f);
  table.ClearSlot(4, "test");
  EXPECT_EQ(table.Slot(4).frame, PlayerForceTable::kFrameOff);
  EXPECT_EQ(table.BodyFrame(), PlayerForceTable::kFrameWorld);
  EXPECT_TRUE(table.GetBodyVelocity(3).IsZero());
}

}  // namespace force_table_test
}  // namespace test_player
