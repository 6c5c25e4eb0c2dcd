// The 3D mover: creation, gotos, stepping, speed and turning limits, arrival, volume loss and
// recovery, warps, and the public getters.
#include <gtest/gtest.h>

#include <cmath>

#include "bfx/mover/mover3d/OrientationIntegrator.h"
#include "bfx/planner3d/paths/Path3D.h"
#include "bfx/planner3d/volumes/Volume.h"
#include "tests/bfx/mover/Mover3DFixture.h"

namespace {

using test::Mover3DFixture;


// Each test lays out its boxes first, because a flyer looks for its volume as it is created, then
// gives it a goto and runs simulation frames of mostly 1/60 s. A goto plans a path and puts the
// mover into kStart, stepping takes it on to kFollowPath, and arrival or a failed plan ends in
// kIdle. The tests read and write the mover's members directly, to set up situations such as a
// velocity pointing the wrong way that would take long to fly into. Most expected numbers follow
// from the default tune, with a top speed of 4 reached in one second.
class Mover3DTest : public Mover3DFixture {};

TEST_F(Mover3DTest, CreationSnapsIntoAVolumeOrMarksTheVolumeLost) {
  Hall(1);
  bfx::Mover3DImpl* inside = Flyer({5, 5, 5});
  EXPECT_FALSE(inside->volumeLost);
  EXPECT_EQ(inside->surfer.GetVolume(), VolumeAt(0, 0));
  EXPECT_EQ(inside->mode, bfx::Mover3DImpl::kIdle);
  bfx::Mover3DImpl* beside = Flyer({5, 5, 13});
  // The point 3 above the hall is moved to the nearest one inside it, on the ceiling at z = 10.
  EXPECT_FLOAT_EQ(beside->GetPosition3D().z, 10.0f);
  bfx::Mover3DImpl* second = Flyer({5, 5, 5});
  // The flyer made in between took one id, so ids count up by one for each creation.
  EXPECT_EQ(second->id, inside->id + 2);
  const uint32_t none = 0;
  bfx::Mover3DTune filtered = DefaultTune();
  // A filter of 0 shares no bit with any mask. The point lies inside a box, yet the flyer finds no
  // volume; it is still created.
  filtered.volumeFilter = none;
  bfx::Mover3DImpl* lost = Flyer({5, 5, 5}, filtered);
  EXPECT_TRUE(lost->volumeLost);
  EXPECT_EQ(lost->surfer.GetVolume(), nullptr);
}

TEST_F(Mover3DTest, AtRestItReachesFullSpeedInOneSecond) {
  Hall(20);
  bfx::Mover3DImpl* flyer = Flyer({5, 5, 5});
  // The goal is 190 away, so slowing down for arrival plays no part in the 90 frames below.
  flyer->GotoPos3D({195, 5, 5}, 0, false);
  ASSERT_NE(flyer->path, nullptr);
  EXPECT_EQ(flyer->mode, bfx::Mover3DImpl::kStart);
  Frames(30, kFrame);
  // Half a second at 4 units/s² gives 2, a full second gives 4, and after that the speed holds.
  EXPECT_NEAR(bfx::Vec3Length(flyer->velocity), 2.0f, 0.05f);
  EXPECT_EQ(flyer->mode, bfx::Mover3DImpl::kFollowPath);
  Frames(30, kFrame);
  EXPECT_NEAR(bfx::Vec3Length(flyer->velocity), 4.0f, 0.05f);
  Frames(30, kFrame);
  EXPECT_NEAR(bfx::Vec3Length(flyer->velocity), 4.0f, 1e-3f);
  EXPECT_NEAR(flyer->GetVelocity3D().y, 0.0f, 1e-3f);
}

TEST_F(Mover3DTest, AtFullSpeedItTurnsOnNoRadiusTighterThanTwo) {
  // One wide box has no portals, so the shape of the turn comes from the mover's limits and not
  // from waypoints.
  AddSets({SetOf({Box(0, 0, 0, 100, 100, 10)})});
  bfx::Mover3DImpl* flyer = Flyer({10, 50, 5});
  flyer->GotoPos3D({90, 50, 5}, 0, false);
  Frames(120, kFrame);
  ASSERT_NEAR(bfx::Vec3Length(flyer->velocity), 4.0f, 0.01f);
  flyer->GotoPos3D({flyer->surfer.position.x, 95, 5}, 0, false);  // straight to its left
  float tightest = 1e30f;
  for (int i = 0; i < 60; ++i) {
    const bfx::Vec3 before = flyer->velocity;
    Frames(1, kFrame);
    const bfx::Vec3 along = bfx::Vec3Normalize(before);
    const bfx::Vec3 change = flyer->velocity - before;
    // The part of the velocity change along the old heading is speeding up or slowing down. The
    // rest, divided by the frame time, is the sideways acceleration a, and the turn radius is v² /
    // a: at speed 4, an a of 8 gives a radius of 2.
    const float lateral = bfx::Vec3Length(change - along * bfx::Dot(change, along)) / kFrame;
    const float speed = bfx::Vec3Length(before);
    // Frames that fly nearly straight are skipped, as their tiny sideways part would mean a
    // division by almost zero.
    if (lateral > 1e-3f) tightest = std::fmin(tightest, speed * speed / lateral);
  }
  EXPECT_LT(tightest, 1e30f);  // it did turn
  EXPECT_GE(tightest, 2.0f * 0.99f);
}

TEST_F(Mover3DTest, AFlyerHeadingStraightAwayFromItsTargetTurnsRound) {
  Hall(10);
  bfx::Mover3DImpl* flyer = Flyer({50, 5, 5});
  flyer->GotoPos3D({95, 5, 5}, 0, false);
  flyer->mode = bfx::Mover3DImpl::kFollowPath;
  // The target is exactly behind, so neither side is the shorter way round; the mover still has to
  // choose one. Setting the mode above skips the start phase, so the wrong heading is met while
  // following the path.
  flyer->velocity = flyer->previousVelocity = {-4, 0, 0};  // pushed round by a neighbour, say
  Frames(120, kFrame);
  EXPECT_GT(flyer->velocity.x, 3.0f);
  EXPECT_GT(flyer->surfer.position.x, 50.0f);
}

TEST_F(Mover3DTest, WithoutAFirstPathItNeitherHoversNorDamps) {
  Hall(1);
  bfx::Mover3DTune tune = DefaultTune();
  tune.hover = true;
  bfx::Mover3DImpl* flyer = Flyer({2, 5, 5}, tune);
  flyer->velocity = {1, 0, 0};
  Frames(1, kFrame);
  // Without a goto nothing slows the flyer down, so the velocity put in comes out unchanged, and
  // the hover fields keep their zeros even though the tune asks for hovering.
  EXPECT_FLOAT_EQ(flyer->velocity.x, 1.0f);
  EXPECT_EQ(flyer->orbitDirection, 0.0f);
  EXPECT_EQ(flyer->hoverRadius, 0.0f);
}

TEST_F(Mover3DTest, AVelocityOfSevenIsCutToSix) {
  Hall(3);
  bfx::Mover3DImpl* flyer = Flyer({5, 5, 5});
  flyer->velocity = {7, 0, 0};
  Frames(1, kFrame);
  // The ceiling of 6 lies above the tune's top speed of 4. The previous velocity is cut along with
  // the current one, so the two agree for the next step.
  EXPECT_FLOAT_EQ(bfx::Vec3Length(flyer->velocity), 6.0f);
  EXPECT_FLOAT_EQ(bfx::Vec3Length(flyer->previousVelocity), 6.0f);
}

TEST_F(Mover3DTest, AGotoNearTheLastGoalIsIgnoredUnlessForced) {
  Hall(5);
  bfx::Mover3DImpl* flyer = Flyer({5, 5, 5});
  flyer->GotoPos3D({45, 5, 5}, 0, false);
  Frames(20, kFrame);
  ASSERT_EQ(flyer->mode, bfx::Mover3DImpl::kFollowPath);
  const bfx::Path3D* first = flyer->path;
  // The goal moves by 0.05. The path stays, but the request is still noted in requestedGoal.
  flyer->GotoPos3D({45.05f, 5, 5}, 0, false);
  EXPECT_EQ(flyer->path, first);
  EXPECT_FLOAT_EQ(flyer->requestedGoal.x, 45.05f);
  flyer->GotoPos3D({45.05f, 5, 5}, 0, true);
  // A new path may be given the old one's address, so comparing pointers would prove nothing. The
  // updated lastGoal and the waypoint index back at 0 show the replanning instead.
  EXPECT_NE(flyer->path, nullptr);
  EXPECT_FLOAT_EQ(flyer->lastGoal.x, 45.05f);
  EXPECT_EQ(flyer->waypointIndex, 0);
  // A goal outside every volume the filter lets in leaves the path as it was.
  const bfx::Path3D* kept = flyer->path;
  flyer->tune.volumeFilter = 0;
  // The point lies inside the hall, but a filter of 0 admits none of its boxes. Even a forced goto
  // then changes nothing about the path.
  flyer->GotoPos3D({25, 5, 5}, 0, true);
  EXPECT_EQ(flyer->path, kept);
}

TEST_F(Mover3DTest, FramesAreSteppedInGatheredSubSteps) {
  struct Case {
    const char* name;
    int frames;
    float dt;
    int sameAsFrames;
    float sameAsDt;
  };
  // Frames shorter than 1/60 s are gathered: 0.01 is held back, and with the next one 0.02 is run
  // as a single step. A long frame is split into pieces of at most 0.05 s.
  const Case cases[] = {{"two 0.01 s frames are one 0.02 s step", 2, 0.01f, 1, 0.02f},
                        {"a 0.2 s frame is four 0.05 s steps", 1, 0.2f, 4, 0.05f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bfx::Vec3 velocity[2];
    bfx::Vec3 position[2];
    for (int run = 0; run < 2; ++run) {
      // Both runs start from a fresh world, so no gathered time is left over from the run before.
      SetUp();
      Hall(20);
      bfx::Mover3DImpl* flyer = Flyer({5, 5, 5});
      flyer->progressTimer = 10.0f;  // the random full recomputation stays out of the comparison
      flyer->GotoPos3D({195, 5, 5}, 0, false);
      // Set again after the goto, so that it holds 10 whatever planning does to the timer.
      flyer->progressTimer = 10.0f;
      if (run == 0) {
        Frames(c.frames, c.dt);
      } else {
        Frames(c.sameAsFrames, c.sameAsDt);
      }
      velocity[run] = flyer->velocity;
      position[run] = flyer->surfer.position;
      EXPECT_LT(bfx::GetMover3DSpaceComponent(bfx::GetDefaultSpace())->GetAccumulator(), 1.0f / 60.0f);
      TearDown();
    }
    EXPECT_NEAR(velocity[0].x, velocity[1].x, 1e-5f);
    EXPECT_NEAR(position[0].x, position[1].x, 1e-5f);
    EXPECT_GT(velocity[0].x, 0.0f);
  }
  SetUp();
  // A single 0.01 s frame stays below the threshold and remains in the accumulator, unstepped.
  Frames(1, 0.01f);
  EXPECT_FLOAT_EQ(bfx::GetMover3DSpaceComponent(bfx::GetDefaultSpace())->GetAccumulator(), 0.01f);
}

TEST_F(Mover3DTest, ItFliesThroughPortalsAndStopsAtItsGoal) {
  Hall(4);
  bfx::Mover3DImpl* flyer = Flyer({5, 5, 5});
  flyer->GotoPos3D({35, 5, 5}, bfx::kStopAtGoal, false);
  ASSERT_NE(flyer->path, nullptr);
  // Four boxes in a row share three portals, and each portal gives one waypoint.
  EXPECT_EQ(flyer->path->WaypointCount(), 3);
  for (int i = 0; i < 600 && !flyer->IsIdle3D(); ++i) Frames(1, kFrame);
  EXPECT_TRUE(flyer->IsIdle3D());
  EXPECT_EQ(flyer->surfer.GetVolume(), VolumeAt(0, 3));
  // One past the last index, 2: all three portals are behind it.
  EXPECT_EQ(flyer->waypointIndex, 3);
  // The mover counts as idle on arrival while it may still be drifting, so two more seconds let
  // the speed die away.
  Frames(120, kFrame);
  EXPECT_EQ(flyer->mode, bfx::Mover3DImpl::kIdle);
  EXPECT_LT(bfx::Vec3Length(flyer->velocity), 0.1f);
  // The tolerance is the arrival radius of 5. Stopping happens within that distance, not on the
  // goal point.
  EXPECT_NEAR(flyer->GetPosition3D().x, 35.0f, 5.0f);
}

TEST_F(Mover3DTest, AMoverWhoseVolumeIsRemovedStopsAndResumesWithinTenUnits) {
  AddSets({SetOf({Box(0, 0, 0, 10, 10, 10)})});
  bfx::ResourceHandle room = AddSets({SetOf({Box(20, 0, 0, 30, 10, 10)})});
  bfx::Mover3DImpl* flyer = Flyer({25, 5, 5});
  ASSERT_EQ(flyer->surfer.GetVolume(), VolumeAt(1, 0));
  // Some speed is needed to show that losing the volume really halts the mover.
  flyer->velocity = {1, 0, 0};
  bfx::RemoveResource(&room);
  Frames(1, kFrame);
  EXPECT_TRUE(flyer->volumeLost);
  const bfx::Vec3 held = flyer->surfer.position;
  Frames(10, kFrame);
  EXPECT_TRUE(flyer->volumeLost);  // the box left is 15 units away
  EXPECT_FLOAT_EQ(flyer->surfer.position.x, held.x);
  // The same box comes back and takes the freed set slot, so it is VolumeAt(1, 0) again. One frame
  // is enough for the mover to find it.
  AddSets({SetOf({Box(20, 0, 0, 30, 10, 10)})});
  Frames(1, kFrame);
  EXPECT_FALSE(flyer->volumeLost);
  EXPECT_EQ(flyer->surfer.GetVolume(), VolumeAt(1, 0));
}

TEST_F(Mover3DTest, AReplanThatFindsNoPathDropsTheFollowedPathAndIdles) {
  bfx::ResourceHandle hall = AddSets({SetOf({Box(0, 0, 0, 10, 10, 10), Box(10, 0, 0, 20, 10, 10)})});
  bfx::Mover3DImpl* flyer = Flyer({5, 5, 5});
  flyer->GotoPos3D({15, 5, 5}, 0, false);
  Frames(3, kFrame);
  ASSERT_NE(flyer->path, nullptr);
  // Both boxes go at once, so the mover loses its volume while it still holds a path.
  bfx::RemoveResource(&hall);
  Frames(1, kFrame);
  ASSERT_TRUE(flyer->volumeLost);
  // Every island id taken before the box round the mover: it gets none, and no goal volume
  // can be found from it.
  packer::NavVolumeSetSource many;
  // Boxes 1 wide, spaced 3 apart, never touch, so each becomes an island of its own and uses up an
  // id. The box round the mover is added last and finds none left.
  for (int i = 0; i < 1023; ++i) many.volumes.push_back(Box(1000.0f + 3 * i, 0, 0, 1001.0f + 3 * i, 1, 1));
  many.volumes.push_back(Box(0, 0, 0, 10, 10, 10));
  AddSets({many});
  Frames(3, kFrame);
  EXPECT_FALSE(flyer->volumeLost);
  // Regaining a volume triggers a new plan, and its failure must clear both path pointers, not
  // leave the mover following a path through removed boxes.
  EXPECT_EQ(flyer->path, nullptr);
  EXPECT_EQ(flyer->currentPath, nullptr);
  EXPECT_EQ(flyer->mode, bfx::Mover3DImpl::kIdle);
}

TEST_F(Mover3DTest, APathAMaskChangeShutsIsPlannedAgainWithinWhatIsLeft) {
  AddSets({SetOf({Box(0, 0, 0, 10, 10, 10, 1u), Box(10, 0, 0, 20, 10, 10, 1u), Box(20, 0, 0, 30, 10, 10, 1u)})});
  bfx::Mover3DTune tune = DefaultTune();
  tune.volumeFilter = 1u;
  bfx::Mover3DImpl* flyer = Flyer({5, 5, 5}, tune);
  flyer->GotoPos3D({25, 5, 5}, bfx::kStopAtGoal, false);
  ASSERT_NE(flyer->path, nullptr);
  ASSERT_EQ(flyer->path->goalVolume, VolumeAt(0, 2));
  // The filter is 1, so a mask of 2 shuts the middle box and cuts the far one off. Paths through
  // it are marked invalid at once; the replanning waits for the next frame.
  bfx::Volume::SetMask(bfx::ResourceHandle::To(VolumeAt(0, 1)), 2u);
  ASSERT_EQ(flyer->path->valid, 0);
  Frames(1, kFrame);
  ASSERT_NE(flyer->path, nullptr);
  EXPECT_EQ(flyer->path->valid, 1);
  EXPECT_EQ(flyer->path->goalVolume, VolumeAt(0, 0));  // the far box is out of reach now
  // The nearest point to the old goal at x = 25 within the first box is on its east side, at x =
  // 10.
  EXPECT_FLOAT_EQ(flyer->path->goalPoint.x, 10.0f);
}

TEST_F(Mover3DTest, WarpsGettersAndFreezing) {
  Hall(3);
  bfx::Mover3DImpl* flyer = Flyer({5, 5, 5});
  flyer->WarpMover3D({25, 5, 5}, bfx::QuatFromAxisAngle({0, 0, 1}, 1.0f));
  EXPECT_FLOAT_EQ(flyer->GetPosition3D().x, 25.0f);
  EXPECT_EQ(flyer->surfer.GetVolume(), VolumeAt(0, 2));
  // The z part of a quaternion for a turn of 1 radian about z is sin(1 / 2).
  EXPECT_NEAR(flyer->GetOrientation3D().z, std::sin(0.5f), 1e-5f);
  flyer->WarpMover3D({500, 5, 5}, bfx::kIdentityQuaternion);  // outside every volume: nothing
  EXPECT_FLOAT_EQ(flyer->GetPosition3D().x, 25.0f);
  const bfx::Vec3 reach = flyer->GetReachablePoint3D({15, 5, 40});
  EXPECT_FLOAT_EQ(reach.z, 10.0f);
  flyer->velocity = {1, 0, 0};
  EXPECT_FLOAT_EQ(flyer->GetVelocity3D().x, 1.0f);
  flyer->SetFrozen3D(true);
  // Freezing changes what is reported as well as the movement. At speed 1, five frames would
  // otherwise have moved it by about 0.08.
  EXPECT_FLOAT_EQ(flyer->GetVelocity3D().x, 0.0f);
  Frames(5, kFrame);
  EXPECT_FLOAT_EQ(flyer->GetPosition3D().x, 25.0f);
  flyer->SetFrozen3D(false);
  flyer->tune.reportNoVelocity = 1;
  EXPECT_FLOAT_EQ(flyer->GetVelocity3D().x, 0.0f);
  EXPECT_TRUE(flyer->IsIdle3D());
}

TEST_F(Mover3DTest, TheTuneDefaultsAndCreationClamps) {
  bfx::Mover3DTune tune = DefaultTune();
  EXPECT_FLOAT_EQ(tune.maximumSpeed, 4.0f);
  EXPECT_FLOAT_EQ(tune.arrivalRadius, 5.0f);
  EXPECT_FLOAT_EQ(tune.hoverLayerHeight, -1.0f);
  EXPECT_EQ(tune.departure, bfx::kDepartTowardTarget);
  tune.minimumTurnRadius = 0.0f;
  tune.accelerationTime = 0.0f;
  Hall(1);
  bfx::Mover3DImpl* flyer = Flyer({5, 5, 5}, tune);
  // Zero would allow a turn or a change of speed without limit, so creation raises both values to
  // a small minimum.
  EXPECT_FLOAT_EQ(flyer->tune.minimumTurnRadius, 0.1f);
  EXPECT_FLOAT_EQ(flyer->tune.accelerationTime, 0.33333334f);
}

TEST_F(Mover3DTest, RollLevellingMeasuresALevelSideAxisAsZeroAndLevelsARolledOne) {
  const bfx::Vec3 up{0, 0, 1};
  EXPECT_FLOAT_EQ(bfx::MeasureRoll(bfx::kIdentityQuaternion, up), 0.0f);
  // Turning about up changes the heading but leaves the side axis level, so it does not count as
  // roll.
  EXPECT_FLOAT_EQ(bfx::MeasureRoll(bfx::QuatFromAxisAngle({0, 0, 1}, 2.0f), up), 0.0f);
  const bfx::Mover3DTune tune = DefaultTune();
  bfx::OrientationIntegrator level;
  level.Reset(bfx::kIdentityQuaternion);
  level.Step(0.05f, {0, 0, 0}, 1.0f, tune);
  EXPECT_EQ(level.rollVelocity, (bfx::Vec3{0, 0, 0}));
  bfx::OrientationIntegrator rolled;
  // A turn about the forward axis is pure roll. 0.6 radians is 34.377 degrees, the unit
  // MeasureRoll answers in.
  rolled.Reset(bfx::QuatFromAxisAngle({1, 0, 0}, 0.6f));
  const float before = std::fabs(bfx::MeasureRoll(rolled.orientation, up));
  EXPECT_NEAR(before, 34.377f, 0.01f);
  for (int i = 0; i < 60; ++i) rolled.Step(kFrame, {0, 0, 0}, 1.0f, tune);
  // After one second the roll has to be down to about half a degree; it need not reach exactly
  // zero.
  EXPECT_LT(std::fabs(bfx::MeasureRoll(rolled.orientation, up)), 0.5f + 1e-3f);
}

}  // namespace
