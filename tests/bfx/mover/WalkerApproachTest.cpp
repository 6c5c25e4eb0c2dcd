// The walker's approach to a goal with a final facing: the approach point on a turning circle
// or on the facing line, the circle shrunk between walls, the orbit that lines the walker up,
// and a goal that stops, which never bends its last leg.
#include <gtest/gtest.h>

#include <cmath>

#include "bfx/mover/core/MoverImpl.h"
#include "bfx/mover/motion/MotionState.h"
#include "bfx/mover/motions/WalkerImpl.h"
#include "bfx/runtime/geometry/Scalars.h"
#include "tests/bfx/mover/WalkerRig.h"

namespace {

using bfx::Vec3;
using bfx::WalkerImpl;

constexpr float kTick = 0.05f;
constexpr float kGridUnit = 200.0f;

class WalkerApproachTest : public test::WalkerRig {
 protected:
  void SetUp() override {
    WalkerRig::SetUp();
    Load(test::kWideGround);
    tune_.m_faceVelocityWhenAligned = 1;
    tune_.m_goalApproachArc = 1;
    tune_.m_goalTune.m_preferredTurningRadius = 2.0f * kGridUnit;
  }
  /// A walker at `at` moving at full speed along `heading` to `goal`, to arrive facing `facing`.
  WalkerImpl* Approach(const Vec3& at, const Vec3& heading, const Vec3& goal, const Vec3& facing, uint8_t stops = 0,
                       float tolerance = 180.0f) {
    bfx::MoverImpl* mover = Make(at);
    WalkerImpl* walker = mover->SwitchToWalker();
    walker->TakeOver(heading * tune_.m_maxSpeed, heading);
    bfx::GoalShape shape;
    shape.hasFinalFacing = 1;
    shape.finalFacing = facing;
    shape.finalFacingTolerance = tolerance;
    bfx::GoalOptions options;
    options.m_stopAtGoal = stops;
    options.m_useGivenFacing = 1;
    options.m_givenFacing = facing;
    return Walk(mover, goal, &shape, &options);
  }
  static bfx::MoverImpl* MoverOf(WalkerImpl* walker) { return walker->GetMotionState()->mover; }
};

TEST_F(WalkerApproachTest, AFacingPointingAtTheWalkerPutsTheTangentPointBeyondTheGoalAndItArrivesFacingAway) {
  const Vec3 goal{1500.0f, 1500.0f, 0.0f};
  const Vec3 toward{-1.0f, 0.0f, 0.0f};
  WalkerImpl* walker = Approach({400.0f, 1500.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, goal, toward);
  walker->Think(kTick);
  ASSERT_FALSE(walker->IsFinalLeg()) << "the approach arc bends the last leg";
  const float radius = walker->GetOrbit().radius;
  EXPECT_NEAR(radius, 2.0f * kGridUnit, 1e-2f) << "open ground: the preferred radius";
  EXPECT_GT(bfx::Vec3Length(walker->GetSteeringTarget() - goal), 1.5f * radius)
      << "the tangent point lies on the far side of the circle from the goal";
  float farthest = 0.0f;
  bool orbited = false;
  for (int i = 0; i < 400 && !walker->IsHalted() && !walker->IsDone(); ++i) {
    Step(kTick);
    farthest = bfx::MaxFloat(farthest, std::fabs(MoverOf(walker)->GetPosition().y - goal.y));
    orbited = orbited || walker->GetOrbit().sense != 0.0f;
  }
  EXPECT_TRUE(orbited);
  EXPECT_TRUE(walker->IsHalted() || walker->IsDone());
  EXPECT_GT(farthest, radius) << "it swings out round the circle";
  const Vec3 facing = walker->GetMotionState()->facing.GetHeadingVector();
  EXPECT_LT(bfx::Dot(facing, Vec3{1.0f, 0.0f, 0.0f}), 0.0f) << "and arrives facing back where it came from";
  EXPECT_LT(bfx::Vec3Length(MoverOf(walker)->GetPosition() - goal), 2.0f * kGridUnit);
}

TEST_F(WalkerApproachTest, AGoalThatStopsNeverBendsTheLastLegAndTurnsInPlaceThere) {
  const Vec3 goal{1500.0f, 1500.0f, 0.0f};
  WalkerImpl* walker = Approach({400.0f, 1500.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, goal, {0.0f, 1.0f, 0.0f}, 1, 5.0f);
  bool turned = false;
  for (int i = 0; i < 400 && !walker->IsDone(); ++i) {
    walker->Think(kTick);
    EXPECT_NEAR(bfx::Vec3Length(walker->GetSteeringTarget() - goal), 0.0f, 1.0f) << "aimed at the goal itself";
    Step(kTick);
    turned = turned || walker->GetState() == WalkerImpl::kFinalRotation;
    if (walker->GetState() == WalkerImpl::kFinalRotation) walker->FinishTurn(nullptr);
  }
  EXPECT_TRUE(turned) << "it brakes to the goal and turns in place";
  EXPECT_EQ(walker->GetOrbit().sense, 0.0f);
  EXPECT_LT(bfx::Vec3Length(MoverOf(walker)->GetPosition() - goal), 0.05f * kGridUnit);
}

TEST_F(WalkerApproachTest, ATurningRadiusLargerThanTheRoomBesideTheGoalIsHalvedToTheWall) {
  // The ground ends at y = 3000; the goal lies 300 from it, facing +x, so its left circle
  // (of twice that wanted) meets the wall and its right one does not.
  const Vec3 goal{1500.0f, 2700.0f, 0.0f};
  struct Case {
    const char* what;
    float y;
    float radius;
  };
  const Case cases[] = {
      {"the walker on the wall's side", 2800.0f, 150.0f},
      {"the walker on the open side", 2400.0f, 2.0f * kGridUnit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WalkerImpl* walker = Approach({300.0f, c.y, 0.0f}, {1.0f, 0.0f, 0.0f}, goal, {1.0f, 0.0f, 0.0f});
    walker->Think(kTick);
    EXPECT_NEAR(walker->GetOrbit().radius, c.radius, 1.0f);
    delete MoverOf(walker);
  }
}

TEST_F(WalkerApproachTest, WithoutTheArcTheApproachPointLiesBackAlongTheFacingLine) {
  tune_.m_goalApproachArc = 0;
  const Vec3 goal{1500.0f, 1500.0f, 0.0f};
  // Off the line to the side: the approach point lies behind the goal on the facing line.
  WalkerImpl* walker = Approach({400.0f, 1000.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, goal, {0.0f, 1.0f, 0.0f});
  walker->Think(kTick);
  const float back =
      bfx::Clamp(tune_.m_maxSpeed * tune_.m_maxSpeed / (3.0f * tune_.m_pathAcc), tune_.m_radius, 6.0f * tune_.m_radius);
  EXPECT_NEAR(walker->GetSteeringTarget().x, goal.x, 1.0f);
  EXPECT_NEAR(walker->GetSteeringTarget().y, goal.y - back, 1.0f);
  delete MoverOf(walker);
  // Already nearly on the line: the arc is given up for the plain goal.
  walker = Approach({1500.0f - 10.0f, 600.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, goal, {0.0f, 1.0f, 0.0f});
  walker->Think(kTick);
  EXPECT_TRUE(walker->IsFinalLeg());
  EXPECT_NEAR(bfx::Vec3Length(walker->GetSteeringTarget() - goal), 0.0f, 1.0f);
  delete MoverOf(walker);
}

}  // namespace
