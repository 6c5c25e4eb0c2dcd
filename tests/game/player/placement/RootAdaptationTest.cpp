// The vertical corrections of the player's root after physics: the root drop spring toward the
// height her lowest planted limb asks for, and the height follower she hands the carrier's
// motion to; and the history's past positions read over the object data's span.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/anim/ik/LimbLockController.h"
#include "game/player/placement/RootAdaptation.h"
#include "tests/game/player/motion/MotionFixtures.h"

namespace test_player {
namespace root_adaptation_test {

using zyn::LimbDropReading;
using zyn::RootAdaptation;
using zyn::RootDropSpring;
using zyn::Vector3;

constexpr float kZ = 1000.0f;
constexpr float kFrequency = 2.0f;
constexpr float kDamping = 1.0f;
// Far deeper than the limb distances used here, so the maximum takes no part unless a test passes
// a smaller one.
constexpr float kDeep = 500.0f;

// A limb whose goal lies `below` under where it reaches now.
LimbDropReading Limb(float below, int32_t kind) {
  // The goal comes first and the present reach second: Limb(4, 1) has its goal at 996 and reaches
  // 1000. A negative value puts the goal above the limb.
  return {{0.0f, 0.0f, kZ - below, 0.0f}, {0.0f, 0.0f, kZ, 0.0f}, kind};
}

TEST(RootDropSpringTest, AStepThatIsNotPositiveKeepsTheSpringAndItsLastDrop) {
  // NaN is in the list because it compares false with everything: a check for a step of zero or
  // less would let it through and spoil the height and velocity for good.
  for (const float g : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    RootDropSpring spring;
    spring.Begin(kZ);
    // One real step first, so that there is a drop and a moving spring to keep.
    const float first = spring.Step(kZ, kZ - 30.0f, 1.0f, kFrequency, kDamping);
    const RootDropSpring before = spring;
    EXPECT_EQ(spring.Step(kZ, kZ - 30.0f, g, kFrequency, kDamping), first) << "step " << g;
    EXPECT_EQ(spring.height, before.height);
    EXPECT_EQ(spring.velocity, before.velocity);
    EXPECT_EQ(spring.previousTarget, before.previousTarget);
    EXPECT_TRUE(std::isfinite(spring.lastDrop));
  }
}

TEST(RootDropSpringTest, TheDropStaysWithinTwoHundredEitherWay) {
  RootDropSpring down;
  down.Begin(kZ);
  // A stiff spring toward a target 900 below reaches past the limit at once.
  EXPECT_EQ(down.Step(kZ, kZ - 900.0f, 1.0f, 30.0f, 1.0f), -200.0f);
  // The stored height is held at the limit too, at 1000 - 200 = 800. Otherwise the spring would
  // run on below the drop it answers and would have to climb back before the drop changed.
  EXPECT_EQ(down.height, kZ - 200.0f);
  RootDropSpring up;
  up.Begin(kZ + 500.0f);  // the physics left her root far above the instance
  // Frequency and damping of zero give the spring no pull, so the 500 between her root and the
  // instance is cut to 200.
  EXPECT_EQ(up.Step(kZ, kZ, 1.0f, 0.0f, 0.0f), 200.0f);
}

TEST(RootDropSpringTest, TheSpringSettlesOnItsTarget) {
  RootDropSpring spring;
  spring.Begin(kZ);
  float drop = 0.0f;
  for (int frame = 0; frame < 120; ++frame) drop = spring.Step(kZ, kZ - 12.0f, 1.0f, kFrequency, kDamping);
  EXPECT_NEAR(drop, -12.0f, 0.01f);
  EXPECT_EQ(spring.lastDrop, drop);
}

TEST(RootAdaptationTest, TheLowestLimbSetsTheTarget) {
  RootAdaptation r;
  // The goals lie at 996, 991 and 1003. The lowest, 991 of kind 2, becomes the target; its kind
  // and goal are kept beside the spring.
  const LimbDropReading limbs[] = {Limb(4.0f, 1), Limb(9.0f, 2), Limb(-3.0f, 3)};
  const float drop = r.Drop(kZ, kZ, limbs, 3, kDeep, 1.0f, kFrequency, kDamping);
  EXPECT_LT(drop, 0.0f);
  EXPECT_EQ(r.lowestLimbKind, 2);
  EXPECT_EQ(r.lowestLimbGoal.z, kZ - 9.0f);
  EXPECT_EQ(r.spring.previousTarget, kZ - 9.0f);
}

// A goal above the limb and an empty list, here a null pointer with count 0, both mean there is
// nothing to reach down for. A spring at rest is then not started, and the drop is exactly 0.
TEST(RootAdaptationTest, WithoutALimbTheRestingSpringStaysInactive) {
  RootAdaptation r;
  const LimbDropReading above[] = {Limb(-5.0f, 1)};  // a goal above the limb lowers nothing
  EXPECT_EQ(r.Drop(kZ, kZ, above, 1, kDeep, 1.0f, kFrequency, kDamping), 0.0f);
  EXPECT_EQ(r.Drop(kZ, kZ, nullptr, 0, kDeep, 1.0f, kFrequency, kDamping), 0.0f);
  EXPECT_EQ(r.spring.active, 0);
}

TEST(RootAdaptationTest, ADropDeeperThanTheMaximumIsIgnoredAndTheSpringReturns) {
  RootAdaptation r;
  const LimbDropReading limb[] = {Limb(20.0f, 1)};
  float drop = 0.0f;
  // Ten frames build up a real drop, so that the next step has something to return from.
  for (int frame = 0; frame < 10; ++frame) drop = r.Drop(kZ, kZ, limb, 1, kDeep, 1.0f, kFrequency, kDamping);
  ASSERT_LT(drop, -5.0f);
  // The limb asks for 20 but the maximum is now 10. The limb is left out altogether rather than
  // cut to 10, so the target becomes her own height and the drop shrinks over the following steps
  // instead of jumping to 0.
  const float next = r.Drop(kZ, kZ, limb, 1, 10.0f, 1.0f, kFrequency, kDamping);
  EXPECT_GT(next, drop) << "the spring heads back toward her height";
  EXPECT_EQ(r.spring.previousTarget, kZ);
}

TEST(RootAdaptationTest, AStoppedClockAnswersTheLastDrop) {
  RootAdaptation r;
  const LimbDropReading limb[] = {Limb(20.0f, 1)};
  const float drop = r.Drop(kZ, kZ, limb, 1, kDeep, 1.0f, kFrequency, kDamping);
  // A step of 0 repeats the earlier answer, so she does not pop up while the clock stands still.
  EXPECT_EQ(r.Drop(kZ, kZ, limb, 1, kDeep, 0.0f, kFrequency, kDamping), drop);
  RootAdaptation fresh;
  EXPECT_EQ(fresh.Drop(kZ, kZ, limb, 1, kDeep, 0.0f, kFrequency, kDamping), 0.0f);
  EXPECT_EQ(fresh.spring.active, 0) << "a stopped clock does not start the spring";
}

// Records what the follower was asked.
class FakeFollow final : public zyn::PlayerHeightFollow {
 public:
  // The answer is fixed and the follower is left unchanged, so its active byte and velocity stay
  // as a test sets them.
  float Step(zyn::HeightFollower& follower, float step, const Vector3& position, const Vector3& carrier, bool reset,
             zyn::InstanceHandle) override {
    ++calls;
    lastStep = step;
    lastPosition = position;
    lastCarrier = carrier;
    lastReset = reset;
    // Taken at the time of the call, which shows whether the player filled in the follower before
    // handing it over.
    enabled = follower.enabled;
    return answer;
  }
  int calls = 0;
  float lastStep = 0.0f;
  Vector3 lastPosition = {};
  Vector3 lastCarrier = {};
  bool lastReset = false;
  uint8_t enabled = 0;
  float answer = 3.0f;
};

class PlayerRootAdaptationTest : public ::testing::Test {
 protected:
  // The order of these members matters: the player reference needs the rig, and the scoped service
  // needs the fake it installs. Members are destroyed in reverse, so the service is released
  // before the fake goes away.
  MotionRig rig;
  zyn::Player& player = *rig.player;
  FakeFollow follow;
  zyn::ScopedService<zyn::PlayerHeightFollow> useFollow{zyn::PlayerHeightFollowSlot(), follow};
};

// Neither the link nor the byte is set here, so the update ends the drop instead of easing it out.
// The remembered -7 is cleared as well, since it is what a stopped clock would answer.
TEST_F(PlayerRootAdaptationTest, WithoutALinkOrTheAlwaysByteTheDropStops) {
  player.rootAdaptation.spring.Begin(kZ);
  player.rootAdaptation.spring.lastDrop = -7.0f;
  EXPECT_EQ(player.UpdateRootDrop(rig.hero->position), 0.0f);
  EXPECT_EQ(player.rootAdaptation.spring.active, 0);
  EXPECT_EQ(player.rootAdaptation.spring.lastDrop, 0.0f);
}

TEST_F(PlayerRootAdaptationTest, ACarrierRisingTwentyUnitsResetsTheSpringAndTellsTheFollower) {
  player.rootAdaptation.limbDropAlways = 1;
  player.rootAdaptation.spring.Begin(kZ);
  // Just above the limit of 20. The comparison is strict, as the second half shows with exactly
  // 20.
  player.carriedMotion = {0.0f, 0.0f, 20.5f, 0.0f};
  EXPECT_EQ(player.UpdateRootDrop(rig.hero->position), 0.0f);
  EXPECT_EQ(player.rootAdaptation.spring.active, 0);
  player.UpdateHeightFollow(rig.hero->position);
  EXPECT_EQ(follow.lastCarrier.z, 20.5f) << "the follower drops its offset on such a rise";
  player.carriedMotion = {0.0f, 0.0f, 20.0f, 0.0f};
  // The fast rise stopped the spring, so it has to be started again before the test can show that
  // it is kept.
  player.rootAdaptation.spring.Begin(kZ);
  player.UpdateRootDrop(rig.hero->position);
  EXPECT_EQ(player.rootAdaptation.spring.active, 1) << "a rise of exactly 20 keeps it";
}

TEST_F(PlayerRootAdaptationTest, AFastFollowerOrTheBlockedByteHoldsTheDrop) {
  player.rootAdaptation.limbDropAlways = 1;
  player.rootAdaptation.spring.Begin(kZ);
  // The follower's velocity counts while the follower is active, so both are set. The second half
  // clears the active byte, which leaves the blocked byte as the one reason for the drop to stop.
  player.rootAdaptation.follower.active = 1;
  player.rootAdaptation.follower.velocity = -1.5f;
  EXPECT_EQ(player.UpdateRootDrop(rig.hero->position), 0.0f);
  EXPECT_EQ(player.rootAdaptation.spring.active, 0);
  player.rootAdaptation.follower.active = 0;
  player.rootAdaptation.blocked = 1;
  player.rootAdaptation.spring.Begin(kZ);
  EXPECT_EQ(player.UpdateRootDrop(rig.hero->position), 0.0f);
  EXPECT_EQ(player.rootAdaptation.spring.active, 0);
}

TEST_F(PlayerRootAdaptationTest, TheFollowerResetsWhileSheFollowsNothing) {
  player.rootAdaptation.followerEnabledSource = 1;
  rig.clock.frameTime = 0.5f;
  // The 3 is the fake's answer handed back unchanged, and the frame time of 0.5 reaches the
  // follower as its step.
  EXPECT_EQ(player.UpdateHeightFollow({1.0f, 2.0f, 3.0f, 0.0f}), 3.0f);
  EXPECT_TRUE(follow.lastReset);
  EXPECT_EQ(follow.enabled, 1) << "the enabled source is copied in first";
  EXPECT_EQ(follow.lastStep, 0.5f);
  // The same byte that allows the root drop also counts as following, so the reset is no longer
  // asked for.
  player.rootAdaptation.limbDropAlways = 1;
  player.UpdateHeightFollow({1.0f, 2.0f, 3.0f, 0.0f});
  EXPECT_FALSE(follow.lastReset);
}

TEST_F(PlayerRootAdaptationTest, AnUnmovedInstanceStartsTheFollowerWhereItStands) {
  player.rootAdaptation.limbDropAlways = 1;
  rig.hero->position = {5.0f, 6.0f, 100.0f, 0.0f};
  // The height changed by just 0.005, which counts as unmoved although x changed by 1. An inactive
  // follower then starts from the instance's 100 and not from the physics result of 90.
  rig.hero->previousPosition = {4.0f, 6.0f, 100.005f, 0.0f};
  const Vector3 physics = {5.0f, 6.0f, 90.0f, 0.0f};
  player.UpdateHeightFollow(physics);
  EXPECT_EQ(follow.lastPosition.z, 100.0f);
  player.rootAdaptation.follower.active = 1;
  player.UpdateHeightFollow(physics);
  EXPECT_EQ(follow.lastPosition.z, 90.0f) << "an active follower takes the physics result";
  player.rootAdaptation.follower.active = 0;
  // A height change of 1 counts as movement, so even an inactive follower now gets the physics
  // result.
  rig.hero->previousPosition.z = 99.0f;
  player.UpdateHeightFollow(physics);
  EXPECT_EQ(follow.lastPosition.z, 90.0f);
}

TEST_F(PlayerRootAdaptationTest, ResettingTheFollowerClearsItsOffset) {
  player.rootAdaptation.follower = {1, 1, 12.0f, 0.0f};
  player.ResetHeightFollow();
  EXPECT_EQ(player.rootAdaptation.follower.offset, 0.0f);
  EXPECT_EQ(player.rootAdaptation.follower.active, 0);
}

TEST_F(PlayerRootAdaptationTest, AnAnimTargetWithWBelowZeroIsNegatedForTheLayeredPlayerOnly) {
  rig.hero->position = {10.0f, 0.0f, 0.0f, 0.0f};
  rig.hero->rotation = {0.0f, 0.0f, 1.5707964f, zyn::kEulerOrderDefault};
  // The negated identity: it stands for the same rotation as the identity, but its sign matters
  // when orientations are blended or compared by component.
  const zyn::Quaternion back = {0.0f, 0.0f, 0.0f, -1.0f};
  const Vector3 target = {10.0f, 5.0f, 2.0f, 0.0f};
  player.SetAnimTarget(back, target);
  EXPECT_EQ(rig.animation.targetOrientation.w, -1.0f) << "the named inputs keep the given orientation";
  EXPECT_EQ(rig.animation.targetPosition.y, 5.0f);
  zyn::Quaternion facing;
  zyn::QuaternionFromEuler(&facing, rig.hero->rotation);
  zyn::Quaternion expected;
  zyn::QuaternionConjugate(&expected, facing);
  // conj(o) x (0, 0, 0, -1) is -conj(o), whose w is below 0: negated, conj(o) itself.
  EXPECT_GE(rig.animation.rootRotation.w, 0.0f);
  EXPECT_NEAR(rig.animation.rootRotation.z, expected.z, 1e-6f);
  EXPECT_NEAR(rig.animation.rootRotation.w, expected.w, 1e-6f);
  // Turning the local position by her facing must give target minus hero position: (10, 5, 2) -
  // (10, 0, 0) = (0, 5, 2).
  const Vector3 backToWorld = zyn::QuaternionRotate(facing, rig.animation.rootPosition);
  EXPECT_NEAR(backToWorld.x, 0.0f, 1e-5f) << "the local position is the offset in her frame";
  EXPECT_NEAR(backToWorld.y, 5.0f, 1e-5f);
  EXPECT_NEAR(backToWorld.z, 2.0f, 1e-5f);

  rig.animation.animated = false;
  // The log still holds the calls of the first target; without clearing it the comparison would
  // include them.
  rig.log.clear();
  player.SetAnimTarget(back, target);
  EXPECT_EQ(rig.log, (CallLog{"LayeredRootTarget"})) << "without an animated component only the root target";
}

TEST_F(PlayerRootAdaptationTest, AnOffsetTargetPutsTheBodyPointOnTheTarget) {
  const zyn::Quaternion identity = {0.0f, 0.0f, 0.0f, 1.0f};
  // The root goes where the target point minus the offset lies: 0 - 3 = -3 on y and 100 - 10 = 90
  // on z.
  player.SetAnimTargetForOffset(identity, {0.0f, 0.0f, 100.0f, 0.0f}, identity, {0.0f, 3.0f, 10.0f, 0.0f});
  EXPECT_EQ(rig.animation.targetPosition.y, -3.0f);
  EXPECT_EQ(rig.animation.targetPosition.z, 90.0f);
  // A half turn about z makes the offset (0, 3, 0) into (0, -3, 0), so the root lands at 0 - (-3)
  // = 3.
  const zyn::Quaternion half = zyn::Quaternion::FromAxisAngle({0.0f, 0.0f, 1.0f, 0.0f}, 3.1415927f);
  player.SetAnimTargetForOffset(identity, {0.0f, 0.0f, 0.0f, 0.0f}, half, {0.0f, 3.0f, 0.0f, 0.0f});
  EXPECT_NEAR(rig.animation.targetPosition.y, 3.0f, 1e-5f) << "the offset turns with the root";
}

TEST_F(PlayerRootAdaptationTest, AShiftWithTheResetByteLetsTheLimbLocksGoUnlessItIsNearZero) {
  zyn::GenericLimbLockController a(zyn::LimbLockOwner{}, nullptr), b(zyn::LimbLockOwner{}, nullptr);
  a.Enable();
  b.Enable();
  a.Engage();
  b.Engage();
  // The gap in the middle checks that a null entry is skipped and that the lock after it is still
  // reached.
  zyn::GenericLimbLockController* locks[] = {&a, nullptr, &b};
  player.limbLocks = locks;
  player.limbLockCount = 3;
  player.limbReset = 1;
  // 1/20000 is smaller than the tolerance of 1/16384 on both axes, so the reset byte has no effect
  // yet.
  player.ShiftLimbLocks({1.0f / 20000.0f, -1.0f / 20000.0f, 0.0f, 0.0f});
  EXPECT_TRUE(a.IsEngaged()) << "a delta within 1/16384 moves nothing";
  player.ShiftLimbLocks({0.0f, 0.0f, 0.5f, 0.0f});
  EXPECT_FALSE(a.IsEngaged());
  EXPECT_FALSE(b.IsEngaged());
  // The array and both controllers live on this test's stack, while the player belongs to the
  // fixture and outlives them. The pointer has to be cleared before they go.
  player.limbLocks = nullptr;
  player.limbLockCount = 0;
}

TEST(PositionHistorySpanTest, TheSpanIsTheTruncatedQuotientHeldInTheRing) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  // 10 / 4 = 2.5 is cut to 2, and 60 is held at 29, the longest span. Negative, infinite and
  // undefined quotients give 0; infinity is not held at 29, because converting such a value to an
  // integer is undefined in C++.
  const struct {
    float first, second;
    uint32_t span;
  } cases[] = {
      {29.0f, 1.0f, 29}, {60.0f, 1.0f, 29}, {10.0f, 4.0f, 2}, {0.5f, 1.0f, 0}, {-5.0f, 1.0f, 0},
      {1.0f, 0.0f, 0},   {0.0f, 0.0f, 0},   {kInf, 1.0f, 0},  {kNaN, 1.0f, 0}, {-1.0f, 0.0f, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(zyn::PositionHistory::SpanOf(c.first, c.second), c.span) << c.first << " / " << c.second;
}

TEST(PositionHistorySpanTest, ABrokenSpanReadsTheNewestPosition) {
  zyn::PositionHistory history;
  // Thirty steps leave the positions 1 to 30, enough for the longest span of 29.
  for (int frame = 1; frame <= 30; ++frame)
    history.Step({static_cast<float>(frame), 0.0f, 0.0f, 0.0f}, 0, 0.0f, 0.0f, false, 0);
  // The quotient of -90 gives a span of 0, which reads the newest position, 30. The span of 10
  // below reads ten steps back, 20.
  EXPECT_EQ(history.PastPosition(zyn::PositionHistory::SpanOf(-90.0f, 1.0f), 1.0f, 1.0f).x, 30.0f);
  EXPECT_EQ(history.PastPosition(zyn::PositionHistory::SpanOf(10.0f, 1.0f), 1.0f, 1.0f).x, 20.0f);
}

TEST_F(PlayerRootAdaptationTest, PastPositionsReadTheRecordsSpan) {
  rig.record.Set<float>(zyn::PlayerRecordField::kPastPositionSpan, 12.0f);
  // The span is the quotient of two neighbouring floats in the record: 12 / 2 = 6, and six steps
  // back from 30 is 24.
  rig.record.Set<float>(zyn::PlayerRecordField::kPastPositionSpan + 4, 2.0f);
  for (int frame = 1; frame <= 30; ++frame) {
    rig.hero->position = {static_cast<float>(frame), 0.0f, 0.0f, 0.0f};
    player.StepPositionHistory();
  }
  EXPECT_EQ(player.GetPastPositionSpan(), 6u);
  EXPECT_EQ(player.GetPastPosition(1.0f, 1.0f).x, 24.0f);
}

}  // namespace root_adaptation_test
}  // namespace test_player
