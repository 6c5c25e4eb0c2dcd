// The walker's motion: following a route to its goal, taking over, the turn in place before
// it sets off and at the goal, halts, facing requests, client motion, areas off the route and
// the mover that runs it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bfx/mover/core/MoverImpl.h"
#include "bfx/mover/motions/WalkerImpl.h"
#include "bfx/navigator/repulsors/Repulsor.h"
#include "bfx/planner/corridor/CornerSearch.h"
#include "bfx/planner/paths/AreaHandlePath.h"
#include "tests/bfx/mover/WalkerRig.h"

namespace {

using bfx::Vec3;
using bfx::WalkerImpl;

// One length unit: arrival within 0.05 of it means within 10, and the corner margin of 0.1 means
// 20.
constexpr float kLengthUnit = 200.0f;
constexpr float kOneDegree = 0.017453292f;

// The angle between two directions in radians; neither needs to be of unit length. Without the
// clamp, rounding could lift the dot product of two equal directions just above 1, and acos would
// return NaN.
float AngleApart(const Vec3& a, const Vec3& b) {
  return std::acos(bfx::Clamp(bfx::Dot(bfx::Vec3Normalize(a), bfx::Vec3Normalize(b)), -1.0f, 1.0f));
}

class WalkerTest : public test::WalkerRig {
 protected:
  /// The walk states seen frame by frame, each once in a row.
  static std::vector<std::string> StatesUntilDone(WalkerImpl* walker, int frames) {
    std::vector<std::string> seen{walker->GetName()};
    for (int i = 0; i < frames && !walker->IsDone(); ++i) {
      Step(0.05f);
      if (seen.back() != walker->GetName()) seen.push_back(walker->GetName());
    }
    return seen;
  }
};

// One walk for the parameterised test. `what` also becomes the test's name, so it must be unique
// and made of letters, digits or underscores.
struct RouteCase {
  const char* what;
  const char* mesh;
  Vec3 from;
  Vec3 to;
};

// The heights of the goals count, because arrival is measured in three dimensions. The last two
// routes leave the ground, go up a wall and end at z = 100.
const RouteCase kRoutes[] = {
    {"ACorridorThatTurnsLeft", test::kCorridor, {100, 100, 0}, {700, 700, 0}},
    {"ARampUpToATerrace", test::kRamp, {100, 100, 0}, {1100, 100, 145.588f}},
    {"UpAWallOntoARoof", test::kWallRoute, {50, 50, 0}, {150, 50, 100}},
    {"RoundTheEndOfAWallAndUpIt", test::kCornerWallRoute, {50, 250, 0}, {150, 250, 100}},
};

class WalkerRouteTest : public test::WalkerRig, public ::testing::WithParamInterface<RouteCase> {};

// Runs the same checks over flat, sloped and vertical routes, so nothing here may assume that the
// ground stays level.
TEST_P(WalkerRouteTest, ARouteIsWalkedToItsGoal) {
  const RouteCase& c = GetParam();
  Load(c.mesh);
  tune_.m_faceVelocityWhenAligned = 1;
  bfx::MoverImpl* mover = Make(c.from);
  WalkerImpl* walker = Walk(mover, c.to);
  EXPECT_EQ(walker->GetState(), WalkerImpl::kPathMove) << "turns while walking: sets off at once";
  EXPECT_EQ(mover->GetMotionKind(), bfx::kMotionWalker);
  EXPECT_TRUE(mover->IsFollowingPath());
  // The result is the time taken, with 10 s as the limit; a result below 10 means that the walk
  // ended by itself.
  const float taken = WalkUntilDone(walker, 10.0f);
  EXPECT_LT(taken, 10.0f);
  EXPECT_TRUE(walker->IsDone());
  EXPECT_TRUE(walker->IsHalted());
  EXPECT_STREQ(walker->GetName(), "Walker: done_moving");
  EXPECT_LT(bfx::Vec3Length(mover->GetPosition() - c.to), 0.05f * kLengthUnit);
  EXPECT_EQ(walker->GetPathPosition().index, walker->GetPath()->GetCount() - 1) << "every area of the route";
  EXPECT_EQ(walker->IsOffPath(), 0);
  // A route cannot be shorter than the straight line to its goal. The 1 percent allows for
  // stopping slightly early: in the corridor the line is about 848.5, so at least 840 must have
  // been walked.
  EXPECT_GE(walker->GetDistanceTravelled(), bfx::Vec3Length(c.to - c.from) * 0.99f);
  EXPECT_EQ(mover->GetMotionState().stuckTime, 0.0f) << "a done walker is never stuck";
}

INSTANTIATE_TEST_SUITE_P(Meshes, WalkerRouteTest, ::testing::ValuesIn(kRoutes),
                         [](const ::testing::TestParamInfo<RouteCase>& info) { return std::string(info.param.what); });

// The limit is the speed that m_startStopAcc takes off in 1/30 s, and it is inclusive. At exactly
// that speed the walker counts as at rest and its velocity becomes 0; just 0.1 percent above, it
// keeps the speed and brakes.
TEST_F(WalkerTest, ATakeOverAtOneStepOfBrakingStartsAtRestAndAboveItBrakesFirst) {
  Load(test::kOpenGround);
  bfx::MoverImpl* mover = Make({500.0f, 500.0f, 0.0f});
  WalkerImpl* walker = mover->SwitchToWalker();
  EXPECT_EQ(walker->GetState(), WalkerImpl::kDoneMoving) << "an idle hands over at rest";
  const float oneStep = tune_.m_startStopAcc / 30.0f;
  struct Case {
    float speed;
    WalkerImpl::WalkState state;
    const char* name;
  };
  const Case cases[] = {
      {oneStep, WalkerImpl::kDoneMoving, "Walker: done_moving"},
      {oneStep * 1.001f, WalkerImpl::kDecelToStop, "Walker: decel_to_stop"},
  };
  // The cases share one walker, as each take-over sets state, velocity, facing and path anew and
  // nothing carries over from the case before.
  for (const Case& c : cases) {
    walker->TakeOver({0.0f, c.speed, 0.0f}, {0.0f, 1.0f, 0.0f});
    EXPECT_EQ(walker->GetState(), c.state) << c.speed;
    EXPECT_STREQ(walker->GetName(), c.name);
    EXPECT_EQ(walker->GetVelocity().y, c.state == WalkerImpl::kDoneMoving ? 0.0f : c.speed);
    EXPECT_EQ(walker->GetPath(), nullptr) << "no path after a take-over";
    EXPECT_NEAR(mover->GetMotionState().facing.GetHeadingVector().y, 1.0f, 1e-5f) << "faces as handed over";
  }
  walker->TakeOver({0.0f, 300.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
  const std::vector<std::string> states = StatesUntilDone(walker, 20);
  EXPECT_EQ(states, (std::vector<std::string>{"Walker: decel_to_stop", "Walker: done_moving"}));
  EXPECT_TRUE(walker->IsHalted());
  // The velocity was along +y alone, so braking must not push the walker sideways.
  EXPECT_NEAR(mover->GetPosition().x, 500.0f, 1e-3f);
  EXPECT_GT(mover->GetPosition().y, 500.0f) << "it slid on while braking";
}

// The same goal, 600 straight behind the mover, is walked to in both modes. With
// m_faceVelocityWhenAligned at 0 the walker turns on the spot and then sets off; with 1 it starts
// moving in the first frame and comes round on the way.
TEST_F(WalkerTest, AGoalBehindTurnsInPlaceFirstUnlessTheMoverTurnsWhileWalking) {
  Load(test::kOpenGround);
  for (const uint8_t turnsWhileWalking : {0, 1}) {
    SCOPED_TRACE(turnsWhileWalking);
    tune_.m_faceVelocityWhenAligned = turnsWhileWalking;
    bfx::MoverImpl* mover = Make({800.0f, 500.0f, 0.0f});  // faces +x; the goal lies behind
    WalkerImpl* walker = Walk(mover, {200.0f, 500.0f, 0.0f});
    const bfx::FacingController& facing = mover->GetMotionState().facing;
    if (turnsWhileWalking != 0) {
      EXPECT_EQ(walker->GetState(), WalkerImpl::kPathMove);
      EXPECT_EQ(facing.GetMode(), bfx::FacingController::kModeAutomatic);
      Step(0.05f);
      EXPECT_GT(bfx::Vec3Length(walker->GetVelocity()), 0.0f) << "sets off at once";
      WalkUntilDone(walker, 10.0f);
      EXPECT_LT(bfx::Vec3Length(mover->GetPosition() - Vec3{200.0f, 500.0f, 0.0f}), 0.05f * kLengthUnit)
          << "and comes round to the goal";
      delete mover;
      continue;
    }
    EXPECT_EQ(walker->GetState(), WalkerImpl::kInitialRotation);
    EXPECT_EQ(facing.GetMode(), bfx::FacingController::kModeFacePoint) << "turns toward the first corner";
    bfx::SteeringRecord turn;
    // GetSteering describes a turn in progress and returns false once the walker is moving. The
    // record gives angles in degrees and the time as angle / m_maxTurnRate.
    ASSERT_TRUE(walker->GetSteering(&turn));
    // Half a turn can go either way round, so the sign of the angle is left open.
    EXPECT_NEAR(std::fabs(turn.turnAngle), 180.0f, 1e-3f);
    EXPECT_NEAR(turn.turnTime, 180.0f / tune_.m_maxTurnRate, 1e-4f);
    EXPECT_NEAR(turn.facing.x, -1.0f, 1e-5f);
    int frames = 0;
    // The limit of 100 frames, 5 s, keeps the test from hanging if the turn never ends.
    while (walker->GetState() == WalkerImpl::kInitialRotation && frames < 100) {
      EXPECT_EQ(walker->GetVelocity(), (Vec3{0.0f, 0.0f, 0.0f})) << frames;
      EXPECT_NEAR(mover->GetPosition().x, 800.0f, 1e-3f) << "turns where it stands";
      // The stuck time may reach one frame's 0.05 but must not add up, or a long turn would make
      // the mover look blocked.
      EXPECT_LE(mover->GetMotionState().stuckTime, 0.05f) << "turning is not being stuck";
      Step(0.05f);
      ++frames;
    }
    EXPECT_EQ(walker->GetState(), WalkerImpl::kPathMove);
    EXPECT_GT(frames, 5) << "half a turn takes time";
    EXPECT_LT(AngleApart(facing.GetHeadingVector(), {-1.0f, 0.0f, 0.0f}), 5.0f * kOneDegree)
        << "sets off only within 5 degrees of the corner";
    EXPECT_FALSE(walker->GetSteering(nullptr));
    Step(0.05f);
    EXPECT_LT(walker->GetVelocity().x, 0.0f);
    delete mover;
  }
}

// FinishTurn returns the state it found, not the one it leaves. The first call returns
// kInitialRotation, snaps the heading to the corner and starts the walk; the second finds
// kPathMove and changes nothing.
TEST_F(WalkerTest, FinishTurnEndsARotationAtOnce) {
  Load(test::kOpenGround);
  bfx::MoverImpl* mover = Make({800.0f, 500.0f, 0.0f});
  WalkerImpl* walker = Walk(mover, {200.0f, 500.0f, 0.0f});
  ASSERT_EQ(walker->GetState(), WalkerImpl::kInitialRotation);
  EXPECT_EQ(walker->FinishTurn(nullptr), WalkerImpl::kInitialRotation);
  EXPECT_EQ(walker->GetState(), WalkerImpl::kPathMove);
  EXPECT_LT(AngleApart(mover->GetMotionState().facing.GetHeadingVector(), {-1.0f, 0.0f, 0.0f}), 1e-3f);
  EXPECT_EQ(walker->FinishTurn(nullptr), WalkerImpl::kPathMove) << "nothing to finish while walking";
}

// The mover keeps the facing asked of it apart from the one the controller is carrying out. A
// request made during the final rotation is therefore remembered, while the controller goes on
// turning toward the goal's facing.
TEST_F(WalkerTest, AFacingAskedForDuringTheFinalRotationWaitsForItsEnd) {
  Load(test::kOpenGround);
  tune_.m_faceVelocityWhenAligned = 1;
  bfx::MoverImpl* mover = Make({200.0f, 500.0f, 0.0f});
  bfx::GoalShape shape;
  shape.hasFinalFacing = 1;
  shape.finalFacing = {0.0f, -1.0f, 0.0f};
  shape.finalFacingTolerance = 10.0f;
  WalkerImpl* walker = Walk(mover, {600.0f, 500.0f, 0.0f}, &shape);
  const bfx::FacingController& facing = mover->GetMotionState().facing;
  // The walker arrives facing +x and must end facing -y, so a right turn of about 90 degrees is
  // left and the rotation lasts long enough to be caught at the end of a frame.
  for (int i = 0; i < 200 && walker->GetState() != WalkerImpl::kFinalRotation; ++i) Step(0.05f);
  ASSERT_EQ(walker->GetState(), WalkerImpl::kFinalRotation);
  EXPECT_FALSE(walker->IsHalted());
  bfx::SteeringRecord turn;
  ASSERT_TRUE(walker->GetSteering(&turn));
  EXPECT_LT(turn.turnAngle, 0.0f) << "a right turn from +x to -y";
  EXPECT_NEAR(turn.facing.y, -1.0f, 1e-4f);

  // The point lies along +y, opposite to the final facing. Had the request been applied at once,
  // the heading check below would fail by a wide margin.
  mover->FacePoint({600.0f, 900.0f, 0.0f});
  EXPECT_EQ(facing.GetMode(), bfx::FacingController::kModeFaceDirection) << "the rotation goes on";
  std::vector<std::string> states = StatesUntilDone(walker, 100);
  EXPECT_EQ(states, (std::vector<std::string>{"Walker: final_rotation", "Walker: done_moving"}));
  EXPECT_TRUE(walker->IsHalted());
  // Checked in the frame in which the walker becomes done. The mode has changed to the requested
  // point by then, but the heading has hardly begun to follow it.
  EXPECT_LT(AngleApart(facing.GetHeadingVector(), shape.finalFacing), 5.0f * kOneDegree);
  EXPECT_EQ(facing.GetMode(), bfx::FacingController::kModeFacePoint) << "then the request applies";
  EXPECT_EQ(mover->GetFacingMode(), bfx::FacingController::kModeFacePoint);
}

// A large change of facing at speed cannot be made on the move. The walker brakes, takes the new
// facing and goes on to the same goal without a new call to Walk, which is why path_move comes
// back between two spells of braking.
TEST_F(WalkerTest, AFacingAskedForAtFullSpeedFarOffStopsAppliesItAndWalksOn) {
  Load(test::kOpenGround);
  tune_.m_faceVelocityWhenAligned = 1;
  bfx::MoverImpl* mover = Make({100.0f, 500.0f, 0.0f});
  mover->FaceDirection({-1.0f, 0.0f, 0.0f});  // walks backward
  // Sets the heading at once to match the direction asked for, so that the mover walks backward
  // from the first frame instead of turning into it.
  mover->GetMotionState().facing.SetHeadingFromForward({-1.0f, 0.0f, 0.0f});
  WalkerImpl* walker = Walk(mover, {900.0f, 500.0f, 0.0f});
  ASSERT_EQ(walker->GetState(), WalkerImpl::kPathMove);
  // Waits up to 5 s for half of full speed. The request has to arrive while the walker is fast;
  // the slow walk at the end of this test shows that it is otherwise applied without braking.
  for (int i = 0; i < 100 && bfx::Vec3Length(walker->GetVelocity()) < 0.5f * tune_.m_maxSpeed; ++i) Step(0.05f);
  ASSERT_GT(walker->GetVelocity().x, 0.1f * tune_.m_maxSpeed);

  mover->FaceFree();  // toward the target: 180 degrees from the backward facing
  EXPECT_EQ(walker->GetState(), WalkerImpl::kDecelToStop);
  const bfx::FacingController& facing = mover->GetMotionState().facing;
  EXPECT_EQ(facing.GetMode(), bfx::FacingController::kModeFaceDirection) << "holds its facing while it brakes";
  const std::vector<std::string> states = StatesUntilDone(walker, 200);
  // The first braking is for the facing and the second for the goal.
  EXPECT_EQ(states, (std::vector<std::string>{"Walker: decel_to_stop", "Walker: path_move", "Walker: decel_to_stop",
                                               "Walker: done_moving"}));
  EXPECT_LT(bfx::Vec3Length(mover->GetPosition() - Vec3{900.0f, 500.0f, 0.0f}), 0.05f * kLengthUnit);
  EXPECT_LT(AngleApart(facing.GetHeadingVector(), {1.0f, 0.0f, 0.0f}), 60.0f * kOneDegree) << "turned round on the way";

  WalkerImpl* slow = Walk(mover, {100.0f, 500.0f, 0.0f});
  mover->FaceDirection({0.0f, 1.0f, 0.0f});  // far off, but not yet at speed: taken at once
  EXPECT_EQ(facing.GetMode(), bfx::FacingController::kModeFaceDirection);
  EXPECT_NE(slow->GetState(), WalkerImpl::kDecelToStop);
}

// The first value given to Halt asks for a dead stop instead of braking, and the second drops the
// final rotation. The three walks try neither, then the first, then the second.
TEST_F(WalkerTest, HaltsStopDeadOrBrakeAndMayDropTheFinalFacing) {
  Load(test::kOpenGround);
  tune_.m_faceVelocityWhenAligned = 1;
  bfx::MoverImpl* mover = Make({100.0f, 500.0f, 0.0f});
  WalkerImpl* walker = Walk(mover, {900.0f, 500.0f, 0.0f});
  for (int i = 0; i < 10; ++i) Step(0.05f);
  walker->Halt({0, 0});
  EXPECT_EQ(walker->GetState(), WalkerImpl::kDecelToStop);
  EXPECT_FALSE(walker->IsHalted());
  EXPECT_EQ(StatesUntilDone(walker, 50).back(), "Walker: done_moving");
  // The walk is given up and not merely interrupted: after 0.5 s of walking the mover brakes to
  // rest and does not go on to x = 900.
  EXPECT_LT(mover->GetPosition().x, 500.0f) << "stopped well short of the goal";

  walker = Walk(mover, {900.0f, 500.0f, 0.0f});
  for (int i = 0; i < 10; ++i) Step(0.05f);
  walker->Halt({1, 0});
  EXPECT_EQ(walker->GetState(), WalkerImpl::kDoneMoving);
  EXPECT_TRUE(walker->IsHalted());
  EXPECT_EQ(walker->GetVelocity(), (Vec3{0.0f, 0.0f, 0.0f}));
  // After a dead stop the controller holds the present direction instead of following a target
  // that no longer applies.
  EXPECT_EQ(mover->GetMotionState().facing.GetMode(), bfx::FacingController::kModeFaceDirection);

  bfx::GoalShape shape;
  shape.hasFinalFacing = 1;
  shape.finalFacing = {-1.0f, 0.0f, 0.0f};
  shape.finalFacingTolerance = 10.0f;
  // The goal lies 200 ahead while the final facing points back, so a rotation of about 180 degrees
  // is left at the end, long enough for both halts to fall within it.
  walker = Walk(mover, {mover->GetPosition().x + 200.0f, 500.0f, 0.0f}, &shape);
  for (int i = 0; i < 200 && walker->GetState() != WalkerImpl::kFinalRotation; ++i) Step(0.05f);
  ASSERT_EQ(walker->GetState(), WalkerImpl::kFinalRotation);
  walker->Halt({0, 0});
  EXPECT_EQ(walker->GetState(), WalkerImpl::kFinalRotation) << "a plain halt lets the rotation end";
  walker->Halt({0, 1});
  EXPECT_EQ(walker->GetState(), WalkerImpl::kDecelToStop);
  EXPECT_EQ(StatesUntilDone(walker, 10).back(), "Walker: done_moving") << "without a final rotation";
}

// Under client motion the caller supplies the velocity, so a character held by walls still reports
// the speed it was given. Coming to rest must therefore be judged from the positions of recent
// frames as well, or the walker would stay in decel_to_stop for good.
TEST_F(WalkerTest, UnderClientMotionAPinnedCharacterComesToRestThoughItsSpeedNeverDrops) {
  Load(test::kOpenGround);
  tune_.m_clientMotion = 1;
  struct Case {
    const char* what;
    Vec3 at;
    Vec3 driven;
    bool rests;
  };
  // The first mover starts 10 from both edges and is driven into the corner, so its position soon
  // stops changing. The second covers 100 * 0.05 = 5 a frame, or 150 over the 30 frames, and must
  // not be taken for a resting one.
  const Case cases[] = {
      {"pushed into a corner", {990.0f, 990.0f, 0.0f}, {100.0f, 100.0f, 0.0f}, true},
      {"moving freely", {200.0f, 500.0f, 0.0f}, {100.0f, 0.0f, 0.0f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bfx::MoverImpl* mover = Make(c.at);
    WalkerImpl* walker = mover->SwitchToWalker();
    walker->TakeOver({200.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
    ASSERT_EQ(walker->GetState(), WalkerImpl::kDecelToStop);
    int frames = 0;
    for (; frames < 30 && !walker->IsDone(); ++frames) {
      // Given anew before every step, as a client would do in each of its frames.
      mover->SetDrivenMotion(c.driven, 0.0f);
      Step(0.05f);
    }
    EXPECT_EQ(walker->IsDone(), c.rests) << frames;
    if (c.rests) {
      // The position history has to fill with pinned positions before the walker may count as
      // resting, so it cannot be done any sooner.
      EXPECT_GE(frames, WalkerImpl::kHistorySize) << "ten pinned positions first";
      EXPECT_GT(bfx::Vec3Length(mover->GetDrivenVelocity()), 0.05f * tune_.m_maxSpeed) << "the request kept its speed";
    } else {
      EXPECT_GT(mover->GetPosition().x, c.at.x + 100.0f) << "moved by the driven velocity";
    }
    delete mover;
  }
}

// The first part asks which areas the walker would accept. The second tells it of two area changes
// by hand, without moving the mover, so that each reaction can be checked alone.
TEST_F(WalkerTest, EnteringAnAreaOffTheRoutePlansOnceAndTheRouteAdvancesOnItsNextArea) {
  Load(test::kOpenCells);
  bfx::Area* start = AreaAt({100.0f, 100.0f, 0.0f});
  bfx::Area* next = AreaAt({300.0f, 100.0f, 0.0f});
  bfx::Area* aside = AreaAt({100.0f, 300.0f, 0.0f});
  bfx::Area* goal = AreaAt({900.0f, 100.0f, 0.0f});
  // The order of the values matters: the last pass leaves m_mayLeavePath at 1, and the mover made
  // after the loop relies on it to be allowed off its route.
  for (const uint8_t mayLeave : {0, 1}) {
    SCOPED_TRACE(mayLeave);
    tune_.m_mayLeavePath = mayLeave;
    bfx::MoverImpl* mover = Make({100.0f, 100.0f, 0.0f});
    WalkerImpl* walker = Walk(mover, {900.0f, 100.0f, 0.0f});
    ASSERT_EQ(walker->GetPath()->GetArea(0), start);
    ASSERT_EQ(walker->GetPath()->GetArea(1), next);
    EXPECT_TRUE(walker->AcceptsSurface(next)) << "the route's next area";
    EXPECT_EQ(walker->AcceptsSurface(aside), mayLeave != 0) << "an area the goal is reached from";
    delete mover;
  }

  bfx::MoverImpl* mover = Make({100.0f, 190.0f, 0.0f});
  WalkerImpl* walker = Walk(mover, {900.0f, 100.0f, 0.0f});
  const bfx::AreaHandlePath* route = walker->GetPath();
  // Reports a crossing of the cell border at y = 200 into an area that the route does not contain.
  // The walker marks itself off its path and plans again from the entered area, so the new route
  // begins with `aside` at index 0.
  walker->OnSurfaceChanged({100.0f, 199.0f, 0.0f}, start, {100.0f, 201.0f, 0.0f}, aside, {1.0f, 0.0f, 0.0f});
  EXPECT_EQ(walker->IsOffPath(), 1);
  const bfx::AreaHandlePath* replanned = walker->GetPath();
  ASSERT_NE(replanned, route) << "one planner query";
  EXPECT_EQ(replanned->GetArea(0), aside);
  EXPECT_EQ(replanned->GetArea(replanned->GetCount() - 1), goal);
  EXPECT_EQ(walker->GetPathPosition().index, 0);
  EXPECT_NE(walker->GetCorridor(), nullptr);

  bfx::Area* onward = replanned->GetArea(1);
  // Entering the area at index 1 of the new route is ordinary progress. It clears the off-path
  // mark and moves the index on, and the unchanged pointer shows that nothing was planned.
  walker->OnSurfaceChanged({100.0f, 201.0f, 0.0f}, aside, {100.0f, 201.0f, 0.0f}, onward, {0.0f, 1.0f, 0.0f});
  EXPECT_EQ(walker->IsOffPath(), 0);
  EXPECT_EQ(walker->GetPath(), replanned) << "no query for the route's next area";
  EXPECT_EQ(walker->GetPathPosition().index, 1);
}

TEST_F(WalkerTest, WaypointsAreTheNextCornersInTheSpacesFrame) {
  Load(test::kCorridor);
  bfx::MoverImpl* mover = Make({100.0f, 100.0f, 0.0f});
  WalkerImpl* walker = Walk(mover, {700.0f, 700.0f, 0.0f});
  bfx::WalkerCorner corners[2];
  // The first argument is the most corners to write and the result is how many were written, so a
  // count of 0 leaves the array untouched.
  EXPECT_EQ(walker->GetWaypoints(0, corners), 0);
  EXPECT_EQ(walker->GetWaypoints(1, corners), 1);
  ASSERT_EQ(walker->GetWaypoints(2, corners), 2);
  for (const bfx::WalkerCorner& corner : corners) {
    // Both corners belong to the vertex at (600, 200), and each point is kept 20 away from it.
    EXPECT_NEAR(bfx::Vec3Length(corner.point - Vec3{600.0f, 200.0f, 0.0f}), 0.1f * kLengthUnit, 1e-3f)
        << "round the inner corner, the margin off it";
    EXPECT_TRUE(corner.kind == bfx::kCornerSecondEnds || corner.kind == bfx::kCornerFirstEnds);
    EXPECT_EQ(corner.goal, 0);
  }
  EXPECT_FALSE(walker->IsNextCornerGoal());

  // This mover starts beyond the corner with a straight way to its goal. Two corners are asked
  // for, but the goal ends the list and just one comes back.
  bfx::MoverImpl* past = Make({700.0f, 300.0f, 0.0f});
  walker = Walk(past, {700.0f, 700.0f, 0.0f});
  ASSERT_EQ(walker->GetWaypoints(2, corners), 1) << "only the goal is left";
  EXPECT_LT(bfx::Vec3Length(corners[0].point - Vec3{700.0f, 700.0f, 0.0f}), 1e-3f);
  EXPECT_EQ(corners[0].goal, 1);
  EXPECT_TRUE(walker->IsNextCornerGoal());
  EXPECT_TRUE(walker->IsFinalLeg());
}

// Stuck time builds up while the mover makes no headway, and the walker's think clears it once it
// finds no neighbour in the way. The mover counts as stuck when it passes 2 s.
TEST_F(WalkerTest, TheMoverRunsTheWalkerWhoseStuckTimeGrowsUntilNothingBlocksIt) {
  Load(test::kOpenGround);
  tune_.m_faceVelocityWhenAligned = 1;
  bfx::MoverImpl* mover = Make({200.0f, 500.0f, 0.0f});
  WalkerImpl* walker = Walk(mover, {800.0f, 500.0f, 0.0f});
  EXPECT_EQ(walker->GetSteeringAcceleration(), (Vec3{0.0f, 0.0f, 0.0f}));
  Step(0.05f);
  EXPECT_GT(walker->GetSteeringAcceleration().x, 0.0f) << "the mover's think steers it";
  int32_t motion = 0;
  walker->GetAvoidanceClass(&motion);
  EXPECT_EQ(motion, bfx::kRepulsorFree) << "walking: moved freely in the repulsion pass";

  bfx::MotionState& state = mover->GetMotionState();
  // A speed scale of 0 keeps the mover on the spot while the walker still wants to go on. The
  // take-over that follows removes the speed gained in the first step.
  mover->SetSpeedScale(0.0f);  // walks on the spot
  walker->TakeOver({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
  walker = Walk(mover, {800.0f, 500.0f, 0.0f});
  float most = 0.0f;
  // The 60 frames are 3 s, enough to pass the limit of 2 s. The loop stops at the first stuck
  // frame, because the frame after it is the one that must show the reset.
  for (int i = 0; i < 60; ++i) {
    Step(0.05f);
    most = bfx::MaxFloat(most, state.stuckTime);
    if (mover->IsStuck()) break;
  }
  EXPECT_TRUE(mover->IsStuck()) << "more than 2 s without headway";
  EXPECT_GT(state.stuckTime, 2.0f);
  Step(0.05f);
  // The think sets the time back to 0 and the same frame then adds its own 0.05, so the value is
  // one frame and not zero.
  EXPECT_NEAR(state.stuckTime, 0.05f, 1e-6f) << "no neighbour in the way: the walker's think resets it";
  EXPECT_FALSE(mover->IsStuck());
}

// The normals here point into the wall. OnBlocked removes the share of the velocity along the
// normal if it is positive: (300, 100) against (1, 0) leaves (0, 100), while (-300, 100) already
// leads away and stays whole.
TEST_F(WalkerTest, WallsTakeTheVelocityIntoThemAndAWalkerPinnedByThemSetsOffAnew) {
  Load(test::kOpenGround);
  tune_.m_faceVelocityWhenAligned = 1;
  bfx::MoverImpl* mover = Make({500.0f, 500.0f, 0.0f});
  WalkerImpl* walker = mover->SwitchToWalker();
  struct Case {
    const char* what;
    Vec3 velocity;
    Vec3 normal;
    Vec3 left;
  };
  const Case cases[] = {
      {"into the wall", {300.0f, 100.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 100.0f, 0.0f}},
      {"away from it", {-300.0f, 100.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {-300.0f, 100.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    walker->TakeOver(c.velocity, {1.0f, 0.0f, 0.0f});
    walker->OnBlocked(c.normal);
    EXPECT_EQ(walker->GetVelocity(), c.left) << c.what;
  }

  walker->TakeOver({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
  walker = Walk(mover, {900.0f, 700.0f, 0.0f});  // 27 degrees to the left
  ASSERT_EQ(walker->GetState(), WalkerImpl::kPathMove) << "turns while walking";
  walker->OnBlocked({1.0f, 0.0f, 0.0f});  // standing: nothing left to slide with
  EXPECT_EQ(walker->GetState(), WalkerImpl::kDecelToStop);
  // A single frame leads from braking to the turn, as the walker has no speed to lose. It turns in
  // place here although m_faceVelocityWhenAligned is 1, since setting off at an angle would press
  // it against the wall again.
  EXPECT_EQ(StatesUntilDone(walker, 1), (std::vector<std::string>{"Walker: decel_to_stop", "Walker: initial_rotation"}))
      << "sets off anew, turning in place first";

  // Two walls meeting ahead: a velocity between them passes the wedge, one outside is stopped.
  const Vec3 a{1.0f, 0.0f, 0.0f};
  // The velocity (300, 300) has a positive share along both normals and is kept as it is. (-300,
  // 300) has a share of -300 along `a`, falls outside the wedge and is set to zero.
  const Vec3 b{0.0f, 1.0f, 0.0f};
  walker->TakeOver({300.0f, 300.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
  walker->OnCornerBlocked(a, b);
  EXPECT_EQ(walker->GetVelocity(), (Vec3{300.0f, 300.0f, 0.0f}));
  walker->TakeOver({-300.0f, 300.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
  walker->OnCornerBlocked(a, b);
  EXPECT_EQ(walker->GetVelocity(), (Vec3{0.0f, 0.0f, 0.0f}));
  walker = Walk(mover, {500.0f, 100.0f, 0.0f});
  // Facing -y gives a share of -1 along `b`, so the heading lies outside the wedge and the walker
  // has to stop and set off again.
  mover->GetMotionState().facing.SetHeadingFromForward({0.0f, -1.0f, 0.0f});
  walker->OnCornerBlocked(a, b);
  EXPECT_EQ(walker->GetState(), WalkerImpl::kDecelToStop) << "facing out of the wedge: sets off anew";
}

// Results are compared exactly, without a tolerance. Anything that differs between two runs, such
// as leftover time or state kept outside the mover, would show up as a mismatch at the index where
// the runs part.
TEST_F(WalkerTest, TwoRunsOfOneWalkMatchBitForBit) {
  Load(test::kCorridor);
  tune_.m_faceVelocityWhenAligned = 1;
  std::vector<Vec3> runs[2];
  for (std::vector<Vec3>& run : runs) {
    bfx::MoverImpl* mover = Make({100.0f, 100.0f, 0.0f});
    WalkerImpl* walker = Walk(mover, {700.0f, 700.0f, 0.0f});
    // Frames of 0.12, 0.002 and 0.002 s: sub-steps, a carried remainder and its step; each run
    // ends with nothing carried, so the second starts as the first did.
    for (int i = 0; i < 81; ++i) {
      Step(i % 3 == 0 ? 0.12f : 0.002f);
      run.push_back(mover->GetPosition());
      run.push_back(walker->GetVelocity());
    }
    // The first mover has to be gone before the second run starts, or the second would walk with a
    // neighbour on the mesh and not repeat the same conditions.
    delete mover;
  }
  ASSERT_EQ(runs[0].size(), runs[1].size());
  for (size_t i = 0; i < runs[0].size(); ++i) EXPECT_EQ(runs[0][i], runs[1][i]) << i;
}

// While it runs, the walker may set the facing controller to a mode of its own, here a held
// direction after a dead stop. Leaving it must bring back the mode that was asked of the mover
// before the walk.
TEST_F(WalkerTest, LeavingTheWalkerGivesTheFacingBackToTheMover) {
  Load(test::kOpenGround);
  bfx::MoverImpl* mover = Make({200.0f, 500.0f, 0.0f});
  mover->FacePoint({200.0f, 900.0f, 0.0f});
  WalkerImpl* walker = Walk(mover, {800.0f, 500.0f, 0.0f});
  walker->Halt({1, 0});
  const bfx::FacingController& facing = mover->GetMotionState().facing;
  ASSERT_EQ(facing.GetMode(), bfx::FacingController::kModeFaceDirection);
  // The switch itself happens inside this assertion. The mover has no walker afterwards, so
  // `walker` must not be used below this line.
  ASSERT_NE(mover->SwitchToIdle(), nullptr);
  EXPECT_EQ(mover->GetMotionKind(), bfx::kMotionIdle);
  EXPECT_EQ(mover->GetWalker(), nullptr);
  EXPECT_EQ(facing.GetMode(), bfx::FacingController::kModeFacePoint);
  // The side for passing neighbours is chosen while walking and must not stay with an idle mover.
  EXPECT_EQ(mover->GetRepulsor()->GetPassSide(), 0);
}

}  // namespace
