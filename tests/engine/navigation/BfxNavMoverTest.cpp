// The game's mover over the middleware's: a goto walked around the corner of an L-shaped
// floor to its goal at the settings' walk or run speed, a pause that holds it, the facing
// modes, and the orientation handed back in the engine's axes.
#include "engine/navigation/movers/BfxNavMover.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "bfx/mover/core/MoverImpl.h"
#include "engine/core/math/Matrix.h"
#include "engine/navigation/NavigationQueries.h"
#include "tests/bfx/mover/MoverRig.h"

namespace {

/// Three squares 1000 wide: the south-west one, the south-east one and the north-east one
/// above it; the north-west corner is no floor, so a walk from the first to the last turns
/// at (1000, 1000).
constexpr char kLFloor[] =
    "tile layer 0 clearance 40 parameters 0 50\n"
    "area 0,0,0 1000,0,0 1000,1000,0 0,1000,0\n"
    "area 1000,0,0 2000,0,0 2000,1000,0 1000,1000,0\n"
    "area 1000,1000,0 2000,1000,0 2000,2000,0 1000,2000,0\n";

// The straight line from here to the goal crosses y = 1000 at about x = 769, inside the missing
// square, so only a path that bends at the corner stays on the floor.
constexpr zyn::Vector3 kFloorStart = {500.0f, 500.0f, 0.0f, 0.0f};
constexpr zyn::Vector3 kFloorGoal = {1200.0f, 1800.0f, 0.0f, 0.0f};
// By way of the corner the route is about 707 + 825 = 1532 units, some 10 s at this speed, well
// within the 30 s the tests allow.
constexpr float kSettingsWalkSpeed = 150.0f;
constexpr float kSettingsRunSpeed = 450.0f;
// At the walk speed a step covers 7.5 units.
constexpr float kMoverStepSeconds = 0.05f;

class BfxNavMoverTest : public test::MoverRig {
 protected:
  void SetUp() override {
    MoverRig::SetUp();
    Load(kLFloor);
    // Index 0 is the walk speed and index 1 the run speed. Both are set before Make, which hands
    // the settings to the new mover.
    settings.speeds[0] = kSettingsWalkSpeed;
    settings.speeds[1] = kSettingsRunSpeed;
  }
  void TearDown() override {
    mover.reset();  // before the space that holds it ends
    MoverRig::TearDown();
  }
  void Make() {
    mover = zyn::GetNavigationQueries().CreateMover(settings, kFloorStart, bfx::AreaHandle());
    ASSERT_NE(mover, nullptr);
  }
  /// Steps until the mover reports its goal reached or `seconds` pass; whether it did. Every
  /// position on the way must lie on the floor (never in the missing north-west square).
  bool WalkToGoal(float seconds) {
    // A step always comes before the first look at the goal, so a goto given just before the call
    // is worked on before it is judged.
    for (float t = 0.0f; t < seconds; t += kMoverStepSeconds) {
      Step(kMoverStepSeconds);
      const zyn::Vector3 at = mover->GetPosition();
      // The 10 units of slack on both sides let the mover brush the corner at (1000, 1000). A
      // position off the floor is reported without ending the walk, so one run shows every stray
      // step.
      EXPECT_FALSE(at.x < 990.0f && at.y > 1010.0f) << "off the floor at " << at.x << ", " << at.y;
      if (mover->HasReachedGoal()) return true;
    }
    return false;
  }

  zyn::NavMoverSettings settings;
  std::unique_ptr<zyn::NavMover> mover;
};

TEST_F(BfxNavMoverTest, AGotoIsWalkedAroundTheCornerToItsGoalAtTheWalkOrRunSpeed) {
  Make();
  // Unlike the flight mover, a walking mover without a goto does not count as having reached its
  // goal.
  EXPECT_FALSE(mover->HasReachedGoal()) << "no goto yet";
  EXPECT_FALSE(mover->IsActive()) << "standing";
  EXPECT_EQ(mover->GetRequestId(), 0);
  zyn::NavGotoRequest request;
  request.goal = kFloorGoal;
  request.stopDistance = 50.0f;
  mover->Goto(request);
  EXPECT_EQ(mover->GetRequestId(), 1);
  // Request id, activity and reference speed are all checked before any step: they follow from the
  // goto itself.
  EXPECT_TRUE(mover->IsActive()) << "under way";
  EXPECT_EQ(mover->GetReferenceSpeed(), kSettingsWalkSpeed);
  zyn::Vector3 corners[2];
  // This has to stop the test when there are no corners, because the next lines read corners[0].
  ASSERT_GE(mover->GetCorners(corners, 2), 1u);
  EXPECT_NEAR(corners[0].x, 1000.0f, 150.0f) << "the path turns at the floor's inner corner";
  EXPECT_NEAR(corners[0].y, 1000.0f, 150.0f);
  ASSERT_TRUE(WalkToGoal(30.0f));
  const zyn::Vector3 at = mover->GetPosition();
  // The mover may stop anywhere within the request's stop distance of 50; the extra unit is
  // tolerance.
  EXPECT_LE(std::hypot(at.x - kFloorGoal.x, at.y - kFloorGoal.y), 50.0f + 1.0f);
  // The count is held by the middleware's own mover, hence the cast. One planned path means that
  // the corner was walked without planning again.
  EXPECT_EQ(static_cast<zyn::BfxNavMover*>(mover.get())->Middleware()->GetPathsPlanned(), 1);

  request.goal = kFloorStart;
  // The same request is used again, so the stop distance of 50 still applies on the way back.
  request.run = true;
  mover->Goto(request);
  EXPECT_EQ(mover->GetReferenceSpeed(), kSettingsRunSpeed) << "a run takes the settings' run speed";
  // 300 lies between the walk speed of 150 and the run speed of 450, so it cannot be mistaken for
  // either.
  mover->SetDesiredSpeed(300.0f);
  EXPECT_EQ(mover->GetReferenceSpeed(), 300.0f) << "a desired speed wins over both";
  // The second goto has to clear the arrival of the first, or WalkToGoal would return true after a
  // single step.
  EXPECT_FALSE(mover->HasReachedGoal());
  ASSERT_TRUE(WalkToGoal(30.0f));
}

TEST_F(BfxNavMoverTest, TheGoalIsTheCurrentGotosUntilAStopOrAMoveAlongADirection) {
  Make();
  zyn::Vector3 goal = {-1.0f, -1.0f, -1.0f, 0.0f};
  EXPECT_FALSE(mover->GetGoal(&goal)) << "no goto yet";
  zyn::NavGotoRequest request;
  request.goal = kFloorGoal;
  mover->Goto(request);
  ASSERT_TRUE(mover->GetGoal(&goal)) << "asked before the space stepped";
  EXPECT_NEAR(goal.x, kFloorGoal.x, 0.5f);
  EXPECT_NEAR(goal.y, kFloorGoal.y, 0.5f);
  Step(kMoverStepSeconds);
  ASSERT_TRUE(mover->GetGoal(&goal)) << "and while it walks";
  EXPECT_NEAR(goal.x, kFloorGoal.x, 0.5f);
  mover->RequestStop(0);
  Step(kMoverStepSeconds);
  EXPECT_FALSE(mover->GetGoal(&goal)) << "stopped: no goal";
  mover->Goto(request);
  // No step runs between the goto and the move, so this also shows that the later order wins over
  // a goto that has not been walked yet.
  mover->Move({1.0f, 0.0f, 0.0f, 0.0f}, 100.0f, 0);
  Step(kMoverStepSeconds);
  EXPECT_FALSE(mover->GetGoal(&goal)) << "a move along a direction has no goal";
}

TEST_F(BfxNavMoverTest, APausedMoverStandsAndGoesOnWhenResumed) {
  Make();
  zyn::NavGotoRequest request;
  // This goal lies straight along x with no corner on the way. Ten steps are half a second, about
  // 75 of the 1300 units at the walk speed, so the pause falls in the middle of the walk.
  request.goal = {1800.0f, 500.0f, 0.0f, 0.0f};
  mover->Goto(request);
  for (int i = 0; i < 10; ++i) Step(kMoverStepSeconds);
  mover->SetPaused(true);
  EXPECT_TRUE(mover->IsPaused());
  // A paused mover reports itself inactive but keeps its goto: after the resume below it reaches
  // the goal without a new request.
  EXPECT_FALSE(mover->IsActive());
  const zyn::Vector3 held = mover->GetPosition();
  // These 20 steps are one second, enough for 150 units at the walk speed, so the exact comparison
  // below leaves no room for drift.
  for (int i = 0; i < 20; ++i) Step(kMoverStepSeconds);
  EXPECT_EQ(mover->GetPosition().x, held.x);
  EXPECT_EQ(mover->GetPosition().y, held.y);
  mover->SetPaused(false);
  EXPECT_TRUE(WalkToGoal(30.0f));
}

TEST_F(BfxNavMoverTest, APlacementElsewhereMovesTheWalkingMoverWhichStillReachesItsGoal) {
  Make();
  zyn::NavGotoRequest request;
  request.goal = kFloorGoal;
  mover->Goto(request);
  Step(kMoverStepSeconds);
  const zyn::Vector3 here = mover->GetPosition();
  mover->SetPosition(here);
  EXPECT_EQ(mover->GetPosition().x, here.x) << "where it stands already: nothing";
  // This puts the mover in the south-east square, from which the goal can be reached in a straight
  // line. The new position is read back before any step.
  mover->SetPosition({1500.0f, 500.0f, 0.0f, 0.0f});
  EXPECT_NEAR(mover->GetPosition().x, 1500.0f, 1e-3f);
  EXPECT_NEAR(mover->GetPosition().y, 500.0f, 1e-3f);
  mover->SetOrientation({0, 1, 0, 0}, {0, 0, 1, 0});
  EXPECT_NEAR(mover->GetPosition().x, 1500.0f, 1e-3f) << "turning keeps the place";
  EXPECT_TRUE(WalkToGoal(30.0f));
}

TEST_F(BfxNavMoverTest, OrientedMovementAndAFacedPointSetTheFacingMode) {
  Make();
  mover->SetOrientedMovement(true);
  EXPECT_EQ(mover->GetFacingMode(), 1);
  const zyn::Vector3 point = {1500.0f, 300.0f, 0.0f, 0.0f};
  mover->FacePoint(point);
  EXPECT_EQ(mover->GetFacingMode(), 2);
  EXPECT_EQ(mover->GetFacingPoint().x, point.x);
  // Turning oriented movement off ends the faced point as well: the mode goes from 2 to 0, not
  // back to 1.
  mover->SetOrientedMovement(false);
  EXPECT_EQ(mover->GetFacingMode(), 0);
}

TEST_F(BfxNavMoverTest, TheOrientationComesBackWithTheEnginesForward) {
  Make();
  // The last direction has unit length but lies along no axis, so swapped components or a wrong
  // sign would show.
  const zyn::Vector3 forwards[] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {-1, 0, 0, 0}, {0.6f, -0.8f, 0, 0}};
  for (const zyn::Vector3& forward : forwards) {
    mover->Teleport(kFloorStart, forward, {0, 0, 1, 0}, {}, bfx::AreaHandle());
    // The orientation is read after a step, once the mover has run with its new facing.
    Step(kMoverStepSeconds);
    zyn::Matrix rotation;
    rotation.FromQuaternion(mover->GetOrientation());
    // The engine's forward is minus its matrix's second row.
    EXPECT_NEAR(-rotation.m[1][0], forward.x, 1e-4f);
    EXPECT_NEAR(-rotation.m[1][1], forward.y, 1e-4f);
    EXPECT_NEAR(rotation.m[2][2], 1.0f, 1e-4f) << "upright";
  }
}

}  // namespace
