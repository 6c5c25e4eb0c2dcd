// The mover's tune: defaults as multiples of the unit length at the time the record is made,
// validation clamping each ranged field (the start-stop acceleration raised to a quarter of
// the others, large classes, acceleration angles, negative radius parts, NaNs left alone),
// client motion cleared by the debug setting; and the goal options' defaults, validation and
// change of frame.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "bfx/mover/tune/GoalOptions.h"
#include "bfx/mover/tune/MoverTune.h"
#include "bfx/runtime/debug/DebugSettings.h"
#include "bfx/runtime/system/Simulation.h"
#include "bfx/runtime/system/Space.h"
#include "bfx/runtime/system/SystemContext.h"
#include "tests/support/MiddlewareSystemFixture.h"

namespace {

// Checks the tune and goal option records on their own, without making a mover. A tune takes its
// default lengths from the system's unit length while it is constructed, so the fixture creates
// the system at this unit first and a test may create it again at another. Most tests then follow
// one path: construct a record with defaults, overwrite one or two fields, call Validate and read
// the result back. The last test also starts the runtime, since turning a facing into a space
// needs a real space.
constexpr float kUnit = 200.0f;

class MoverTuneTest : public test::MiddlewareSystemFixture {
 protected:
  void SetUp() override { CreateAtUnit(kUnit); }
  // This can be called again inside a test to change the unit. Tunes made afterwards pick up the
  // new scale, so the call has to come before the record is constructed.
  void CreateAtUnit(float unit) {
    bfx::SystemParams params;
    params.worldScale = unit;
    Create(params);
  }
};

TEST_F(MoverTuneTest, DefaultLengthsFollowTheUnitLengthWhenTheRecordIsMade) {
  // A second, very different unit tells a scaled default from a fixed number that happens to fit
  // the first: the radius has to be 50 at 200 and 0.75 at 3.
  for (const float unit : {kUnit, 3.0f}) {
    CreateAtUnit(unit);
    const bfx::MoverTune tune;
    SCOPED_TRACE(unit);
    EXPECT_EQ(tune.m_maxSpeed, 2 * unit);
    EXPECT_EQ(tune.m_radius, 0.25f * unit);
    EXPECT_EQ(tune.m_outerPad, 0.05f * unit);
    EXPECT_EQ(tune.m_innerPad, 0.05f * unit);
    EXPECT_EQ(tune.m_cruiseAcc, 2 * unit);
    EXPECT_EQ(tune.m_startStopAcc, 5 * unit);
    EXPECT_EQ(tune.m_flockAcc, 0.2f * unit);
    EXPECT_EQ(tune.m_flockRadius, 5 * unit);
    EXPECT_EQ(tune.m_pathAcc, 1 * unit);
    EXPECT_EQ(tune.m_jumpTune.m_jumpSpeed, 5 * unit);
    EXPECT_EQ(tune.m_idleLeashRadius, 2 * unit);
    EXPECT_EQ(tune.m_pushProfile[0], 0.0f);
    EXPECT_EQ(tune.m_pushProfile[1], 3 * unit);
    EXPECT_EQ(tune.m_pushProfile[2], 10 * unit);
  }
}

// These are ratios, angles, times, masks and switches. They hold no length, so a change of the
// unit length must leave them as they are.
TEST_F(MoverTuneTest, DefaultsOutsideTheUnitAreTheTunesOwn) {
  const bfx::MoverTune tune;
  EXPECT_EQ(tune.m_speedLimitScale, 2.0f);
  EXPECT_EQ(tune.bulk, 1.0f);
  EXPECT_EQ(tune.m_repulsionClass, 0u);
  EXPECT_EQ(tune.m_cautionSpeedX, 1.0f);
  EXPECT_EQ(tune.m_tightTurnDegrees, 90.0f);
  EXPECT_EQ(tune.m_backpedalFraction, 1.2f);
  EXPECT_EQ(tune.m_layer, 0);
  EXPECT_EQ(tune.m_filterBits, 0xFFFF);
  EXPECT_EQ(tune.m_stillDelay, 0.5f);
  EXPECT_EQ(tune.m_obstacleDat.m_layers, 0xFFFFFFFFu);
  EXPECT_EQ(tune.m_obstacleDat.m_penaltyMult, 15.0f);
  EXPECT_EQ(tune.m_obstacleDat.m_mask, 0xFFFFu);
  EXPECT_EQ(tune.m_avoidMask, 0xFFFFFFFFu);
  EXPECT_EQ(tune.m_avoidCategory, 0xFFFFFFFFu);
  EXPECT_EQ(tune.m_linkKinds, 0xFFFFFFFFu);
  EXPECT_EQ(tune.m_areaKinds, 0xFFFFFFFFu);
  EXPECT_EQ(tune.m_tryDirectPath, 1);
  EXPECT_EQ(tune.m_jumpTune.m_arcFraction, 0.25f);
  EXPECT_EQ(tune.m_jumpTune.m_turnBeforeJumpAngle, 45.0f);
  EXPECT_EQ(tune.m_groundProbe, 1);
  EXPECT_EQ(tune.m_probeInterval, 0.25f);
  EXPECT_EQ(tune.m_idleReturnDelay, 2.0f);
  EXPECT_EQ(tune.m_restartAngle, 110.0f);
  EXPECT_EQ(tune.m_turnInPlaceAngle, 45.0f);
  EXPECT_EQ(tune.m_maxTurnRate, 360.0f);
  EXPECT_EQ(tune.m_accelAngle, 0.0f);
  EXPECT_EQ(tune.m_surfaceOrientTune.m_surfaceOrientThreshold, 60.0f);
  EXPECT_EQ(tune.m_surfaceOrientTune.m_surfaceOrientSlerpTime, 0.5f);
  EXPECT_EQ(tune.m_keepUpright, 1);
  EXPECT_EQ(tune.m_sidestepFraction, 0.2f);
  EXPECT_EQ(tune.m_clientMotion, 0);
}

TEST_F(MoverTuneTest, ValidationClampsEachRangedField) {
  const float u = kUnit;
  struct Case {
    const char* what;
    // Writes the field under test, and sometimes a second one that it depends on, into a tune that
    // otherwise holds its defaults.
    std::function<void(bfx::MoverTune&)> set;
    // Gives the checked field as a float whatever its type, so that whole-number fields such as
    // the class fit the same table.
    std::function<float(const bfx::MoverTune&)> get;
    float expected;
  };
  // The start-stop acceleration must be at least a quarter of the path, cruise and flock
  // accelerations: 8, 12 and 16 units raise it to 2, 3 and 4. The ranges are applied first: a path
  // of 4000 units is cut to 1000, so the floor is 250 and not 1000. Two kinds of field do not
  // follow a plain clamp. A negative radius or pad goes back to its default while 0 is kept, and
  // an acceleration angle of 0 stays 0 while 5 is raised to 15.
  const Case cases[] = {
      {"defaults are in range", [](bfx::MoverTune&) {}, [](const bfx::MoverTune& t) { return t.m_startStopAcc; }, 5 * u},
      {"start-stop raised to a quarter of the path's",
       [u](bfx::MoverTune& t) { t.m_startStopAcc = 1 * u; t.m_pathAcc = 8 * u; },
       [](const bfx::MoverTune& t) { return t.m_startStopAcc; }, 2 * u},
      {"start-stop raised to a quarter of the cruise's",
       [u](bfx::MoverTune& t) { t.m_startStopAcc = 1 * u; t.m_cruiseAcc = 12 * u; },
       [](const bfx::MoverTune& t) { return t.m_startStopAcc; }, 3 * u},
      {"start-stop raised to a quarter of the flock's",
       [u](bfx::MoverTune& t) { t.m_startStopAcc = 1 * u; t.m_flockAcc = 16 * u; },
       [](const bfx::MoverTune& t) { return t.m_startStopAcc; }, 4 * u},
      {"start-stop clamped before it is raised",
       [u](bfx::MoverTune& t) { t.m_startStopAcc = 0; t.m_pathAcc = 4000 * u; },
       [](const bfx::MoverTune& t) { return t.m_startStopAcc; }, 250 * u},
      {"class 40", [](bfx::MoverTune& t) { t.m_repulsionClass = 40; },
       [](const bfx::MoverTune& t) { return static_cast<float>(t.m_repulsionClass); }, 15},
      {"class 15", [](bfx::MoverTune& t) { t.m_repulsionClass = 15; },
       [](const bfx::MoverTune& t) { return static_cast<float>(t.m_repulsionClass); }, 15},
      {"accel angle 0", [](bfx::MoverTune& t) { t.m_accelAngle = 0; },
       [](const bfx::MoverTune& t) { return t.m_accelAngle; }, 0},
      {"accel angle 5", [](bfx::MoverTune& t) { t.m_accelAngle = 5; },
       [](const bfx::MoverTune& t) { return t.m_accelAngle; }, 15},
      {"accel angle 500", [](bfx::MoverTune& t) { t.m_accelAngle = 500; },
       [](const bfx::MoverTune& t) { return t.m_accelAngle; }, 180},
      {"negative radius", [](bfx::MoverTune& t) { t.m_radius = -1; },
       [](const bfx::MoverTune& t) { return t.m_radius; }, 0.25f * u},
      {"negative outer pad", [](bfx::MoverTune& t) { t.m_outerPad = -1; },
       [](const bfx::MoverTune& t) { return t.m_outerPad; }, 0.05f * u},
      {"negative inner pad", [](bfx::MoverTune& t) { t.m_innerPad = -3; },
       [](const bfx::MoverTune& t) { return t.m_innerPad; }, 0.05f * u},
      {"zero radius", [](bfx::MoverTune& t) { t.m_radius = 0; },
       [](const bfx::MoverTune& t) { return t.m_radius; }, 0},
      {"zero pads", [](bfx::MoverTune& t) { t.m_outerPad = 0; t.m_innerPad = 0; },
       [](const bfx::MoverTune& t) { return t.m_outerPad + t.m_innerPad; }, 0},
      {"bulk 0", [](bfx::MoverTune& t) { t.bulk = 0; }, [](const bfx::MoverTune& t) { return t.bulk; }, 0.001f},
      {"cruise 0", [](bfx::MoverTune& t) { t.m_cruiseAcc = 0; },
       [](const bfx::MoverTune& t) { return t.m_cruiseAcc; }, 0.001f * u},
      {"path beyond 1000 U", [u](bfx::MoverTune& t) { t.m_pathAcc = 5000 * u; },
       [](const bfx::MoverTune& t) { return t.m_pathAcc; }, 1000 * u},
      {"negative flock", [](bfx::MoverTune& t) { t.m_flockAcc = -1; },
       [](const bfx::MoverTune& t) { return t.m_flockAcc; }, 0},
      {"caution 0", [](bfx::MoverTune& t) { t.m_cautionSpeedX = 0; },
       [](const bfx::MoverTune& t) { return t.m_cautionSpeedX; }, 0.01f},
      {"caution 2", [](bfx::MoverTune& t) { t.m_cautionSpeedX = 2; },
       [](const bfx::MoverTune& t) { return t.m_cautionSpeedX; }, 1},
      {"tight turn 1", [](bfx::MoverTune& t) { t.m_tightTurnDegrees = 1; },
       [](const bfx::MoverTune& t) { return t.m_tightTurnDegrees; }, 5},
      {"tight turn 200", [](bfx::MoverTune& t) { t.m_tightTurnDegrees = 200; },
       [](const bfx::MoverTune& t) { return t.m_tightTurnDegrees; }, 180},
      {"negative sharing penalty", [](bfx::MoverTune& t) { t.m_pathSharingPenalty = -1; },
       [](const bfx::MoverTune& t) { return t.m_pathSharingPenalty; }, 0},
      {"negative largest sharing penalty", [](bfx::MoverTune& t) { t.m_maxPathSharingPenalty = -1; },
       [](const bfx::MoverTune& t) { return t.m_maxPathSharingPenalty; }, 0},
      {"orient threshold 90", [](bfx::MoverTune& t) { t.m_surfaceOrientTune.m_surfaceOrientThreshold = 90; },
       [](const bfx::MoverTune& t) { return t.m_surfaceOrientTune.m_surfaceOrientThreshold; }, 60},
      {"orient threshold -5", [](bfx::MoverTune& t) { t.m_surfaceOrientTune.m_surfaceOrientThreshold = -5; },
       [](const bfx::MoverTune& t) { return t.m_surfaceOrientTune.m_surfaceOrientThreshold; }, 0},
      {"blend time 10", [](bfx::MoverTune& t) { t.m_surfaceOrientTune.m_surfaceOrientSlerpTime = 10; },
       [](const bfx::MoverTune& t) { return t.m_surfaceOrientTune.m_surfaceOrientSlerpTime; }, 5},
      {"arc fraction 2", [](bfx::MoverTune& t) { t.m_jumpTune.m_arcFraction = 2; },
       [](const bfx::MoverTune& t) { return t.m_jumpTune.m_arcFraction; }, 1},
      {"turn before jump 200", [](bfx::MoverTune& t) { t.m_jumpTune.m_turnBeforeJumpAngle = 200; },
       [](const bfx::MoverTune& t) { return t.m_jumpTune.m_turnBeforeJumpAngle; }, 180},
      {"probe interval 0", [](bfx::MoverTune& t) { t.m_probeInterval = 0; },
       [](const bfx::MoverTune& t) { return t.m_probeInterval; }, 0.01f},
      {"probe interval 5", [](bfx::MoverTune& t) { t.m_probeInterval = 5; },
       [](const bfx::MoverTune& t) { return t.m_probeInterval; }, 1},
      {"sidestep 2", [](bfx::MoverTune& t) { t.m_sidestepFraction = 2; },
       [](const bfx::MoverTune& t) { return t.m_sidestepFraction; }, 1},
      {"backpedal 3", [](bfx::MoverTune& t) { t.m_backpedalFraction = 3; },
       [](const bfx::MoverTune& t) { return t.m_backpedalFraction; }, 2},
      {"turning radius beyond 1000 U", [u](bfx::MoverTune& t) { t.m_goalTune.m_preferredTurningRadius = 2000 * u; },
       [](const bfx::MoverTune& t) { return t.m_goalTune.m_preferredTurningRadius; }, 1000 * u},
      {"negative turning radius", [](bfx::MoverTune& t) { t.m_goalTune.m_preferredTurningRadius = -1; },
       [](const bfx::MoverTune& t) { return t.m_goalTune.m_preferredTurningRadius; }, 0},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh tune. Values left over from an earlier case, such as a large
    // path acceleration, would raise the start-stop floor for the next one.
    bfx::MoverTune tune;
    c.set(tune);
    tune.Validate();
    // The comparison allows for rounding, because limits such as 0.001 of a unit have no exact
    // float value.
    EXPECT_FLOAT_EQ(c.get(tune), c.expected) << c.what;
  }
}

// Any ordered comparison with a NaN is false, so a clamp that replaces a value only when it is
// below or above a limit never acts on one. Code that reads a validated tune can therefore still
// meet a NaN in a ranged field.
TEST_F(MoverTuneTest, ANaNPassesTheClampsUnchanged) {
  bfx::MoverTune tune;
  tune.m_probeInterval = std::nanf("");
  tune.m_cautionSpeedX = std::nanf("");
  tune.Validate();
  // A NaN is unequal even to itself, so an equality check would fail here although the value is
  // unchanged.
  EXPECT_TRUE(std::isnan(tune.m_probeInterval));
  EXPECT_TRUE(std::isnan(tune.m_cautionSpeedX));
}

TEST_F(MoverTuneTest, TheDebugSettingClearsClientMotion) {
  for (const bool disabled : {false, true}) {
    // Validate reads this global when it is called, so it has to be set before that; the tune
    // itself asks for client motion in both rounds.
    bfx::g_disableClientMotion = disabled;
    bfx::MoverTune tune;
    tune.m_clientMotion = 1;
    tune.Validate();
    EXPECT_EQ(tune.m_clientMotion, disabled ? 0 : 1) << disabled;
  }
  // The loop ends with the setting on. Left that way, it would clear client motion in tunes
  // validated by later tests in the same process.
  bfx::g_disableClientMotion = false;
}

TEST_F(MoverTuneTest, GoalOptionsValidateAgainstTheTunesRadius) {
  const bfx::GoalOptions defaults;
  EXPECT_EQ(defaults.m_allowedToStopDist, 2 * kUnit);
  EXPECT_EQ(defaults.m_desiredStopDist, 0.0f);
  EXPECT_EQ(defaults.m_stopAtGoal, 1);
  EXPECT_EQ(defaults.m_skipNeighbourStop, 0);
  EXPECT_EQ(defaults.m_useGivenFacing, 0);
  EXPECT_EQ(defaults.m_givenFacing, (bfx::Vec3{0, 0, 0}));

  // The goal options take a lower bound from the mover's radius, so Validate needs a tune. The
  // default radius here is 50.
  bfx::MoverTune tune;
  struct Case {
    float allowed;
    float desired;
    float allowedAfter;
    float desiredAfter;
  };
  // A negative allowed distance means the default, 400, whereas 0 is raised to a quarter of the
  // radius, 12.5. A negative desired distance becomes 0. The last row is in range and has to come
  // through untouched.
  const Case cases[] = {
      {-1.0f, 0.0f, 2 * kUnit, 0.0f},
      {0.0f, 0.0f, tune.m_radius / 4, 0.0f},
      {30.0f, -5.0f, 30.0f, 0.0f},
      {3 * kUnit, 40.0f, 3 * kUnit, 40.0f},
  };
  for (const Case& c : cases) {
    // Fresh options for each row keep the other fields at their defaults, so only the two
    // distances can affect the result.
    bfx::GoalOptions options;
    options.m_allowedToStopDist = c.allowed;
    options.m_desiredStopDist = c.desired;
    options.Validate(tune);
    EXPECT_EQ(options.m_allowedToStopDist, c.allowedAfter) << c.allowed;
    EXPECT_EQ(options.m_desiredStopDist, c.desiredAfter) << c.desired;
  }
}

TEST_F(MoverTuneTest, GoalOptionsTurnTheirFacingIntoTheSpaceWithoutItsOffset) {
  bfx::Start();
  bfx::Space* space = bfx::GetDefaultSpace();
  // The shift moves the space without turning it. A facing is a direction, so these large offsets
  // must not show in the result; taken for a point, it would come out hundreds of units away.
  space->Shift({500, -300, 20});
  bfx::GoalOptions options;
  options.m_useGivenFacing = 1;
  // The length is 5, so the result also shows the facing being normalised: 3 / 5 = 0.6 and 4 / 5 =
  // 0.8.
  options.m_givenFacing = {0, 3, 4};
  const bfx::GoalOptions local = bfx::GoalOptionsInSpace(options, *space);
  EXPECT_NEAR(local.m_givenFacing.x, 0.0f, 1e-6f);
  EXPECT_NEAR(local.m_givenFacing.y, 0.6f, 1e-6f);
  EXPECT_NEAR(local.m_givenFacing.z, 0.8f, 1e-6f);
  EXPECT_EQ(local.m_useGivenFacing, 1);
  // Dividing by so small a length would blow rounding noise up into a direction, so the facing
  // becomes the zero vector instead.
  options.m_givenFacing = {1e-20f, 0, 0};
  EXPECT_EQ(bfx::GoalOptionsInSpace(options, *space).m_givenFacing, (bfx::Vec3{0, 0, 0}))
      << "shorter than the epsilon: no facing";
}

}  // namespace
