// The facing controller over meshes from the navigation writer: upright or tilted on 20 and
// 40 degree slopes at a threshold of 30 with and without the tilt mark, a 90 degree change of
// normal blended over half a second, none for under 0.01 s of blend, a second change during a
// blend, the heading folded over the edge it crossed and kept in a new area's frame, a forward
// laid into an upright slope, turn accelerations when settled and not, what settles and
// unsettles, client turning by frame time, and the automatic mode's choice between the
// velocity and the target.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "bfx/mover/motion/FacingController.h"
#include "bfx/planner/mesh/MeshLayout.h"
#include "tests/bfx/mover/MoverMotionFixture.h"

namespace {

using bfx::Vec3;

// Drives a facing controller step by step against small areas and compares its frame, heading and
// blend state with values worked out by hand. SetUp builds the controller over a tune that it
// keeps reading, so a test changes the tune first and then calls Init, SetArea, OnSurfaceChanged
// or Step to see the effect. Step takes a position, velocity, step time, target and frame time, in
// that order. In an orientation, row 0 is the forward and row 2 the up. Loops over cases call Init
// again so that no heading, turn speed or blend carries over.
constexpr float kPi = 3.14159265358979f;

Vec3 Row(const bfx::Matrix4& m, int row) { return {m.m[row][0], m.m[row][1], m.m[row][2]}; }

void ExpectNear(const Vec3& a, const Vec3& b, float tolerance, const std::string& what = "") {
  EXPECT_NEAR(a.x, b.x, tolerance) << what;
  EXPECT_NEAR(a.y, b.y, tolerance) << what;
  EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

/// A slope of `degrees` rising along x, 100 wide, at y offset `y`.
std::string Slope(float degrees, float y, bool tilt) {
  const float rise = 100.0f * std::tan(degrees * kPi / 180.0f);
  const std::string y0 = std::to_string(y);
  const std::string y1 = std::to_string(y + 100.0f);
  const std::string h = std::to_string(rise);
  return std::string("area ") + (tilt ? "tilt " : "") + "0," + y0 + ",0 100," + y0 + "," + h + " 100," + y1 + "," + h +
         " 0," + y1 + ",0\n";
}

class FacingControllerTest : public test::MoverMotionFixture {
 protected:
  // The base SetUp has to come first, because the default space and the unit length come from it.
  // The tune member was constructed before that, so it is built again here to pick up the
  // fixture's unit length.
  void SetUp() override {
    MoverMotionFixture::SetUp();
    tune_ = bfx::MoverTune();  // at the fixture's unit length
    // The controller holds the address of the tune, not a copy: tests that change a field after
    // this call, without another Init, still see it take effect.
    facing_.Init(bfx::GetDefaultSpace(), &tune_);
  }

  /// Steps in the automatic mode with a fixed velocity and target for `seconds`.
  void Walk(const Vec3& velocity, const Vec3& target, float seconds) {
    // Position stays at the origin, so the target's coordinates are also its direction from the
    // mover. Two seconds make about 100 steps.
    for (float t = 0.0f; t < seconds; t += kStep) facing_.Step({0, 0, 0}, velocity, kStep, target, kStep);
  }

  static constexpr float kStep = 0.02f;
  bfx::MoverTune tune_;
  bfx::FacingController facing_;
};

// The mover tilts when the slope is steeper than the threshold and either keepUpright is off or
// the area carries the mark. The mark does nothing below the threshold, as in the first case, and
// steepness alone does not override keepUpright, as in the 60 degree case.
TEST_F(FacingControllerTest, SlopesPastTheThresholdTiltTheMoverUnlessItKeepsUprightOffTheTiltMark) {
  struct Case {
    float degrees;
    bool tilt;
    bool keepUpright;
    bool tilted;
  };
  const Case cases[] = {
      {20, true, true, false}, {40, true, true, true},   {20, false, false, false},
      {40, false, false, true}, {40, false, true, false}, {60, false, true, false},
  };
  std::string source = "tile layer 0\n";
  // The slopes are 100 wide and start 200 apart in y, so a gap of 100 keeps neighbours from
  // sharing an edge. The loop below relies on areas being loaded in source order, one per case.
  for (size_t i = 0; i < std::size(cases); ++i) source += Slope(cases[i].degrees, 200.0f * i, cases[i].tilt);
  const Areas areas = Load(source);
  tune_.m_surfaceOrientTune.m_surfaceOrientThreshold = 30.0f;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    tune_.m_keepUpright = c.keepUpright ? 1 : 0;
    facing_.Init(bfx::GetDefaultSpace(), &tune_);
    facing_.SetArea(*areas[i]);
    const Vec3 normal = areas[i]->GetNormal();
    const Vec3 expected = c.tilted ? normal : Vec3{0, 0, 1};
    const std::string what = std::to_string(c.degrees) + (c.tilt ? " marked" : "") + (c.keepUpright ? " upright" : "");
    ExpectNear(facing_.GetUp(), expected, 1e-5f, what);
    ExpectNear(Row(facing_.GetOrientation(), 2), expected, 1e-5f, what);
    EXPECT_NEAR(bfx::Dot(Row(facing_.GetOrientation(), 0), expected), 0.0f, 1e-5f) << what << ": forward square to up";
  }
}

TEST_F(FacingControllerTest, ANinetyDegreeChangeOfNormalBlendsTheTiltOverHalfASecond) {
  const Areas wall = Load(test::kWallRoute);
  tune_.m_keepUpright = 0;
  tune_.m_surfaceOrientTune.m_surfaceOrientSlerpTime = 1.0f;
  facing_.SetArea(*wall[0]);
  // The last argument runs along the crossed edge, here the y axis. Turning 90 degrees about it
  // takes the old heading (1, 0, 0) to (0, 0, 1) and the up from (0, 0, 1) to (-1, 0, 0). The
  // heading folds at once, while the orientation follows over the blend.
  facing_.OnSurfaceChanged(*wall[0], *wall[1], {0, -100, 0});
  ASSERT_TRUE(facing_.IsBlending());
  EXPECT_FLOAT_EQ(facing_.GetBlendDuration(), 0.5f);
  ExpectNear(facing_.GetHeadingVector(), {0, 0, 1}, 1e-5f, "heading toward the wall folds up it");
  ExpectNear(Row(facing_.GetOrientation(), 2), {0, 0, 1}, 1e-5f, "the blend starts from the floor's orientation");

  // Asking for the direction already held keeps the heading still, so the steps below change only
  // the tilt.
  facing_.FaceDirection({0, 0, 1});
  // 0.25 s of the 0.5 s blend puts the up 45 degrees between floor and wall.
  facing_.Step({100, 50, 10}, {0, 0, 0}, 0.25f, {0, 0, 0}, 0.25f);
  const float half = std::sqrt(0.5f);
  ExpectNear(Row(facing_.GetOrientation(), 2), {-half, 0, half}, 1e-3f, "halfway");
  // Only 0.25 s is left, so a step of 0.3 s runs past the end and must land exactly on the wall's
  // normal.
  facing_.Step({100, 50, 10}, {0, 0, 0}, 0.3f, {0, 0, 0}, 0.3f);
  EXPECT_FALSE(facing_.IsBlending());
  ExpectNear(Row(facing_.GetOrientation(), 2), {-1, 0, 0}, 1e-5f, "on the wall");
  ExpectNear(Row(facing_.GetOrientation(), 0), {0, 0, 1}, 1e-3f, "facing up it");
}

TEST_F(FacingControllerTest, UnderAHundredthOfASecondOfBlendStartsNone) {
  const Areas wall = Load(test::kWallRoute);
  tune_.m_keepUpright = 0;
  // A 90 degree change blends for half the slerp time, so these give 0.0095 s and 0.0105 s, one on
  // each side of the 0.01 s limit.
  for (const float slerpTime : {0.019f, 0.021f}) {
    tune_.m_surfaceOrientTune.m_surfaceOrientSlerpTime = slerpTime;
    facing_.Init(bfx::GetDefaultSpace(), &tune_);
    facing_.SetArea(*wall[0]);
    facing_.OnSurfaceChanged(*wall[0], *wall[1], {0, 1, 0});
    EXPECT_EQ(facing_.IsBlending(), slerpTime > 0.02f) << slerpTime;
    if (!facing_.IsBlending()) ExpectNear(Row(facing_.GetOrientation(), 2), {-1, 0, 0}, 1e-5f, "tilted at once");
  }
}

TEST_F(FacingControllerTest, AChangeDuringABlendRestartsItOnlyWhenItNeedsLongerThanIsLeft) {
  const Areas wall = Load(test::kWallRoute);
  tune_.m_keepUpright = 0;
  for (const float secondSlerpTime : {0.1f, 1.0f}) {
    tune_.m_surfaceOrientTune.m_surfaceOrientSlerpTime = 1.0f;
    facing_.Init(bfx::GetDefaultSpace(), &tune_);
    facing_.SetArea(*wall[0]);
    facing_.OnSurfaceChanged(*wall[0], *wall[1], {0, -1, 0});
    facing_.FaceDirection({0, 0, 1});
    facing_.Step({100, 50, 10}, {0, 0, 0}, 0.4f, {0, 0, 0}, 0.4f);
    ASSERT_TRUE(facing_.IsBlending());
    // Changed only after the first blend has begun, so that blend lasts 0.5 s in both runs and
    // just the second one's need differs.
    tune_.m_surfaceOrientTune.m_surfaceOrientSlerpTime = secondSlerpTime;
    facing_.OnSurfaceChanged(*wall[1], *wall[2], {0, 1, 0});
    // 0.1 s of the first blend is left: 0.05 s of new blend fits in it, 0.5 s does not.
    EXPECT_FLOAT_EQ(facing_.GetBlendDuration(), secondSlerpTime > 0.5f ? 0.5f * secondSlerpTime : 0.5f)
        << secondSlerpTime;
  }
}

TEST_F(FacingControllerTest, OnlyAFacePointOrDirectionUnsettlesAndOnlyTheFreeModesSettle) {
  facing_.SetMode(bfx::FacingController::kModeAlongVelocity);
  // The heading after Init is already along x, so one step with this velocity is enough to settle.
  facing_.Step({0, 0, 0}, {100, 0, 0}, kStep, {0, 0, 0}, kStep);
  ASSERT_TRUE(facing_.IsSettled());
  // The velocity turns by 90 degrees, far more than one step can follow, so the flag records
  // having once reached the heading and not being on it now.
  facing_.Step({0, 0, 0}, {0, 100, 0}, kStep, {0, 0, 0}, kStep);
  EXPECT_TRUE(facing_.IsSettled()) << "a new velocity leaves it settled";
  facing_.FacePoint({100, 0, 0});
  EXPECT_FALSE(facing_.IsSettled());
  for (int i = 0; i < 100; ++i) facing_.Step({0, 0, 0}, {0, 0, 0}, kStep, {0, 0, 0}, kStep);
  EXPECT_NEAR(facing_.GetHeading(), 0.0f, 1e-3f) << "turned to the point";
  EXPECT_FALSE(facing_.IsSettled()) << "facing a point never settles";
}

// The frame time decides how large the error must be before the client's rate is used: at 0.03 s
// the limit lies between 4 and 10 degrees, at 0.08 s between 10 and 20, and at 0.2 s even 90
// degrees is left to the controller's own turning.
TEST_F(FacingControllerTest, ClientTurningTakesOverPastAThresholdSetByTheFrameTime) {
  tune_.m_clientMotion = 1;
  struct Case {
    float frameTime;
    float errorDegrees;
    float drivenRate;
    bool driven;
  };
  const Case cases[] = {
      {0.03f, 10, 1.0f, true},   {0.03f, 4, 1.0f, false},  {0.08f, 10, 1.0f, false}, {0.08f, 20, 1.0f, true},
      {0.2f, 90, 1.0f, false},   {0.03f, 10, 9.0f, false},
  };
  // The last case's client rate would carry the heading past the target within a frame.
  constexpr float kDt = 0.01f;
  for (const Case& c : cases) {
    facing_.Init(bfx::GetDefaultSpace(), &tune_);
    facing_.SetDrivenAngularSpeed(c.drivenRate);
    const float wanted = c.errorDegrees * kPi / 180.0f;
    facing_.FaceDirection({std::cos(wanted), std::sin(wanted), 0});
    facing_.Step({0, 0, 0}, {0, 0, 0}, kDt, {0, 0, 0}, c.frameTime);
    const float heading = facing_.GetHeading();
    if (c.driven) {
      EXPECT_FLOAT_EQ(heading, kDt * c.drivenRate) << c.frameTime << " " << c.errorDegrees;
    } else {
      // The controller's own turn updates its speed first and then moves by the new speed, so the
      // two agree after a single step from rest.
      EXPECT_FLOAT_EQ(heading, kDt * facing_.GetAngularSpeed()) << c.frameTime << " " << c.errorDegrees;
    }
  }
}

// The heading is an angle from the area's first edge, which runs along y here. The world heading
// (1, 0, 0) therefore has to become -90 degrees in the new frame; keeping the old angle of 0 would
// swing the mover round to y.
TEST_F(FacingControllerTest, ANewAreaKeepsTheWorldHeading) {
  const Areas turned = Load("tile layer 0\narea 100,0,0 100,100,0 0,100,0 0,0,0\n");
  facing_.SetArea(*turned[0]);
  ExpectNear(Row(facing_.GetFrame(), 0), {0, 1, 0}, 1e-6f, "the frame runs along the first edge");
  EXPECT_NEAR(facing_.GetHeading(), -kPi / 2, 1e-6f);
  ExpectNear(facing_.GetHeadingVector(), {1, 0, 0}, 1e-6f);
}

TEST_F(FacingControllerTest, AnUprightMoverLaysAForwardAlongUpIntoTheSlope) {
  const Areas slope = Load("tile layer 0\n" + Slope(20, 0, false));
  facing_.SetArea(*slope[0]);
  const float half = std::sqrt(0.5f);
  facing_.SetHeadingFromForward({half, half, 0});
  const Vec3 heading = facing_.GetHeadingVector();
  EXPECT_NEAR(bfx::Dot(heading, slope[0]->GetNormal()), 0.0f, 1e-5f) << "in the slope's plane";
  EXPECT_NEAR(heading.x, heading.y, 1e-5f) << "seen from above, still along the forward";
  EXPECT_GT(heading.z, 0.0f) << "up the slope";
}

// Reaching the full rate over an angle takes rate * rate / (2 * angle). For 45 degrees that is
// about 25.1 radians per second squared, or 0.251 radians a second after 0.01 s; 15 degrees gives
// three times as much. An angle in the tune replaces both defaults.
TEST_F(FacingControllerTest, TurnsAccelerateOverTheTunesAngleOrFortyFiveDegreesSettledAndFifteenNot) {
  struct Case {
    float accelAngle;
    bool settled;
    float degrees;
  };
  const Case cases[] = {{0, true, 45}, {0, false, 15}, {90, true, 90}, {90, false, 90}};
  const float rate = 2.0f * kPi;  // 360 degrees per second
  for (const Case& c : cases) {
    tune_.m_accelAngle = c.accelAngle;
    facing_.Init(bfx::GetDefaultSpace(), &tune_);
    facing_.SetMode(bfx::FacingController::kModeAlongVelocity);
    // This velocity matches the starting heading, so the step settles the controller without
    // giving it any turn speed that would spoil the measurement below.
    if (c.settled) facing_.Step({0, 0, 0}, {100, 0, 0}, kStep, {0, 0, 0}, kStep);
    ASSERT_EQ(facing_.IsSettled(), c.settled);
    facing_.Step({0, 0, 0}, {0, 100, 0}, 0.01f, {0, 0, 0}, 0.01f);
    const float accel = rate * rate / (2.0f * c.degrees * kPi / 180.0f);
    EXPECT_NEAR(facing_.GetAngularSpeed(), accel * 0.01f, 1e-4f) << c.accelAngle << (c.settled ? " settled" : "");
  }
}

TEST_F(FacingControllerTest, TheAutomaticModeFacesTheTargetWhileSidesteppingOrBackpedallingSlowly) {
  const float top = tune_.m_maxSpeed;
  struct Case {
    const char* what;
    bool faceVelocityWhenAligned;
    float speedShare;
    Vec3 velocity;
    Vec3 target;
    float heading;
  };
  // Velocities are unit directions, scaled by a share of the top speed when walked. In the aligned
  // cases the target is the mover's own position, so it offers no direction to face.
  const Case cases[] = {
      {"slow at right angles keeps to the target", false, 0.1f, {1, 0, 0}, {0, 1000, 0}, kPi / 2},
      {"faster at right angles follows the velocity", false, 0.5f, {1, 0, 0}, {0, 1000, 0}, 0},
      {"backpedalling below the fraction faces the target", false, 1.0f, {1, 0, 0}, {-1000, 0, 0}, kPi},
      {"aligned: a slow sideways velocity keeps the heading", true, 0.1f, {0, 1, 0}, {0, 0, 0}, 0},
      {"aligned: a fast one is faced", true, 0.5f, {0, 1, 0}, {0, 0, 0}, kPi / 2},
  };
  for (const Case& c : cases) {
    tune_.m_faceVelocityWhenAligned = c.faceVelocityWhenAligned ? 1 : 0;
    facing_.Init(bfx::GetDefaultSpace(), &tune_);
    Walk(c.velocity * (c.speedShare * top), c.target, 2.0f);
    // A half turn may be reported as either pi or -pi, so the sign is dropped.
    EXPECT_NEAR(std::fabs(facing_.GetHeading()), c.heading, 0.02f) << c.what;
  }
}

}  // namespace
