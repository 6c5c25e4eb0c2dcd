// The mover: made standing idle on the area below its start (or lost off every area), numbered
// by the movement module and listed by its space; its area test, the frozen state, the stuck
// watch, the repulsor it keeps on itself, turning in place and the steering it reports, the
// velocity measured once per frame, tune changes, the closest reachable point and driven motion.
#include <gtest/gtest.h>

#include <cmath>

#include "bfx/mover/core/MoverImpl.h"
#include "bfx/mover/motion/GroundProbe.h"
#include "bfx/navigator/repulsors/Repulsor.h"
#include "bfx/runtime/handles/ResourceHandle.h"
#include "tests/bfx/mover/MoverRig.h"

namespace {

using bfx::Vec3;

// Checks a single mover from creation to deletion on one open square 1000 wide, whose areas the
// fixture keeps so that tests can compare handles with them. Tests change the rig's shared tune
// and pass it on through Make or SetTune, then either step the whole space or call the mover's own
// phases directly. Several reach into the motion state to move the surfer or preset a timer, which
// sets up situations an idle mover would not get into by itself. Lengths follow a unit of 200, so
// the default top speed is 400 and the default radius 50.
class MoverTest : public test::MoverRig {
 protected:
  void SetUp() override {
    MoverRig::SetUp();
    areas_ = Load(test::kOpenGround);
  }
  Areas areas_;
};

TEST_F(MoverTest, AMoverStandsIdleOnTheAreaBelowItsStartAndJoinsItsSpace) {
  bfx::MoverImpl* first = Make({300.0f, 400.0f, 60.0f});
  bfx::MoverImpl* second = Make({1500.0f, 500.0f, 0.0f});  // 2.5 U off the edge: drawn onto it
  EXPECT_EQ(first->GetId(), 0u);
  EXPECT_EQ(second->GetId(), 1u);
  EXPECT_EQ(first->GetMotionKind(), bfx::kMotionIdle);
  EXPECT_FALSE(first->IsLost());
  EXPECT_EQ(first->GetPosition(), (Vec3{300.0f, 400.0f, 0.0f}));
  EXPECT_EQ(first->GetSurfacePosition(), (Vec3{300.0f, 400.0f, 0.0f}));
  EXPECT_EQ(first->GetGoalPoint(), (Vec3{300.0f, 400.0f, 0.0f}));
  EXPECT_EQ(second->GetPosition(), (Vec3{1000.0f, 500.0f, 0.0f}));
  bfx::AreaHandle area;
  first->GetCurrentArea(&area);
  EXPECT_EQ(area.GetArea(), areas_[0]);
  EXPECT_FALSE(first->IsFollowingPath());
  EXPECT_FALSE(first->IsPuppet());
  EXPECT_EQ(first->GetDebugColour().a, 1.0f);
  EXPECT_EQ(first->GetDebugColour().r, 0.0f);

  ASSERT_EQ(Movers().GetMovers().Count(), 2);
  EXPECT_EQ(Movers().GetMovers()[0], first);
  EXPECT_EQ(bfx::GetMovementInstance()->liveMovers, 2);
  // The handle is taken while the mover lives, so that its turning invalid can be told from never
  // having been valid.
  const bfx::ResourceHandle handle = bfx::ResourceHandle::To(first);
  delete first;
  EXPECT_FALSE(handle.IsValid()) << "handles see the mover gone";
  ASSERT_EQ(Movers().GetMovers().Count(), 1);
  EXPECT_EQ(Movers().GetMovers()[0], second);
  EXPECT_EQ(bfx::GetMovementInstance()->liveMovers, 1);
  // Deleting mover 0 frees its place in the list but not its number: the counter stands at 2 and
  // simply runs on.
  EXPECT_EQ(Make({0, 0, 0})->GetId(), 2u) << "ids are never reused";
}

TEST_F(MoverTest, AMoverMadeOffEveryAreaIsLostAndIgnoresFacingUntilItStandsOnOne) {
  struct Case {
    const char* what;
    Vec3 start;
    int32_t layer;
  };
  // The first start lies 4000 past the edge at x = 1000, which is 20 unit lengths. The other two
  // stand in the middle of the square, so only their layer can make them lost.
  const Case cases[] = {
      {"10 U and more from the nearest area", {5000.0f, 500.0f, 0.0f}, 0},
      {"a layer with no planner", {500.0f, 500.0f, 0.0f}, 3},
      {"a negative layer", {500.0f, 500.0f, 0.0f}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tune_.m_layer = c.layer;
    bfx::MoverImpl* mover = Make(c.start);
    EXPECT_TRUE(mover->IsLost());
    EXPECT_EQ(mover->GetPosition(), c.start) << "kept where it was made";
    EXPECT_EQ(mover->GetMotionKind(), bfx::kMotionIdle);
    bfx::AreaHandle area;
    mover->GetCurrentArea(&area);
    EXPECT_FALSE(area.IsValid());
    mover->FacePoint({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(mover->GetFacingMode(), bfx::FacingController::kModeAutomatic) << "dropped while lost";
    // A lost mover has no area to search from, so the answer is its own position and not the
    // requested point.
    EXPECT_EQ(mover->GetClosestPos({100.0f, 100.0f, 0.0f}), c.start);
    Step(0.1f);
    EXPECT_TRUE(mover->IsLost()) << "the area test fails every advance";
    EXPECT_FALSE(mover->IsFollowingPath());
    // This start lies on the loaded ground, so changing the layer alone is enough to place the
    // mover again; no new position is given.
    if (c.layer == 3) {
      tune_.m_layer = 0;
      mover->SetTune(tune_);
      EXPECT_FALSE(mover->IsLost()) << "the layer that holds it places it back";
      EXPECT_EQ(mover->GetSurfacePosition(), (Vec3{500.0f, 500.0f, 0.0f}));
      // The same call that was dropped above is accepted now, so the mode depends on standing on
      // an area.
      mover->FacePoint({0.0f, 0.0f, 0.0f});
      EXPECT_EQ(mover->GetFacingMode(), bfx::FacingController::kModeFacePoint);
      tune_.m_layer = 7;
      mover->SetTune(tune_);
      EXPECT_TRUE(mover->IsLost()) << "a layer without the mover's place loses it";
    }
    delete mover;
  }
}

// The number is used up even though no mover comes back: the counter reads 1 after the failed
// call, and the next mover gets 1, not 0. Nothing is added to the space's list.
TEST_F(MoverTest, ASpaceThatIsGoneGivesNoMoverButUsesAnId) {
  EXPECT_EQ(bfx::CreateMover(bfx::ResourceHandle(), {0, 0, 0}, bfx::kIdentityQuaternion, tune_, 0), nullptr);
  EXPECT_EQ(bfx::GetMovementInstance()->nextMoverId, 1u);
  EXPECT_EQ(Movers().GetMovers().Count(), 0);
  EXPECT_EQ(Make({0, 0, 0})->GetId(), 1u);
}

TEST_F(MoverTest, AFrozenMoverKeepsItsRepulsorOnItWhileItsMotionStaysStill) {
  bfx::MoverImpl* mover = Make({500.0f, 500.0f, 0.0f});
  mover->FacePoint({500.0f, 0.0f, 0.0f});  // a quarter turn to the right
  mover->SetFrozen(true);
  EXPECT_TRUE(mover->IsFrozen());
  bfx::MotionState& state = mover->GetMotionState();
  // Placing the surfer directly stands in for a push from outside: the mover shifts by 100 without
  // its motion having run.
  state.surfer.Place({600.0f, 500.0f, 0.0f}, state.surfer.GetArea());  // pushed while frozen
  const float heading = state.facing.GetHeading();
  // This is one second in all. At the default 360 degrees a second, a quarter turn needs about
  // 0.25 s, so an unchanged heading means that the motion was held, not that time was short.
  for (int i = 0; i < 10; ++i) Step(0.1f);
  EXPECT_EQ(state.facing.GetHeading(), heading) << "the motion is not updated";
  EXPECT_EQ(mover->GetRepulsor()->GetStoredPosition(), (Vec3{600.0f, 500.0f, 0.0f}));
  bfx::RepulsorPairState pair{};
  // The word starts as free so that a change made by the callback shows. The callback only writes
  // when it has something to say, which is why the same preset is used again after thawing.
  pair.state = bfx::kRepulsorFree;
  mover->GetRepulsor()->GetStateCallback()(mover->GetRepulsor()->GetUserData(), &pair);
  EXPECT_EQ(pair.state, bfx::kRepulsorFixed) << "a frozen mover is fixed in the repulsion pass";

  mover->SetFrozen(false);
  EXPECT_FALSE(mover->IsFrozen());
  // The facing request made before freezing is still in force, so the turn starts without a second
  // FacePoint.
  Step(0.1f);
  EXPECT_NE(state.facing.GetHeading(), heading);
  pair.state = bfx::kRepulsorFree;
  mover->GetRepulsor()->GetStateCallback()(mover->GetRepulsor()->GetUserData(), &pair);
  EXPECT_EQ(pair.state, bfx::kRepulsorFree) << "the idle leaves its word as given";
}

TEST_F(MoverTest, TheRepulsorTakesTheTuneAndPushesTheMoverAlongTheSurface) {
  // These values differ from the defaults, so a field that was not passed on to the repulsor would
  // show.
  tune_.m_radius = 40.0f;
  tune_.bulk = 3.0f;
  tune_.m_repulsionClass = 6;
  tune_.m_avoidMask = 0x5;
  tune_.m_avoidCategory = 0x9;
  bfx::MoverImpl* mover = Make({500.0f, 500.0f, 0.0f});
  const bfx::RepulsorImpl* repulsor = mover->GetRepulsor();
  ASSERT_NE(repulsor, nullptr);
  EXPECT_EQ(repulsor->GetShape().r0, 40.0f);
  EXPECT_EQ(repulsor->GetWeight(), 3.0f);
  EXPECT_EQ(repulsor->GetTag(), 6);
  EXPECT_EQ(repulsor->GetLayerMask(), 0x5u);
  EXPECT_EQ(repulsor->GetPushMask(), 0x9u);
  // The reach is the larger of 10 unit lengths (2000) and ten radii (400).
  EXPECT_EQ(repulsor->GetFullReach(), 2000.0f) << "10 U beats ten radii of 40";
  EXPECT_EQ(repulsor->GetOwner(), mover);
  EXPECT_EQ(repulsor->GetArea().GetArea(), areas_[0]);

  // Move takes a velocity and a time: 100 a second for 0.5 s shifts the surface position by 50,
  // from 500 to 550.
  mover->GetRepulsor()->Move({100.0f, 0.0f, 0.0f}, 0.5f);
  EXPECT_EQ(mover->GetSurfacePosition(), (Vec3{550.0f, 500.0f, 0.0f}));
  EXPECT_EQ(repulsor->GetPosition(), (Vec3{550.0f, 500.0f, 0.0f})) << "the position callback is the surface";

  tune_.m_radius = 300.0f;
  tune_.bulk = 7.0f;
  tune_.m_repulsionClass = 2;
  mover->SetTune(tune_);
  // The pointer was taken before SetTune, so the mover has to update its repulsor in place and not
  // make another one.
  EXPECT_EQ(repulsor->GetShape().r0, 300.0f);
  EXPECT_EQ(repulsor->GetWeight(), 7.0f);
  EXPECT_EQ(repulsor->GetTag(), 2);
}

TEST_F(MoverTest, TheStuckWatchCountsOnlyAWalkerThatMakesNoHeadway) {
  bfx::MoverImpl* mover = Make({500.0f, 500.0f, 0.0f});
  bfx::MotionState& state = mover->GetMotionState();
  tune_.m_radius = 80.0f;  // reach: an eighth, 10
  mover->SetTune(tune_);
  const Vec3 at{500.0f, 500.0f, 0.0f};
  // The anchor still lies at the origin, some 707 away and far past the reach of 10, so this call
  // only moves the anchor and counts no time.
  state.TrackStuck(true, at, 0.05f);  // leaves the origin anchor: starts afresh here
  EXPECT_EQ(state.stuckTime, 0.0f);
  EXPECT_EQ(state.stuckAnchor, at);
  // An offset of 9 stays within the reach of 10, so each call adds its time: 40 times 0.05 s is 2
  // s, which is the limit but not past it. The next call makes 2.05 s and tips it over.
  for (int i = 0; i < 40; ++i) state.TrackStuck(true, at + Vec3{9.0f, 0.0f, 0.0f}, 0.05f);
  EXPECT_NEAR(state.stuckTime, 2.0f, 1e-4f);
  EXPECT_FALSE(mover->IsStuck()) << "stuck only past 2 s";
  state.TrackStuck(true, at + Vec3{9.0f, 0.0f, 0.0f}, 0.05f);
  EXPECT_TRUE(mover->IsStuck());
  state.TrackStuck(true, at + Vec3{11.0f, 0.0f, 0.0f}, 0.05f);
  EXPECT_EQ(state.stuckTime, 0.0f) << "past the reach the watch restarts";
  EXPECT_EQ(state.stuckAnchor, (at + Vec3{11.0f, 0.0f, 0.0f}));

  state.speedScale = 0.0f;  // the speed limit, 0, is the smaller reach: any move is headway
  // The anchor sits at offset 11, so this is a move of 0.5. It would count as standing still under
  // the reach of 10, but with a reach of 0 it restarts the watch.
  state.TrackStuck(true, at + Vec3{11.5f, 0.0f, 0.0f}, 0.05f);
  EXPECT_EQ(state.stuckTime, 0.0f);
  state.speedScale = 1.0f;
  tune_.m_radius = 0.0f;
  mover->SetTune(tune_);
  // A time is preset and the mover then kept exactly on its anchor, so no headway can explain the
  // reset; only the missing radius can.
  state.stuckTime = 1.0f;
  state.TrackStuck(true, state.stuckAnchor, 0.05f);
  EXPECT_EQ(state.stuckTime, 0.0f) << "no radius, no watch";

  // 5 s is well past the limit, so a single idle step has to clear the time and not merely stop
  // adding to it.
  state.stuckTime = 5.0f;
  Step(0.05f);
  EXPECT_EQ(state.stuckTime, 0.0f) << "an idle never counts";
  EXPECT_FALSE(mover->IsStuck());
}

TEST_F(MoverTest, AnIdleTurningInPlaceReportsItsSteering) {
  tune_.m_maxTurnRate = 180.0f;
  bfx::MoverImpl* mover = Make({500.0f, 500.0f, 0.0f});
  bfx::SteeringRecord record;
  // A stale value is put in first, to show that the record is cleared even when the call answers
  // false.
  record.turnAngle = 9.0f;
  EXPECT_FALSE(mover->GetSteering(&record)) << "automatic facing does not turn in place";
  EXPECT_EQ(record.turnAngle, 0.0f) << "the record is cleared first";
  EXPECT_FALSE(mover->GetSteering(nullptr));

  mover->FacePoint({500.0f, 900.0f, 0.0f});  // a quarter turn to the left of +x
  EXPECT_FALSE(mover->GetSteering(nullptr)) << "not turning yet";
  Step(0.05f);
  ASSERT_TRUE(mover->GetSteering(nullptr)) << "asked without a record";
  ASSERT_TRUE(mover->GetSteering(&record));
  // The facing controller's remaining turn is in radians and negative to the left, while the
  // record is in degrees and positive to the left, hence the sign change. With 81 degrees left,
  // the record would read 81 for the angle and 81 / 180 = 0.45 s for the time.
  const float remaining = mover->GetMotionState().facing.GetRemainingTurn({500.0f, 500.0f, 0.0f});
  EXPECT_GT(record.turnAngle, 0.0f) << "a left turn";
  EXPECT_NEAR(record.turnAngle, -remaining * 57.29578f, 1e-3f);
  EXPECT_NEAR(record.turnTime, std::fabs(remaining) / (180.0f * 0.017453292f), 1e-5f);
  // The record's facing is the wanted direction, +y, and not the current heading, which is still
  // on its way there.
  EXPECT_NEAR(record.facing.x, 0.0f, 1e-5f);
  EXPECT_NEAR(record.facing.y, 1.0f, 1e-5f);

  // Turning in place is allowed only below a small share of the top speed. Of 400, two percent is
  // 8 and refused, half a percent is 2 and accepted, so the limit lies between them.
  EXPECT_FALSE(mover->TurnInPlace(nullptr, {tune_.m_maxSpeed * 0.02f, 0.0f, 0.0f})) << "moving: no turn in place";
  EXPECT_TRUE(mover->TurnInPlace(nullptr, {tune_.m_maxSpeed * 0.005f, 0.0f, 0.0f}));
  mover->FaceFree();
  EXPECT_FALSE(mover->GetSteering(nullptr));

  bfx::MoverImpl* other = Make({500.0f, 500.0f, 0.0f});
  other->FaceDirection({0.0f, -1.0f, 0.0f});
  Step(0.05f);
  ASSERT_TRUE(other->GetSteering(&record));
  EXPECT_LT(record.turnAngle, 0.0f) << "a right turn";
}

TEST_F(MoverTest, FinishMeasuresTheFrameVelocityAndDoesNothingForAZeroFrame) {
  bfx::MoverImpl* mover = Make({500.0f, 500.0f, 0.0f});
  bfx::MotionState& state = mover->GetMotionState();
  // Moving the surfer by hand changes the position without a velocity being measured; that is left
  // to Finish.
  state.surfer.Move({100.0f, 0.0f, 0.0f}, 1.0f);
  mover->Finish(0.0f);
  EXPECT_EQ(mover->GetVelocity(), (Vec3{0, 0, 0}));
  mover->Think(0.0f);
  // The finish of 0 kept 500 as its starting point, so 100 covered in 0.5 s reads as 200 a second.
  // Had it taken the new position, this would read 0.
  mover->Finish(0.5f);
  EXPECT_EQ(mover->GetVelocity(), (Vec3{200.0f, 0.0f, 0.0f}));
  EXPECT_EQ(mover->GetRepulsor()->GetStoredPosition(), (Vec3{600.0f, 500.0f, 0.0f}));
  mover->Finish(0.5f);
  EXPECT_EQ(mover->GetVelocity(), (Vec3{0, 0, 0})) << "measured from the last finish";
}

TEST_F(MoverTest, TheClosestPositionIsOnTheNearestReachableArea) {
  bfx::MoverImpl* mover = Make({500.0f, 500.0f, 0.0f});
  // The point lies 400 past the right edge, so it is drawn back to x = 1000 while y is kept. The
  // next one lies over the ground and only loses its height.
  EXPECT_EQ(mover->GetClosestPos({1400.0f, 300.0f, 0.0f}), (Vec3{1000.0f, 300.0f, 0.0f}));
  EXPECT_EQ(mover->GetClosestPos({200.0f, 300.0f, 90.0f}), (Vec3{200.0f, 300.0f, 0.0f}));
  EXPECT_EQ(mover->GetClosestPos({200.0f, 300.0f, 0.0f}, bfx::AreaHandle()), (Vec3{500.0f, 500.0f, 0.0f}))
      << "no area: where it stands";
}

TEST_F(MoverTest, TheGroundProbeAndDrivenMotionFollowTheTune) {
  tune_.m_groundProbe = 0;
  bfx::MoverImpl* mover = Make({500.0f, 500.0f, 0.0f});
  EXPECT_EQ(mover->GetMotionState().groundProbe, nullptr);
  tune_.m_groundProbe = 1;
  tune_.m_probeInterval = 0.4f;
  mover->SetTune(tune_);
  ASSERT_NE(mover->GetMotionState().groundProbe, nullptr);
  EXPECT_FLOAT_EQ(mover->GetMotionState().groundProbe->NextInterval(), 0.4f);
  tune_.m_probeInterval = 5.0f;
  mover->SetTune(tune_);
  // SetTune validates what it is given: 5 s is cut to the longest interval, 1 s, before it reaches
  // the probe, while the 0.4 s above passed unchanged.
  EXPECT_FLOAT_EQ(mover->GetMotionState().groundProbe->NextInterval(), 1.0f) << "validated";
  tune_.m_groundProbe = 0;
  mover->SetTune(tune_);
  EXPECT_EQ(mover->GetMotionState().groundProbe, nullptr);

  mover->SetDrivenMotion({50.0f, 0.0f, 0.0f}, 90.0f);
  EXPECT_EQ(mover->GetDrivenVelocity(), (Vec3{0, 0, 0})) << "ignored without client motion";
  tune_.m_clientMotion = 1;
  mover->SetTune(tune_);
  mover->SetDrivenMotion({50.0f, 0.0f, 0.0f}, 90.0f);
  EXPECT_EQ(mover->GetDrivenVelocity(), (Vec3{50.0f, 0.0f, 0.0f}));
  bfx::MotionSample sample;
  sample.turnRate = 4.0f;
  mover->GetDrivenMotion(&sample);
  // The driven velocity of 50 is stored, as checked above, but an idle does not hand it out: the
  // sample is overwritten with zeros, including the stale turn rate.
  EXPECT_EQ(sample.velocity, (Vec3{0, 0, 0})) << "an idle stands";
  EXPECT_EQ(sample.turnRate, 0.0f);

  mover->SetSpeedScale(0.5f);
  mover->SetFlockGroup(4);
  mover->SetExternalAcceleration({0.0f, 3.0f, 0.0f});
  EXPECT_EQ(mover->GetMotionState().speedScale, 0.5f);
  EXPECT_EQ(mover->GetMotionState().flockGroup, 4);
  EXPECT_EQ(mover->GetMotionState().externalAcceleration, (Vec3{0.0f, 3.0f, 0.0f}));
  bfx::MoverTune copy;
  mover->GetTune(&copy);
  EXPECT_EQ(copy.m_clientMotion, 1);
}

}  // namespace

namespace {

// The mover is made through CreateMover because the rig's Make always starts with the identity. A
// quarter turn about z takes the heading from +x to +y.
TEST_F(MoverTest, TheStartOrientationIsTheIdlesHeadingAndIsReportedInWorldAxes) {
  const bfx::Quaternion quarter = bfx::QuatFromAxisAngle({0.0f, 0.0f, 1.0f}, 1.5707964f);
  bfx::MoverImpl* mover = bfx::CreateMover({500.0f, 500.0f, 0.0f}, quarter, tune_, 0);
  ASSERT_NE(mover, nullptr);
  const bfx::Vec3 heading = mover->GetMotionState().facing.GetHeadingVector();
  EXPECT_NEAR(heading.x, 0.0f, 1e-5f);
  EXPECT_NEAR(heading.y, 1.0f, 1e-5f);
  Step(0.1f);
  const bfx::Quaternion reported = mover->GetOrientation();
  // One rotation has two quaternions: compare up to the sign.
  const float dot = reported.w * quarter.w + reported.x * quarter.x + reported.y * quarter.y + reported.z * quarter.z;
  // The dot product of two unit quaternions is the cosine of half the angle between them, so a
  // tolerance of 0.0001 allows a difference of about 1.6 degrees.
  EXPECT_NEAR(std::fabs(dot), 1.0f, 1e-4f);
}

}  // namespace
