// The player's gravity step with its ground snap, and a synchronised animation target taken
// ahead of its time or placed at once after it.
#include <gtest/gtest.h>

#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "engine/instance/components/BallisticComponent.h"
#include "game/player/Player.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/combat/SyncAnimMessage.h"
#include "game/player/placement/GroundTracker.h"
#include "tests/game/player/PlayerFixtures.h"
#include "tests/game/player/statecontrol/StateControlRig.h"
#include "tests/support/InstanceFixtures.h"

namespace test_traversal {
namespace ground_step_test {

using zyn::Vector3;

// The fixture puts a player on a bare instance at x 10, with equal current and previous positions,
// so her horizontal move is zero until a test changes it. Members are built in the order they are
// declared: the world must come before the hero it adds, and the hero before the player that
// points at her.
class GroundStepTest : public testing::Test {
 protected:
  GroundStepTest() : hero(world.Add(7)), player(&hero) {
    record.Attach(hero);
    hero.position = {10.0f, 0.0f, 0.0f, 1.0f};
    hero.previousPosition = hero.position;
    // ApplyGravityStep leaves height and velocity alone without this bit. It is or-ed in, so the
    // other bits of the word keep their starting values.
    player.flagWord |= zyn::Player::kFlagGravity;
    zyn::CreateBallisticComponent(hero);  // her body velocity
  }
  void Velocity(float z) {
    player.forceTable.SetBodyVelocity({0.0f, 0.0f, z, 0.0f}, zyn::PlayerForceTable::kFrameWorld, "test");
  }
  float VelocityZ() const { return player.forceTable.GetBodyVelocity(zyn::PlayerForceTable::kFrameWorld).z; }

  test::InstanceWorld world;
  test_player::PlayerRecordBytes record;
  zyn::Instance& hero;
  zyn::Player player;
  zyn::GroundContactResult ground;
};

TEST_F(GroundStepTest, TheSnapIsHerHorizontalMoveAtLeastFiveAndNoDeeperThanTheFallLimit) {
  struct Case {
    float moved;
    float minimumFallSpeed;
    float snap;
  } cases[] = {
      {0.0f, -100.0f, -5.0f},  // standing still: still 5 down
      {0.0f, -2.0f, -2.0f},    // a fall limit smaller than 5 holds the snap
      {8.0f, -100.0f, -8.0f},  // her horizontal move
  };
  for (const Case& c : cases) {
    hero.position = {10.0f, 0.0f, 0.0f, 1.0f};
    // Her previous x is set back by the wanted move, and z by 3. In the last row a distance with
    // height in it would be about 8.54, so a snap of exactly 8 shows that z is left out.
    hero.previousPosition = {10.0f - c.moved, 0.0f, 3.0f, 1.0f};  // a vertical move does not count
    // Cleared in each row, so the value read below comes from this row's step alone.
    player.snapAccumulator = {};
    player.minimumFallSpeed = c.minimumFallSpeed;
    player.ApplyGravityStep(ground);
    EXPECT_FLOAT_EQ(hero.position.z, c.snap) << c.moved << " " << c.minimumFallSpeed;
    EXPECT_FLOAT_EQ(player.snapAccumulator.z, c.snap);
  }
}

TEST_F(GroundStepTest, TheFallSpeedIsHeldBetweenTheLimitAndZero) {
  // With the limit at -4 the speed is clamped into -4 to 0: 3 becomes 0, -10 becomes -4, and -1
  // lies inside and stays.
  player.minimumFallSpeed = -4.0f;
  Velocity(3.0f);
  player.ApplyGravityStep(ground);
  EXPECT_FLOAT_EQ(VelocityZ(), 0.0f) << "rising stops";
  Velocity(-10.0f);
  player.ApplyGravityStep(ground);
  EXPECT_FLOAT_EQ(VelocityZ(), -4.0f);
  Velocity(-1.0f);
  player.ApplyGravityStep(ground);
  EXPECT_FLOAT_EQ(VelocityZ(), -1.0f);
}

TEST_F(GroundStepTest, WithoutGravityNothingSnapsOrSlows) {
  player.flagWord &= ~zyn::Player::kFlagGravity;
  Velocity(-10.0f);
  player.ApplyGravityStep(ground);
  EXPECT_FLOAT_EQ(hero.position.z, 0.0f);
  EXPECT_FLOAT_EQ(VelocityZ(), -10.0f);
}

class SyncAnimTest : public GroundStepTest {
 protected:
  zyn::SyncAnimMessage Message(float startMs, float targetMs) {
    zyn::SyncAnimMessage m;
    m.commandKind = 0;
    m.commandArgument = 12;
    m.position = {4.0f, 5.0f, 6.0f, 0.0f};
    m.rotation = {0.0f, 0.0f, 1.25f, 0.0f};
    m.startTime = startMs;
    m.targetTime = targetMs;
    return m;
  }
  test::RecordingLayer& Layer() { return owner.layers[0]; }

  test::RigOwner owner;
  test::RigClock clock;  // the game clock stands at 10000 ms
  // Declared after owner and clock, so both objects exist before they are handed to the slots and
  // outlive these two scopes.
  zyn::ScopedService<zyn::StateControlOwner> useOwner{zyn::StateControlOwnerSlot(), owner};
  zyn::ScopedService<zyn::ShellNeighbour> useClock{zyn::ShellNeighbourSlot(), clock};
};

TEST_F(SyncAnimTest, ATargetTimeAheadBecomesTheLayersTargetAndALateStartCatchesUp) {
  // Against the clock's 10000 the start lies 1000 ms back, so the layer is advanced by that much,
  // while the target time is still 500 ms ahead and the pose goes to the layer instead of to her.
  player.combat->TakeSyncAnimTarget(Message(9000.0f, 10500.0f));
  ASSERT_EQ(Layer().commands.size(), 1u);
  EXPECT_EQ(Layer().commands[0], "0:12");
  ASSERT_EQ(Layer().advances.size(), 1u);
  EXPECT_FLOAT_EQ(Layer().advances[0], 1000.0f) << "started 1000 ms ago";
  ASSERT_EQ(Layer().motionTargets.size(), 1u);
  EXPECT_FLOAT_EQ(Layer().motionTargets[0].time, 5.0f);
  EXPECT_FLOAT_EQ(Layer().motionTargets[0].position.y, 5.0f);
  EXPECT_FLOAT_EQ(hero.position.x, 10.0f) << "she is not moved";
}

TEST_F(SyncAnimTest, APassedTargetTimePlacesHerAtOnce) {
  // The target time lies 10 ms behind the clock, so position and rotation are written to her
  // directly. The start equals the clock, which leaves no lateness to catch up.
  player.combat->TakeSyncAnimTarget(Message(10000.0f, 9990.0f));
  EXPECT_TRUE(Layer().motionTargets.empty());
  EXPECT_TRUE(Layer().advances.empty()) << "no late start";
  EXPECT_FLOAT_EQ(hero.position.x, 4.0f);
  EXPECT_FLOAT_EQ(hero.position.y, 5.0f);
  EXPECT_FLOAT_EQ(hero.position.z, 6.0f);
  EXPECT_FLOAT_EQ(hero.rotation.z, 1.25f);
}

TEST_F(SyncAnimTest, WithoutAFirstLayerNothingHappens) {
  owner.hasAnimation = false;
  // The same message places her at x 4 in the test above, so x staying at 10 shows that the
  // missing layer stops the placement too.
  player.combat->TakeSyncAnimTarget(Message(10000.0f, 9990.0f));
  EXPECT_FLOAT_EQ(hero.position.x, 10.0f);
}

}  // namespace ground_step_test
}  // namespace test_traversal
