// The spline drive of rigid-body objects: its set-up, its target each step and its turning
// at the ends.
#include <gtest/gtest.h>

#include <cfloat>

#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/game/physics/families/rigidbodies/RigidBodyObjectFixtures.h"

namespace {

using test::RigidBodyFamilyBuilder;
using test::RigidBodyScene;
using zyn::JointTarget;
using zyn::RigidBodyObjectState;

// The single joint, of type 10 from atom -1 to atom 0, takes its settings from override 0. data is
// declared before scene, so it is built first and destroyed last; the constructor fills it
// completely before the scene is made from it, and CreateAllJoints comes last because it needs the
// scene's object.
struct DriveScene {
  explicit DriveScene(uint8_t playback, uint8_t mode = zyn::kSplineForward) {
    data.Joint({.type = 10, .atomA = -1, .atomB = 0});
    zyn::RigidBodyJointOverride& drive = data.Override(0);
    drive.splineSpeed = 30.0f;
    drive.splineForce = -1.0f;
    drive.splineBound1 = 7.0f;
    drive.splineBound2 = -1.0f;
    drive.splinePlayback = playback;
    drive.splineMode = mode;
    scene = std::make_unique<RigidBodyScene>(data, 1);
    zyn::RigidBodyObject::CreateAllJoints(scene->Object());
  }
  /// One step's worth of the drive: its callback inside the step, then the commands it
  /// posted; the aim the next step takes.
  JointTarget Target() {
    JointTarget target{};
    // The local target receives the aim from before this step and is dropped. RunAll then carries
    // out the posted advance, which renews splineAim, so the value returned is the aim after the
    // advance.
    zyn::RigidBodyObject::SplineJointTarget(&target, scene->Joint(0), 1.0f);
    zyn::PhysicsWorld& world = scene->multibody.World();
    world.Commands().RunAll(world);
    return State().splineAim;
  }
  RigidBodyObjectState& State() { return scene->State(); }
  float Position() const { return scene->splines.position[0]; }

  RigidBodyFamilyBuilder data;
  std::unique_ptr<RigidBodyScene> scene;
};

TEST(RigidBodySplineDrive, TheDriveIsSetUpFromItsOverrideAtTheSplinesStart) {
  DriveScene drive(0);
  zyn::PhysicsJoint* joint = drive.scene->Joint(0);
  ASSERT_NE(joint, nullptr);
  EXPECT_EQ(joint->kind, static_cast<uint8_t>(zyn::JointKind::kTargetDrive));
  EXPECT_EQ(joint->targetCallback, &zyn::RigidBodyObject::SplineJointTarget);
  RigidBodyObjectState& state = drive.State();
  // A speed of 30 times a thirtieth of a second is 1 per step, which is why the tests below count
  // spline positions in whole steps.
  EXPECT_FLOAT_EQ(state.splineSpeed, 30.0f * 0.033333335f);
  // The override gave a force of -1: a negative limit is stored as FLT_MAX, that is, as no limit.
  EXPECT_EQ(state.splineMaxForce, FLT_MAX);
  EXPECT_EQ(state.splineJointIndex, 0);
  EXPECT_EQ(state.splineState, zyn::kSplineAtStart);
  EXPECT_EQ(drive.scene->splines.playMode, 1);
  const JointTarget target = drive.Target();
  EXPECT_EQ(drive.Position(), 1.0f);  // moved on by the step
  // Position 1 on the splines lies at x = 10, so one step of the drive moves the aim by 10 units.
  // The direction is kept at unit length and the 10 goes into the speed.
  EXPECT_FLOAT_EQ(target.position.x, 10.0f);
  EXPECT_FLOAT_EQ(target.direction.x, 1.0f);
  EXPECT_FLOAT_EQ(target.speed, 10.0f);  // the tangent's length
  EXPECT_EQ(target.lowerBound, -FLT_MAX);
  EXPECT_EQ(target.upperBound, FLT_MAX);
  // The 7 is splineBound1 from the override, while the negative splineBound2 leaves the torque
  // unlimited.
  EXPECT_EQ(target.maxForce, 7.0f);
  EXPECT_EQ(target.maxTorque, FLT_MAX);
  EXPECT_EQ(target.orientation.w, 1.0f);  // no rotation spline
}

TEST(RigidBodySplineDrive, InsideTheStepTheDriveTakesTheLastAimAndPostsTheSplinesAdvance) {
  DriveScene drive(0);
  zyn::PhysicsWorld& world = drive.scene->multibody.World();
  JointTarget target{};
  zyn::RigidBodyObject::SplineJointTarget(&target, drive.scene->Joint(0), 1.0f);
  EXPECT_EQ(drive.Position(), 0.0f) << "nothing of the game ran inside the step";
  EXPECT_FLOAT_EQ(target.position.x, 0.0f) << "the aim the drive was created with: the splines' start";
  EXPECT_EQ(target.maxForce, 7.0f);
  // One callback posts one command. The splines are moved by that command and not by the callback,
  // so the position is still 0 up to RunAll.
  ASSERT_EQ(world.Commands().Count(), 1u);
  world.Commands().RunAll(world);
  EXPECT_EQ(drive.Position(), 1.0f) << "advanced by the step after it";
  // The next step aims at what the splines gave.
  zyn::RigidBodyObject::SplineJointTarget(&target, drive.scene->Joint(0), 1.0f);
  EXPECT_FLOAT_EQ(target.position.x, 10.0f);
  // The second callback posted an advance of its own, which is run here and not left waiting when
  // the scene goes.
  world.Commands().RunAll(world);
}

TEST(RigidBodySplineDrive, AnAdvanceWhoseJointIsGoneDoesNothing) {
  DriveScene drive(0);
  zyn::PhysicsWorld& world = drive.scene->multibody.World();
  JointTarget target{};
  zyn::RigidBodyObject::SplineJointTarget(&target, drive.scene->Joint(0), 1.0f);
  // The command was posted while the drive still existed, so it has to look at the joint index
  // again when it runs; a check made at posting time would still advance the splines.
  drive.State().splineJointIndex = RigidBodyObjectState::kNoSplineJoint;  // the drive was taken away
  world.Commands().RunAll(world);
  EXPECT_EQ(drive.Position(), 0.0f);
}

TEST(RigidBodySplineDrive, AnUnheldDriveTurnsAtTheEndAndAHeldOneStaysThere) {
  DriveScene unheld(0);
  // At 1 per step ten targets go from 0 to 10. The state is taken from the position a step starts
  // at, so the tenth, starting at 9, still counts as between the ends.
  for (int i = 0; i < 10; ++i) unheld.Target();
  EXPECT_EQ(unheld.Position(), 10.0f);
  EXPECT_EQ(unheld.State().splineState, zyn::kSplineBetween);  // reached it this step
  // The step that turns the drive uses itself up: the position stays at 10 here and the next
  // target brings it to 9.
  unheld.Target();  // starts the step at the end
  EXPECT_EQ(unheld.State().splineMode, zyn::kSplineBackward);
  EXPECT_EQ(unheld.State().splineState, zyn::kSplineAtEnd);
  unheld.Target();
  EXPECT_EQ(unheld.Position(), 9.0f);  // driving back
  EXPECT_EQ(unheld.State().splineState, zyn::kSplineAtEnd);
  // Nine more steps of 1 lead from 9 to 0, and again one further step is needed to turn.
  for (int i = 0; i < 9; ++i) unheld.Target();
  EXPECT_EQ(unheld.Position(), 0.0f);
  unheld.Target();  // at the start again: forward
  EXPECT_EQ(unheld.State().splineMode, zyn::kSplineForward);
  EXPECT_EQ(unheld.State().splineState, zyn::kSplineAtStart);

  DriveScene held(1);
  // Ten targets reach the end and four more show that a playback of 1 neither turns the drive nor
  // moves it past 10.
  for (int i = 0; i < 14; ++i) held.Target();
  EXPECT_EQ(held.Position(), 10.0f);
  EXPECT_EQ(held.State().splineMode, zyn::kSplineForward);
  EXPECT_EQ(held.State().splineState, zyn::kSplineAtEnd);
}

TEST(RigidBodySplineDrive, FollowingTheNearestPointOpensTheBoundAtAnEnd) {
  DriveScene follow(1, zyn::kSplineFollowNearest);
  // The speed points backwards while the position is 0, the one case in which the start has to
  // stop it.
  follow.State().splineSpeed = -2.0f;
  JointTarget target = follow.Target();
  EXPECT_EQ(follow.Position(), 0.0f);  // mode 3 does not move the splines
  EXPECT_EQ(target.speed, 0.0f);       // at the start: never backwards
  EXPECT_EQ(target.upperBound, FLT_MAX);
  EXPECT_FLOAT_EQ(target.direction.x, 1.0f);
  // The position is set by hand because this mode does not advance it; the speed is turned round
  // to try the other end.
  follow.scene->splines.position[0] = 10.0f;
  follow.State().splineSpeed = 2.0f;
  target = follow.Target();
  EXPECT_EQ(target.speed, 0.0f);  // at the end: never forwards
  EXPECT_EQ(target.lowerBound, -FLT_MAX);
  // Other modes hold still.
  follow.State().splineMode = 7;
  // Position 4 is away from both ends, so standing still there can come only from the unknown
  // mode.
  follow.scene->splines.position[0] = 4.0f;
  follow.Target();
  EXPECT_EQ(follow.Position(), 4.0f);
}

TEST(RigidBodySplineDrive, TheSolverPullsTheBodyAlongTheSpline) {
  DriveScene drive(1);
  const float start = drive.scene->Body(0).position.x;
  // Step runs the callback and the posted commands itself, so Target is not called here.
  for (int i = 0; i < 5; ++i) drive.scene->Step();
  EXPECT_EQ(drive.Position(), 5.0f);  // one target per step
  // Only the direction and a least distance of 1 unit are asked, which leaves open how closely the
  // solver follows the aim.
  EXPECT_GT(drive.scene->Body(0).position.x, start + 1.0f);
}

}  // namespace
