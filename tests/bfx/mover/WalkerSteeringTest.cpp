// The walker's steering: the seek's factors and terms, the look-ahead probe through the
// corridor, caution before walls, arrival braking and plain braking, the steering step as
// the mover runs it, and the corner shortcut.
#include <gtest/gtest.h>

#include <cmath>

#include "bfx/mover/core/MoverImpl.h"
#include "bfx/mover/motions/CorridorProbe.h"
#include "bfx/mover/motions/SeekFactors.h"
#include "bfx/mover/motions/WalkerImpl.h"
#include "bfx/planner/corridor/UnwrappedPath.h"
#include "bfx/planner/paths/AreaHandlePath.h"
#include "bfx/runtime/geometry/Scalars.h"
#include "bfx/runtime/resources/Resources.h"
#include "tests/bfx/mover/WalkerRig.h"

namespace {

using bfx::Vec3;
using bfx::WalkerImpl;

// One length unit U. The near-goal factor fades out at 5 U, which is 1000, and the arrival checks
// below allow 0.05 U, which is 10.
constexpr float kSteerUnit = 200.0f;
constexpr float kRadiansPerDegree = 0.017453292f;
// Seconds per step, so 200 steps in the loops below cover 10 s of walking.
constexpr float kStep = 0.05f;

// Unit direction in the ground plane, turned by `degrees` from +x toward +y. A negative angle
// therefore points to the right of +x, and Heading(-8) puts a target lying along +x 8 degrees to
// the left.
Vec3 Heading(float degrees) {
  return {std::cos(degrees * kRadiansPerDegree), std::sin(degrees * kRadiansPerDegree), 0.0f};
}

/// The part of `v` across the unit direction `w`.
float Across(const Vec3& v, const Vec3& w) { return std::fabs(v.x * w.y - v.y * w.x); }

// Tests that call a single steering method start from Moving, which sets up speed, facing and
// route without running any frames. Tests that watch a whole walk use Make, Walk and Step from the
// rig directly.
class WalkerSteeringTest : public test::WalkerRig {
 protected:
  /// A walker at `at` moving at `velocity` (and facing along it) toward the goal `to`.
  WalkerImpl* Moving(const Vec3& at, const Vec3& velocity, const Vec3& to) {
    mover_ = Make(at);
    WalkerImpl* walker = mover_->SwitchToWalker();
    // The take-over has to come before the walk, because a take-over leaves the walker without a
    // path. The other way round, the route to `to` would be lost and PathSeek would have nothing
    // to follow.
    walker->TakeOver(velocity, bfx::Vec3Normalize(velocity));
    return Walk(mover_, to);
  }

  // The mover from the latest call to Moving. A test that loops over cases overwrites it each
  // time, so read it before the next call.
  bfx::MoverImpl* mover_ = nullptr;
};

// The expected values lie on clamped straight lines. Urgency is 1 + 9 * (1 - distance / look), so
// half the look-ahead gives 5.5. The near-goal factor is 3 - 2 * distance / 5 U, so 2.5 U gives 2.
// The turn factor climbs from 1 at 10 degrees to 5 at 60, so 35 degrees, half way, gives 3.
TEST(SeekFactorsTest, EachFactorRisesFromOneToItsCeiling) {
  struct Case {
    const char* what;
    float value;
    float expected;
  };
  const float look = 400.0f;
  // The ends of the range matter as much as the middle. At 1.5 times the look-ahead the line would
  // fall to -3.5, so the result must be held at 1. A look-ahead of 0 must not lead to a division
  // by zero and still gives the full 10 when something is close.
  const Case urgency[] = {
      {"nothing close", bfx::SeekUrgency(look, 0.0f, false), 1.0f},
      {"a wall at half the look-ahead", bfx::SeekUrgency(look, look / 2.0f, true), 5.5f},
      {"a wall at the walker", bfx::SeekUrgency(look, 0.0f, true), 10.0f},
      {"a wall just past the look-ahead", bfx::SeekUrgency(look, look * 1.5f, true), 1.0f},
      {"no look-ahead but an edge end close", bfx::SeekUrgency(0.0f, 0.0f, true), 10.0f},
  };
  const Case nearGoal[] = {
      {"at the goal", bfx::NearGoalFactor(0.0f, kSteerUnit), 3.0f},
      {"half way in", bfx::NearGoalFactor(2.5f * kSteerUnit, kSteerUnit), 2.0f},
      {"5 U off", bfx::NearGoalFactor(5.0f * kSteerUnit, kSteerUnit), 1.0f},
      {"farther", bfx::NearGoalFactor(9.0f * kSteerUnit, kSteerUnit), 1.0f},
  };
  const Case turn[] = {
      {"straight on", bfx::TurnFactor(0.0f), 1.0f},
      {"10 degrees", bfx::TurnFactor(10.0f * kRadiansPerDegree), 1.0f},
      {"35 degrees", bfx::TurnFactor(35.0f * kRadiansPerDegree), 3.0f},
      {"60 degrees", bfx::TurnFactor(60.0f * kRadiansPerDegree), 5.0f},
      {"70 degrees", bfx::TurnFactor(70.0f * kRadiansPerDegree), 5.0f},
      {"behind", bfx::TurnFactor(180.0f * kRadiansPerDegree), 5.0f},
  };
  for (const Case& c : urgency) EXPECT_NEAR(c.value, c.expected, 1e-5f) << c.what;
  for (const Case& c : nearGoal) EXPECT_NEAR(c.value, c.expected, 1e-5f) << c.what;
  // The angles pass through a rounded degree-to-radian constant, and the tolerance here is ten
  // times wider than for the other two factors.
  for (const Case& c : turn) EXPECT_NEAR(c.value, c.expected, 1e-4f) << c.what;
}

// The lateral term grows in proportion to the angle between velocity and target and is full at 5
// degrees, so 2.5 degrees gives half of m_pathAcc. At 8 degrees it is still just full, since the
// turn factor stays 1 up to 10 degrees.
TEST_F(WalkerSteeringTest, TheLateralTermIsNoneStraightOnAndFullFromFiveDegrees) {
  Load(test::kWideGround);
  tune_.m_faceVelocityWhenAligned = 1;
  const float speed = 300.0f;
  struct Case {
    float degrees;
    float share;
  };
  const Case cases[] = {{0.0f, 0.0f}, {2.5f, 0.5f}, {5.0f, 1.0f}, {8.0f, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    // The target lies c.degrees to the left of the velocity, 9.5 U off: no near-goal factor.
    const Vec3 at{100.0f, 1500.0f, 0.0f};
    // The velocity is turned to the right and the target stays along +x, which puts the target on
    // the left. At 1900 off, beyond the 1000 where the near-goal factor ends, the seek stays
    // unscaled even if this is the final leg.
    WalkerImpl* walker = Moving(at, Heading(-c.degrees) * speed, at + Vec3{1900.0f, 0.0f, 0.0f});
    ASSERT_EQ(walker->GetState(), WalkerImpl::kPathMove);
    const Vec3 seek = walker->PathSeek(walker->IsFinalLeg() != 0, false, false, kStep);
    // Measuring across the velocity leaves out any push along it, so a walker that is also
    // speeding up toward full speed does not disturb the lateral figure.
    EXPECT_NEAR(Across(seek, Heading(-c.degrees)), c.share * tune_.m_pathAcc, 1e-2f * tune_.m_pathAcc);
  }
}

// At 8 degrees the lateral term is full and the turn factor is still 1, so the near-goal factor is
// the one thing that can change the result. At 1 U it is 3 - 2 * 1 / 5 = 2.6.
TEST_F(WalkerSteeringTest, OnTheFinalLegTheNearGoalFactorRaisesTheSeek) {
  Load(test::kWideGround);
  tune_.m_faceVelocityWhenAligned = 1;
  const Vec3 at{1000.0f, 1500.0f, 0.0f};
  WalkerImpl* walker = Moving(at, Heading(-8.0f) * 300.0f, at + Vec3{kSteerUnit, 0.0f, 0.0f});  // 1 U off
  ASSERT_TRUE(walker->IsFinalLeg());
  const float near = bfx::NearGoalFactor(kSteerUnit, kSteerUnit);
  EXPECT_NEAR(near, 2.6f, 1e-5f);
  struct Case {
    bool finalLeg;
    float factor;
  };
  // The same walker at the same spot is asked twice, with the final-leg flag alone changed.
  // Without the flag the goal's nearness has no effect, although it is just 1 U off.
  for (const Case& c : {Case{true, near}, Case{false, 1.0f}}) {
    const Vec3 seek = walker->PathSeek(c.finalLeg, false, false, kStep);
    EXPECT_NEAR(Across(seek, Heading(-8.0f)), c.factor * tune_.m_pathAcc, 1e-2f * tune_.m_pathAcc) << c.finalLeg;
  }
  // The third argument says that the walker is stopping for a neighbour. It cancels the near-goal
  // factor even on the final leg, so the seek falls from 2.6 back to 1 times m_pathAcc.
  const Vec3 stopping = walker->PathSeek(true, false, true, kStep);
  EXPECT_NEAR(Across(stopping, Heading(-8.0f)), tune_.m_pathAcc, 1e-2f * tune_.m_pathAcc)
      << "stopping for a neighbour takes the plain path acceleration";
}

// Two factors apply at once here, and the larger one wins. The target at right angles gives a turn
// factor of 5 and the wall at half the look-ahead an urgency of 5.5. The result is 5.5 times
// m_pathAcc, not the product of 27.5.
TEST_F(WalkerSteeringTest, AWallAtHalfTheLookAheadGivesFiveAndAHalfPathAccelerations) {
  Load(test::kWideGround);
  const float speed = tune_.m_maxSpeed;  // at full speed: no longitudinal push
  // The look-ahead is the longer of two distances at this speed: the radius of a turn made with
  // m_pathAcc, v * v / a, and the distance needed to brake with m_startStopAcc, v * v / (2 * a).
  const float look = bfx::MaxFloat(speed * speed / tune_.m_pathAcc, speed * speed / (2.0f * tune_.m_startStopAcc));
  struct Case {
    const char* what;
    float x;
    float factor;
  };
  const Case cases[] = {
      {"the wall at half the look-ahead", 3000.0f - look / 2.0f, 5.5f},
      {"no wall within it: the right-angle turn's factor", 1000.0f, 5.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Vec3 at{c.x, 1000.0f, 0.0f};
    WalkerImpl* walker = Moving(at, {speed, 0.0f, 0.0f}, {c.x, 2800.0f, 0.0f});  // the target at right angles
    // Passing false for the final leg keeps the near-goal factor out of the result. With no push
    // along the velocity, the length of the whole seek equals its lateral term.
    const Vec3 seek = walker->PathSeek(false, false, false, kStep);
    EXPECT_NEAR(bfx::Vec3Length(seek), c.factor * tune_.m_pathAcc, 1e-2f * tune_.m_pathAcc);
    EXPECT_GT(seek.y, 0.0f) << "toward the target's side";
    const bfx::StepScratch& scratch = walker->GetStepScratch();
    // The exact comparison works because 5.5 is representable in a float and comes from the same
    // literal in the table. When the probe meets no wall, the scratch distance reads 0 and not the
    // probe's length.
    if (c.factor == 5.5f) {
      EXPECT_NEAR(scratch.probeDistance, look / 2.0f, 1e-2f);
      EXPECT_NEAR(scratch.probeHit.x, 3000.0f, 1e-2f) << "the hit point is kept for drawing";
    } else {
      EXPECT_EQ(scratch.probeDistance, 0.0f);
    }
  }
}

// The two angles lie on either side of the 120 degree limit. Beyond it the seek points straight at
// the target, and short of it the walker keeps a sideways share and curves round.
TEST_F(WalkerSteeringTest, ATargetFarBehindIsSoughtAlongItsOwnDirectionOnly) {
  Load(test::kWideGround);
  const Vec3 at{1500.0f, 1500.0f, 0.0f};
  const float speed = 300.0f;
  struct Case {
    float degrees;
    bool alongTarget;
  };
  for (const Case& c : {Case{150.0f, true}, Case{100.0f, false}}) {
    SCOPED_TRACE(c.degrees);
    const Vec3 toTarget = Heading(c.degrees);
    WalkerImpl* walker = Moving(at, {speed, 0.0f, 0.0f}, at + toTarget * 1000.0f);
    const Vec3 seek = walker->PathSeek(false, false, false, kStep);
    const Vec3 unit = bfx::Vec3Normalize(seek);
    if (c.alongTarget) {
      EXPECT_NEAR(bfx::Dot(unit, toTarget), 1.0f, 1e-5f) << "beyond 120 degrees: toward the target only";
      const float turn = bfx::TurnFactor(c.degrees * kRadiansPerDegree);
      const float most = bfx::MaxFloat(tune_.m_cruiseAcc, tune_.m_pathAcc) * turn;
      // The acceleration that would reach full speed toward the target within a single step. The
      // seek is the smaller of this and the scaled limit above, so one step cannot overshoot the
      // wanted velocity.
      const float oneStep = bfx::Vec3Length(toTarget * tune_.m_maxSpeed - Vec3{speed, 0.0f, 0.0f}) / kStep;
      EXPECT_NEAR(bfx::Vec3Length(seek), bfx::MinFloat(most, oneStep), 1e-2f);
    } else {
      // A dot product of 0.99 is about 8 degrees, so at 100 degrees the seek must point at least
      // that far away from the target.
      EXPECT_LT(bfx::Dot(unit, toTarget), 0.99f) << "short of 120 degrees the walker steers round";
    }
  }
}

// Uses the rig for its mesh and route alone; no walker is made and the probe is called directly.
class CorridorProbeRigTest : public test::WalkerRig {};

TEST_F(CorridorProbeRigTest, TheProbeCrossesIntoTheNextAreasAndStopsAtWalls) {
  Load(test::kCorridor);
  bfx::Path* route = Route({100.0f, 100.0f, 0.0f}, {700.0f, 700.0f, 0.0f});
  // The test owns the corridor and deletes it at the end. `unfolded` refers to the corridor's
  // path, so the deletion has to stay after the last probe.
  bfx::UnwrappedPath* corridor = bfx::UnwrappedPath::Build(*route, 0, route->GetCount() - 1);
  ASSERT_NE(corridor, nullptr);
  const bfx::Path& unfolded = corridor->GetUnfolded();
  struct Case {
    const char* what;
    Vec3 from;
    Vec3 ray;
    bool hit;
    float distance;
    float edgeEnd;
  };
  // Starting at (100, 100), the corridor ends at x = 800 and its side wall lies at y = 200. A hit
  // reports the distance to the wall, so the ray of 900 stops at 700; a miss reports the ray's
  // whole length. The ray at y = 195 passes 5 from a portal's end at x = 200 and reports it 100
  // ahead, while rays through the middle leave kMaxFloat.
  const Case cases[] = {
      {"along the corridor", {100.0f, 100.0f, 0.0f}, {500.0f, 0.0f, 0.0f}, false, 500.0f, bfx::kMaxFloat},
      {"into its end wall", {100.0f, 100.0f, 0.0f}, {900.0f, 0.0f, 0.0f}, true, 700.0f, bfx::kMaxFloat},
      {"into its side wall", {100.0f, 100.0f, 0.0f}, {0.0f, 300.0f, 0.0f}, true, 100.0f, bfx::kMaxFloat},
      {"past the first portal's end", {100.0f, 195.0f, 0.0f}, {300.0f, 0.0f, 0.0f}, false, 300.0f, 100.0f},
      {"ending inside", {100.0f, 100.0f, 0.0f}, {50.0f, 20.0f, 0.0f}, false, bfx::Vec3Length({50.0f, 20.0f, 0.0f}),
       bfx::kMaxFloat},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bfx::ProbeResult probe = bfx::ProbeCorridor(unfolded, 0, c.from, c.ray, kSteerUnit);
    EXPECT_EQ(probe.hit, c.hit);
    EXPECT_NEAR(probe.distance, c.distance, 1e-2f);
    EXPECT_NEAR(probe.edgeEndDistance, c.edgeEnd, 1e-2f);
  }
  delete corridor;
}

TEST_F(WalkerSteeringTest, ACautionSpeedBelowOneSlowsTheWalkerBeforeAWallAndOneNeverDoes) {
  Load(test::kCorridor);
  tune_.m_faceVelocityWhenAligned = 1;
  for (const float caution : {0.5f, 1.0f}) {
    SCOPED_TRACE(caution);
    // The factor is set before Moving makes the mover. The motion state must then report it
    // unchanged, for 1 as well as for 0.5.
    tune_.m_cautionSpeedX = caution;
    // Heading for the end wall at 300: the probe reaches 450 and meets it 350 on, inside the
    // caution reach of 450.
    WalkerImpl* walker = Moving({450.0f, 100.0f, 0.0f}, {300.0f, 0.0f, 0.0f}, {700.0f, 700.0f, 0.0f});
    // Called for what it leaves in the step scratch; the returned seek is not needed.
    walker->PathSeek(false, false, false, kStep);
    const bool cautious = caution < 1.0f;
    EXPECT_EQ(walker->GetStepScratch().cautious, cautious ? 1 : 0);
    EXPECT_EQ(mover_->GetMotionState().walkingSpeedFactor, caution);
    if (cautious) {
      // The walker slows from 300 to 200 over the 350 left to the wall. At the mean speed of 250
      // that takes 1.4 s, so the braking is 100 / 1.4, about 71.4. The scratch holds it as a
      // positive amount.
      EXPECT_NEAR(walker->GetStepScratch().longitudinalAcc, std::fabs((200.0f - 300.0f) / (350.0f / 250.0f)), 1e-2f)
          << "slowing to the caution speed by the wall";
    }
  }
}

// Both walks are the same apart from m_stopAtGoal. With 0 the arrival braking must stay zero in
// every frame and the walker is done while still moving fast; with 1 it brakes and comes to rest
// within 10 of the goal.
TEST_F(WalkerSteeringTest, APassThroughGoalIsNotBrakedForButAStoppingOneIs) {
  Load(test::kWideGround);
  tune_.m_faceVelocityWhenAligned = 1;
  for (const uint8_t stops : {0, 1}) {
    SCOPED_TRACE(stops);
    bfx::GoalOptions options;
    options.m_stopAtGoal = stops;
    bfx::MoverImpl* mover = Make({200.0f, 1500.0f, 0.0f});
    WalkerImpl* walker = Walk(mover, {1400.0f, 1500.0f, 0.0f}, nullptr, &options);
    bool braked = false;
    float speedAtHalt = -1.0f;
    for (int i = 0; i < 200 && !walker->IsDone(); ++i) {
      // Asked before each step, so that the braking is seen for the same position and velocity the
      // step starts from. One frame with a non-zero result is enough to set `braked`.
      const Vec3 arrival = walker->ArrivalBraking(walker->IsFinalLeg() != 0, kStep);
      braked = braked || bfx::Vec3Length(arrival) > 0.0f;
      Step(kStep);
      // Keeps the speed of the first halted frame. The starting value of -1 means not halted yet,
      // since a real speed is never negative.
      if (walker->IsHalted() && speedAtHalt < 0.0f) speedAtHalt = bfx::Vec3Length(walker->GetVelocity());
    }
    EXPECT_EQ(braked, stops != 0);
    EXPECT_TRUE(walker->IsDone());
    if (stops == 0) {
      EXPECT_GT(speedAtHalt, 0.5f * tune_.m_maxSpeed) << "the goal is passed at speed";
    } else {
      EXPECT_LT(bfx::Vec3Length(mover->GetPosition() - Vec3{1400.0f, 1500.0f, 0.0f}), 0.05f * kSteerUnit);
    }
    delete mover;
  }
}

// With a stop distance of 200, a stopping walker begins to brake more than 200 from the goal and
// comes to rest at roughly 200. A pass-through walker has no braking to allow for, so it carries
// on until 200 or less is left and halts in that same frame.
TEST_F(WalkerSteeringTest, AWalkerAskedToStopShortEndsItsWalkThatFarFromTheGoal) {
  Load(test::kWideGround);
  tune_.m_faceVelocityWhenAligned = 1;
  const Vec3 goal{1400.0f, 1500.0f, 0.0f};
  for (const uint8_t stops : {1, 0}) {
    SCOPED_TRACE(stops);
    bfx::GoalOptions options;
    options.m_desiredStopDist = kSteerUnit;
    options.m_stopAtGoal = stops;
    bfx::MoverImpl* mover = Make({200.0f, 1500.0f, 0.0f});
    WalkerImpl* walker = Walk(mover, goal, nullptr, &options);
    float leftAtStop = -1.0f;
    bool haltedAtStop = false;
    for (int i = 0; i < 200 && !walker->IsDone(); ++i) {
      Step(kStep);
      // Samples just the first frame in kDecelToStop. Later frames would show a smaller distance
      // and, for a stopping goal, a walker that has come to rest.
      if (leftAtStop < 0.0f && walker->GetState() == WalkerImpl::kDecelToStop) {
        leftAtStop = bfx::Vec3Length(mover->GetPosition() - goal);
        haltedAtStop = walker->IsHalted();
      }
    }
    // Still -1 if the walker never began to stop within the 10 s, so the distance checks below
    // would mean nothing.
    ASSERT_GT(leftAtStop, 0.0f);
    EXPECT_TRUE(walker->IsDone());
    if (stops != 0) {
      EXPECT_GT(leftAtStop, kSteerUnit) << "the braking distance is added";
      EXPECT_FALSE(haltedAtStop);
      EXPECT_GT(bfx::Vec3Length(mover->GetPosition() - goal), 0.9f * kSteerUnit) << "comes to rest short";
    } else {
      EXPECT_LE(leftAtStop, kSteerUnit);
      EXPECT_TRUE(haltedAtStop) << "a pass-through goal is done as the walker stops";
    }
    delete mover;
  }
}

TEST_F(WalkerSteeringTest, BrakingTakesTheSpeedOffWithinTheStartStopAcceleration) {
  Load(test::kWideGround);
  struct Case {
    float speed;
    float expected;
  };
  const float acc = tune_.m_startStopAcc;
  // Braking is the smaller of speed / dt and m_startStopAcc. Shedding 40 in one step takes 800,
  // and 300 would take 6000 and is capped. The first case needs m_startStopAcc between 800 and
  // 1200: below that the cap applies, and from there on a take-over at 40 already counts as being
  // at rest.
  for (const Case& c : {Case{40.0f, 40.0f / kStep}, Case{300.0f, acc}, Case{0.0f, 0.0f}}) {
    bfx::MoverImpl* mover = Make({1500.0f, 1500.0f, 0.0f});
    WalkerImpl* walker = mover->SwitchToWalker();
    // The walker faces +x but moves along +y, which shows that braking opposes the velocity and
    // not the facing.
    walker->TakeOver({0.0f, c.speed, 0.0f}, {1.0f, 0.0f, 0.0f});
    const Vec3 braking = walker->Braking(kStep);
    EXPECT_NEAR(braking.y, -c.expected, 1e-3f) << c.speed;
    EXPECT_EQ(braking.x, 0.0f);
    delete mover;
  }
}

// One walker is taken through rest, braking and walking by calling Think directly, so the stored
// steering can be read after each think without a frame of the mover in between.
TEST_F(WalkerSteeringTest, TheStepSteersOnlyWhileWalkingOrBraking) {
  Load(test::kWideGround);
  tune_.m_faceVelocityWhenAligned = 1;
  bfx::MoverImpl* mover = Make({500.0f, 1500.0f, 0.0f});
  WalkerImpl* walker = mover->SwitchToWalker();
  walker->Think(kStep);
  EXPECT_EQ(walker->GetSteeringAcceleration(), (Vec3{0.0f, 0.0f, 0.0f})) << "at rest";
  walker->TakeOver({200.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
  walker->Think(kStep);
  EXPECT_EQ(walker->GetSteeringAcceleration(), walker->Braking(kStep)) << "braking to rest";
  walker = Walk(mover, {2500.0f, 1500.0f, 0.0f});
  // The walk has begun, but with a dt of 0 the steering stored by the previous think stays, and
  // that is still the braking value.
  walker->Think(0.0f);
  EXPECT_EQ(walker->GetSteeringAcceleration(), walker->Braking(kStep)) << "a dt of 0 changes nothing";
  walker->Think(kStep);
  EXPECT_GT(walker->GetSteeringAcceleration().x, 0.0f) << "walking on";
  // The goal lies straight ahead along +x, so the walker's own steering has no y part and the
  // external 50 shows up alone.
  mover->SetExternalAcceleration({0.0f, 50.0f, 0.0f});
  walker->Think(kStep);
  EXPECT_NEAR(walker->GetSteeringAcceleration().y, 50.0f, 1e-3f) << "the mover's external push adds in";
}

TEST_F(WalkerSteeringTest, ARouteThatLostAnAreaIsNotSteeredAlong) {
  // The tile is added by hand instead of through Load, so that the test holds its handle and can
  // remove the tile while the walker is using it.
  bfx::ResourceHandle tile = Add(ImageOf(packer::WriteNavMesh(Source(test::kCorridor), packer::WordOrder::kLittle),
                                         packer::WordOrder::kLittle));
  tune_.m_faceVelocityWhenAligned = 1;
  bfx::MoverImpl* mover = Make({100.0f, 100.0f, 0.0f});
  WalkerImpl* walker = Walk(mover, {700.0f, 700.0f, 0.0f});
  walker->Think(kStep);
  const Vec3 steering = walker->GetSteeringAcceleration();
  EXPECT_FALSE(walker->IsPathStale());
  bfx::RemoveResource(&tile);
  // The loss is noticed when the mover runs a frame, so this step has to come between the removal
  // and the check.
  Step(kStep);
  ASSERT_TRUE(walker->IsPathStale()) << "the tile went";
  walker->Think(kStep);
  // The old steering is kept exactly, neither cleared nor worked out anew, because a think on a
  // stale path returns before steering. Dropping the path then clears the stale mark as well.
  EXPECT_EQ(walker->GetSteeringAcceleration(), steering) << "the step does nothing";
  walker->DropPath();
  EXPECT_EQ(walker->GetPath(), nullptr);
  EXPECT_FALSE(walker->IsPathStale());
}

TEST_F(WalkerSteeringTest, TheShortcutTriesEachCornersAreaOnce) {
  Load(test::kCorridor);
  tune_.m_faceVelocityWhenAligned = 1;
  bfx::MoverImpl* mover = Make({100.0f, 100.0f, 0.0f});
  WalkerImpl* walker = Walk(mover, {700.0f, 700.0f, 0.0f});
  EXPECT_EQ(walker->GetShortcutAreas().Count(), 0);
  const bfx::AreaHandlePath* route = walker->GetPath();
  // The first think tries the corner's area and notes it in the list, even though the attempt
  // finds no other way. That note is what stops the second think from trying again, and a new walk
  // starts with an empty list.
  walker->Think(kStep);
  ASSERT_EQ(walker->GetShortcutAreas().Count(), 1);
  EXPECT_EQ(walker->GetShortcutAreas()[0], AreaAt({500.0f, 100.0f, 0.0f})) << "the area of the inner corner";
  EXPECT_EQ(walker->GetPath(), route) << "no way round the corner's vertex: the route stays";
  walker->Think(kStep);
  EXPECT_EQ(walker->GetShortcutAreas().Count(), 1) << "not tried again";
}

// The counterpart of the failed shortcut: on the open cells there is another way round the vertex.
// The new route must run from the walker's area to the goal's, with the position back at index 0
// and a new corridor, since index and corridor belonged to the old route.
TEST_F(WalkerSteeringTest, AWayRoundACornersVertexIsSplicedIntoTheRoute) {
  Load(test::kOpenCells);
  tune_.m_faceVelocityWhenAligned = 1;
  bfx::MoverImpl* mover = Make({100.0f, 100.0f, 0.0f});
  const Vec3 goal{500.0f, 300.0f, 0.0f};
  WalkerImpl* walker = Walk(mover, goal);
  // Kept for its address alone, to tell whether the walker has changed to another route. It is not
  // read after the think.
  const bfx::AreaHandlePath* route = walker->GetPath();
  walker->Think(kStep);
  const bfx::AreaHandlePath* spliced = walker->GetPath();
  ASSERT_NE(spliced, route) << "the route turns round the vertex another way";
  EXPECT_EQ(walker->GetShortcutAreas().Count(), 1);
  EXPECT_EQ(spliced->GetArea(0), AreaAt({100.0f, 100.0f, 0.0f})) << "from where the walker stands";
  EXPECT_EQ(spliced->GetArea(spliced->GetCount() - 1), AreaAt(goal));
  EXPECT_EQ(walker->GetPathPosition().index, 0);
  EXPECT_NE(walker->GetCorridor(), nullptr) << "rebuilt over the new route";
  // Walking the new route to its end shows that it can be followed, beyond having the right first
  // and last areas.
  WalkUntilDone(walker, 10.0f);
  EXPECT_TRUE(walker->IsDone());
  EXPECT_LT(bfx::Vec3Length(mover->GetPosition() - goal), 0.05f * kSteerUnit);
}

}  // namespace
