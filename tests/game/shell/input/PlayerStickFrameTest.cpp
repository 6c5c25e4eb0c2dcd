// The stick read in the camera's view, and the stick frames activities give a device.
#include <gtest/gtest.h>

#include <cmath>

#include "game/shell/input/PlayerStickFrame.h"
#include "tests/game/shell/input/EvaluatorFixture.h"

namespace {

constexpr float kTurnHalf = 3.14159265f;
// Stick angles as the map's heading value gives them (logical y is down-positive).
constexpr float kStickUp = 0.0f;
constexpr float kStickRight = -kTurnHalf / 2.0f;

class StickViewTest : public inputtest::EvaluatorFixture {
 protected:
  void SetUp() override {
    writer.AddSource(zyn::kInputSourceButton, 0, 0.5f, 1.0f);
    Build();
  }
  zyn::Vector3 Direction(int mode, float angle) {
    float out[4];
    input->GetEvaluator()->ComputeDirection(mode, angle, out);
    return {out[0], out[1], out[2], 0.0f};
  }
};

TEST_F(StickViewTest, TheCamerasHeadingTurnsTheStickIntoTheWorld) {
  // A camera of heading h looks along (-sin h, cos h); its right is (cos h, sin h).
  struct Case {
    float yaw;
    float angle;
    float x, y;
  } cases[] = {
      {0.0f, kStickUp, 0.0f, 1.0f},        {0.0f, kStickRight, 1.0f, 0.0f},
      {kTurnHalf / 2.0f, kStickUp, -1.0f, 0.0f}, {kTurnHalf / 2.0f, kStickRight, 0.0f, 1.0f},
      {-kTurnHalf / 2.0f, kStickUp, 1.0f, 0.0f}, {-kTurnHalf / 2.0f, kStickRight, 0.0f, -1.0f},
      {-kTurnHalf, kStickUp, 0.0f, -1.0f},       {-kTurnHalf, kStickRight, -1.0f, 0.0f},
  };
  for (const Case& c : cases) {
    zyn::SetCameraView(*input, c.yaw, {3.0f, -4.0f, 2.0f, 0.0f});
    const zyn::Vector3 d = Direction(1, c.angle);
    EXPECT_NEAR(d.x, c.x, 1e-5f) << "yaw " << c.yaw << " angle " << c.angle;
    EXPECT_NEAR(d.y, c.y, 1e-5f) << "yaw " << c.yaw << " angle " << c.angle;
    EXPECT_NEAR(d.z, 0.0f, 1e-5f) << "the stick stays on the ground";
  }
  // A camera looking south reads the stick as the world's frame does.
  for (const float angle : {kStickUp, kStickRight, 0.7f}) {
    zyn::SetCameraView(*input, kTurnHalf, {});
    const zyn::Vector3 camera = Direction(1, angle), world = Direction(0, angle);
    EXPECT_NEAR(camera.x, world.x, 1e-5f);
    EXPECT_NEAR(camera.y, world.y, 1e-5f);
  }
}

TEST_F(StickViewTest, AStickFrameHoldsWhileRenewedAndASecondOneTakesOver) {
  zyn::StickFrameHolder frame;
  zyn::SetCameraView(*input, 0.0f, {1.0f, 1.0f, 1.0f, 0.0f});
  float a[4], b[4], c[4];
  // A wall ahead: up and right span it; the stick pushed up climbs.
  frame.Give(*input, {0, 0, 1, 0}, {1, 0, 0, 0}, {0, 1, 0, 0});
  frame.BeforeRead(*input);
  ASSERT_TRUE(input->GetViewBasis(a, b, c)) << "given since the last read";
  zyn::Vector3 d = Direction(1, kStickRight);
  EXPECT_NEAR(d.x, 1.0f, 1e-5f);
  // A second frame (a ledge leaning out over her forward) replaces the first.
  frame.Give(*input, {0, 0.6f, 0.8f, 0}, {1, 0, 0, 0}, {});
  frame.BeforeRead(*input);
  ASSERT_TRUE(input->GetViewBasis(a, b, c));
  EXPECT_FLOAT_EQ(b[0], 1.0f);
  EXPECT_FLOAT_EQ(a[2], 0.8f);
  d = Direction(1, kStickUp);
  EXPECT_NEAR(d.y, 0.6f, 1e-5f) << "the camera's forward laid into the frame";
  EXPECT_NEAR(d.z, 0.8f, 1e-5f);
  // Not given again: the next read drops it and the camera's view alone reads the stick.
  frame.BeforeRead(*input);
  EXPECT_FALSE(input->GetViewBasis(a, b, c));
  d = Direction(1, kStickUp);
  EXPECT_NEAR(d.y, 1.0f, 1e-5f);
  // Control axes stay until replaced.
  frame.GiveControlAxes(*input, {0, 0, 1, 0}, {1, 0, 0, 0});
  frame.BeforeRead(*input);
  frame.BeforeRead(*input);
  EXPECT_TRUE(input->GetViewBasis(a, b, c));
}

// A camera behind her, looking north and down at her on the wall ahead: given on the screen,
// the wall's frame takes the stick as the camera shows it, so pushed up climbs the wall and
// pushed right goes right along it; given along the ground, pushed up finds nothing of the
// wall's plane to climb (the camera's ground forward is the wall's normal). Once the frame is
// no longer given, the stick is read along the ground again.
TEST_F(StickViewTest, AWallsFrameGivenOnTheScreenClimbsWhenTheStickIsPushedUp) {
  constexpr float kPitchDown = 0.5f;  // radians
  const float c = std::cos(kPitchDown), s = std::sin(kPitchDown);
  zyn::Matrix camera = {};
  const float rows[4][4] = {{1.0f, 0.0f, 0.0f, 0.0f},  // right: east
                            {0.0f, -s, -c, 0.0f},      // screen down
                            {0.0f, c, -s, 0.0f},       // view axis: north and down
                            {0.0f, -5.0f, 3.0f, 1.0f}};
  for (int r = 0; r < 4; ++r)
    for (int k = 0; k < 4; ++k) camera.m[r][k] = rows[r][k];
  zyn::SetCameraView(*input, 0.0f, {0.0f, -5.0f, 3.0f, 0.0f});
  zyn::SetCameraScreen(*input, camera);
  zyn::StickFrameHolder frame;
  const zyn::Vector3 up = {0, 0, 1, 0}, right = {1, 0, 0, 0}, intoTheWall = {0, 1, 0, 0};
  frame.GiveOnScreen(*input, up, right, intoTheWall);
  frame.BeforeRead(*input);
  zyn::Vector3 d = Direction(1, kStickUp);
  EXPECT_NEAR(d.z, 1.0f, 1e-5f) << "up the wall";
  EXPECT_NEAR(d.y, 0.0f, 1e-5f) << "in the wall's plane";
  d = Direction(1, kStickRight);
  EXPECT_NEAR(d.x, 1.0f, 1e-5f);
  EXPECT_NEAR(d.z, 0.0f, 1e-5f);
  // The wall's forward off its plane's normal by a rounding, to either side: the push still
  // climbs, where a dot of rounding alone once turned it down the wall every other frame.
  for (const float rounding : {-1e-7f, 1e-7f}) {
    frame.GiveOnScreen(*input, up, right, {0.0f, 1.0f, rounding, 0.0f});
    frame.BeforeRead(*input);
    EXPECT_NEAR(Direction(1, kStickUp).z, 1.0f, 1e-5f) << rounding;
  }

  frame.Give(*input, up, right, intoTheWall);
  frame.BeforeRead(*input);
  d = Direction(1, kStickUp);
  EXPECT_NEAR(d.z, 0.0f, 1e-5f) << "along the ground the push meets the wall and climbs nothing";

  frame.BeforeRead(*input);
  d = Direction(1, kStickUp);
  EXPECT_NEAR(d.y, 1.0f, 1e-5f) << "walking north again, on the ground";
  EXPECT_NEAR(d.z, 0.0f, 1e-5f);
}

}  // namespace
