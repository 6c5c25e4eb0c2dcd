#include "engine/camera/CameraGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/framing/CameraFraming.h"
#include "engine/camera/CameraHostServices.h"
#include "engine/camera/CameraInputOptions.h"
#include "engine/camera/CameraState.h"
#include "engine/collision/geometry/Geom.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "tests/engine/collision/components/CollideFixture.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/RayWorld.h"

namespace zyn {
namespace camera_geometry_test {

constexpr float kTolerance = 1e-4f;

TEST(SweepSphereTest, StopsShortOfAHitAndIgnoresSweepsNotLongerThanTheMinimum) {
  ::test::RayWorld rays;
  GeomSphere probe({0, 0, 0, 0}, 0.5f);
  Vector3 out = {9, 9, 9, 9};
  ASSERT_TRUE(SweepSphere(&out, {3, 4, 10, 0}, {3, 4, -10, 0}, 0.5f, &probe, nullptr, kCameraCollisionMask));
  // The sphere meets the floor with its centre at 0.5; the answer backs off by the radius
  // and a hundredth from there.
  EXPECT_NEAR(out.x, 3.0f, kTolerance);
  EXPECT_NEAR(out.z, 1.01f, 2e-3f);

  struct Case {
    Vector3 from, to;
  } misses[] = {
      {{3, 4, 0.5f, 0}, {3, 4, -0.5f, 0}},  // exactly the minimum length: no hit, though it crosses the floor
      {{3, 4, 0.2f, 0}, {3, 4, 0.2f, 0}},   // no length at all
      {{3, 4, 10, 0}, {3, 4, 5, 0}},        // clear of everything
  };
  for (const Case& c : misses) {
    out = {9, 9, 9, 9};
    EXPECT_FALSE(SweepSphere(&out, c.from, c.to, 0.5f, &probe, nullptr, kCameraCollisionMask)) << c.from.z;
    EXPECT_EQ(out.x, 9.0f);
  }
}

TEST(LookAtRotationTest, LooksAlongTheDirectionWithZUp) {
  const Quaternion same = LookAtRotation({1, 2, 3, 0}, {1, 2, 3, 0});
  EXPECT_EQ(same.x, 0.0f);
  EXPECT_EQ(same.w, 1.0f);
  const Vector3 from = {1, 1, 1, 0};
  const Vector3 to = {4, 5, 1, 0};  // along (0.6, 0.8, 0)
  const Quaternion look = LookAtRotation(from, to);
  const Vector3 forward = QuaternionRotate(look, {0, 1, 0, 0});
  const Vector3 up = QuaternionRotate(look, {0, 0, 1, 0});
  EXPECT_NEAR(forward.x, 0.6f, kTolerance);
  EXPECT_NEAR(forward.y, 0.8f, kTolerance);
  EXPECT_NEAR(up.z, 1.0f, kTolerance);
  // Straight down still gives a finite rotation.
  const Quaternion down = LookAtRotation(from, {1, 1, -5, 0});
  EXPECT_TRUE(std::isfinite(down.x) && std::isfinite(down.w));
  EXPECT_NEAR(QuaternionRotate(down, {0, 1, 0, 0}).z, -1.0f, kTolerance);
}

class AttachPointTest : public ::testing::Test {
 protected:
  AttachPointTest() {
    TransformComponentTable().Construct("TransformComponentArray");
    instance.position = {1, 2, 3, 0};
    instance.objectData = &object;
  }
  ~AttachPointTest() override { TransformComponentTable().Construct("TransformComponentArray"); }

  // A transform of three matrices, matrix i at (10 i, 0, 5).
  void AddTransform() {
    TransformComponent* transform = TransformComponent::Create(instance);
    transform->AllocateMatrices(3, false);
    for (int i = 0; i < 3; ++i) transform->current[i].SetTranslation({10.0f * i, 0, 5, 0});
  }

  ::test::InstanceWorld world;
  ObjectData object;
  Instance& instance = world.Add(7);
  ::test::FakeCollideParts parts;
  ScopedService<CollideInstanceParts> useParts{CollideInstancePartsSlot(), parts};
};

TEST_F(AttachPointTest, PositiveIdsNameMatricesZeroTheInstanceAndMissingOnesItsPosition) {
  AddTransform();
  struct Case {
    int32_t id;
    float x, z;
  } cases[] = {
      {1, 10, 5}, {2, 20, 5},
      {3, 1, 3},   // at the count: the position
      {0, 1, 3},   // the instance itself
  };
  for (const Case& c : cases) {
    const Vector3 p = GetInstanceAttachPoint(&instance, c.id);
    EXPECT_EQ(p.x, c.x) << c.id;
    EXPECT_EQ(p.z, c.z) << c.id;
  }
  // An object that asks for it attaches at its root matrix.
  object.headerFlags = 0x400;
  EXPECT_EQ(GetInstanceAttachPoint(&instance, 0).z, 5.0f);
  EXPECT_EQ(GetInstanceAttachPoint(&instance, 9).z, 5.0f);
}

TEST_F(AttachPointTest, WithoutATransformComponentEveryIdGivesThePosition) {
  object.headerFlags = 0x400;
  for (int32_t id : {0, 1, 2, 40}) {
    const Vector3 p = GetInstanceAttachPoint(&instance, id);
    EXPECT_EQ(p.x, 1.0f) << id;
    EXPECT_EQ(p.z, 3.0f) << id;
  }
}

TEST_F(AttachPointTest, NegativeIdsNameModelSegments) {
  Matrix segment;
  segment.BuildTranslation({0, 0, 20, 0});
  Matrix other;
  other.BuildTranslation({0, 0, 30, 0});
  parts.SetSegments({other, segment});
  EXPECT_EQ(GetInstanceAttachPoint(&instance, -1).z, 20.0f);
  EXPECT_EQ(GetInstanceAttachPoint(&instance, -2).z, 3.0f);  // no such segment
  EXPECT_EQ(GetInstanceAttachPoint(&instance, -70000).z, 3.0f);
}

TEST_F(AttachPointTest, InstanceAnglesFollowItsFacingAndTheCameraHeadingIsRelativeToIt) {
  // The yaw is the facing's angle from +Y: an unturned instance faces -Y, half a turn away.
  struct Case {
    Euler rotation;
    float yaw, pitch;
  } cases[] = {
      {{0, 0, 0.5f, kEulerOrderDefault}, -(kPi - 0.5f), 0.0f},
      {{0, 0, -0.5f, kEulerOrderDefault}, kPi - 0.5f, 0.0f},
      {{0, 0, kPi, kEulerOrderDefault}, 0.0f, 0.0f},
      {{0.3f, 0, kPi, kEulerOrderDefault}, 0.0f, -0.3f},  // pitched about X
  };
  for (const Case& c : cases) {
    instance.rotation = c.rotation;
    const InstanceAngles angles = GetInstanceAngles(instance);
    EXPECT_NEAR(angles.yaw, c.yaw, kTolerance) << c.rotation.x << " " << c.rotation.z;
    EXPECT_NEAR(std::fabs(angles.pitch), std::fabs(c.pitch), kTolerance) << c.rotation.x << " " << c.rotation.z;
    EXPECT_NEAR(angles.roll, 0.0f, kTolerance);
  }

  instance.rotation = {0, 0, 1.0f, kEulerOrderDefault};
  CameraState state;
  state.orientation = Quaternion::FromAxisAngle({0, 0, 1, 0}, 1.0f);
  EXPECT_NEAR(std::fabs(GetRelativeHeading(state, instance)), kPi, kTolerance);  // behind it
  state.orientation = Quaternion::FromAxisAngle({0, 0, 1, 0}, 1.0f - kPi + 0.25f);
  EXPECT_NEAR(GetRelativeHeading(state, instance), 0.25f, kTolerance);
}

// Keyboard and mouse active or not, the clocks at fixed times.
class ShellAt final : public CameraShellServices {
 public:
  float GameFrameStep() override { return 1.0f; }
  float RealFrameStep() override { return 1.0f; }
  uint32_t GameTimeMs() override { return gameMs; }
  uint32_t FrameTimeMs() override { return frameMs; }
  bool IsKeyboardMouseActive() override { return mouse; }
  float PlayerMoveStickMagnitude(const Instance&) override { return 0.0f; }
  float DisplayAspectRatio() override { return 1.0f; }
  bool mouse = false;
  uint32_t gameMs = 1000;
  uint32_t frameMs = 50000;
};

TEST(CameraInputOptionsTest, InvertOptionsPickTheBitOfTheActiveDevice) {
  ShellAt shell;
  ScopedService<CameraShellServices> use(CameraShellServicesSlot(), shell);
  PlayerProfileManager::Destroy();
  EXPECT_FALSE(IsPitchInverted()) << "no profile inverts nothing";
  EXPECT_EQ(PlayerProfileManager::CountProfiles(), 0u) << "the camera makes no profile";
  PlayerProfile& profile = PlayerProfileManager::GetCurrentProfile();
  struct Case {
    uint32_t option;  // the option switched on, 0 for none
    bool mouse;
    bool pitchInverted, yawInverted;
  } cases[] = {
      {0, false, false, false},                       // a new profile inverts nothing
      {kProfileOptionPadInvertY, false, true, false},        // pad pitch
      {kProfileOptionPadInvertY, true, false, false},        // ... not the mouse's
      {kProfileOptionMouseInvertY, true, true, false},       // mouse bits
      {kProfileOptionMouseInvertX, true, false, true},
      {kProfileOptionMouseInvertX, false, false, false},
      {kProfileOptionPadInvertX, false, false, true},        // pad yaw
  };
  const uint32_t options[] = {kProfileOptionPadInvertY, kProfileOptionMouseInvertY, kProfileOptionMouseInvertX, kProfileOptionPadInvertX};
  for (const Case& c : cases) {
    for (uint32_t option : options) profile.SetOption(option, option == c.option ? 1.0f : 0.0f);
    shell.mouse = c.mouse;
    EXPECT_EQ(IsPitchInverted(), c.pitchInverted) << c.option << " " << c.mouse;
    EXPECT_EQ(IsYawInverted(), c.yawInverted) << c.option << " " << c.mouse;
  }
  PlayerProfileManager::Destroy();
}

TEST(CameraInputOptionsTest, GameTimersRunOnTheGameOrTheFrameClock) {
  ShellAt shell;
  ScopedService<CameraShellServices> use(CameraShellServicesSlot(), shell);
  GameTimer game;
  game.SetTimeoutSeconds(1.5f);
  EXPECT_EQ(game.GetExpiry(), 2500u);
  GameTimer frame;
  frame.useFrameClock = 1;
  frame.SetTimeoutSeconds(0.0019f);  // truncated to 1 ms
  EXPECT_EQ(frame.GetExpiry(), 50001u);
  EXPECT_FALSE(game.HasExpired());
  shell.gameMs = 2500;  // paused frames leave the game clock alone; here it reaches the expiry
  EXPECT_TRUE(game.HasExpired());
  EXPECT_FALSE(frame.HasExpired());
}

TEST(CameraFramingTest, TriangleSidesAndCircleIntersections) {
  struct Case {
    float angle, a, b;
    int32_t count;
    float d1, d2;
  } sides[] = {
      {0.0f, 3.0f, 5.0f, 1, 8.0f, 0.0f},         // d2 = -2 is dropped
      {0.0f, 5.0f, 3.0f, 2, 8.0f, 2.0f},
      {kHalfPi, 4.0f, 3.0f, 0, 0.0f, 0.0f},      // b too short to reach
      {kHalfPi, 3.0f, 3.0f, 1, 0.0f, 0.0f},      // exactly touching: one, d1 = a cos(angle)
      {kPi, 3.0f, 1.0f, 0, 0.0f, 0.0f},          // both negative
  };
  for (const Case& c : sides) {
    const TriangleSides s = SolveTriangleSide(c.angle, c.a, c.b);
    EXPECT_EQ(s.count, c.count) << c.angle << " " << c.a << " " << c.b;
    if (s.count >= 1) {
      EXPECT_NEAR(s.d1, c.d1, kTolerance);
    }
    if (s.count == 2) {
      EXPECT_NEAR(s.d2, c.d2, kTolerance);
    }
  }
  CirclePoints two = IntersectCirclesXY({0, 0, 0, 0}, 5.0f, {8, 0, 0, 0}, 5.0f);
  ASSERT_EQ(two.count, 2);
  EXPECT_NEAR(two.p1.x, 4.0f, kTolerance);
  EXPECT_NEAR(two.p1.y, -3.0f, kTolerance);
  EXPECT_NEAR(two.p2.y, 3.0f, kTolerance);
  CirclePoints touching = IntersectCirclesXY({0, 0, 0, 0}, 3.0f, {5, 0, 0, 0}, 2.0f);
  ASSERT_EQ(touching.count, 1);
  EXPECT_NEAR(touching.p1.x, 3.0f, kTolerance);
  EXPECT_EQ(IntersectCirclesXY({0, 0, 0, 0}, 1.0f, {5, 0, 0, 0}, 1.0f).count, 0);  // apart
  EXPECT_EQ(IntersectCirclesXY({0, 0, 0, 0}, 5.0f, {1, 0, 0, 0}, 1.0f).count, 0);  // one inside the other
}

TEST(CameraFramingTest, FramingYawTurnsAboutThePivotAndFramingDistanceStandsBack) {
  // Camera 10 behind the pivot looking along +Y; a point on the view axis beyond the pivot
  // is already framed at 0, so the turn brings it a third of the angle off the axis.
  const Vector3 camera = {0, -10, 0, 0};
  const Vector3 pivot = {0, 0, 0, 0};
  const float turn = ComputeFramingYaw(0.9f, camera, {0, 5, 0, 0}, pivot);
  EXPECT_TRUE(std::isfinite(turn));
  EXPECT_NE(turn, 0.0f);
  // A point too near the pivot for that angle from any place on the circle gives no turn.
  EXPECT_EQ(ComputeFramingYaw(3.0f, camera, {0, 1, 0, 0}, pivot), 0.0f);

  const FramingDistance back = ComputeFramingDistance(3.0f * 0.4636476f, camera, {0, 0, 0, 0}, {4, 0, 0, 0});
  // Half of a to b is 2 across the line of sight; tan(0.4636476) = 0.5 puts the camera 4 back.
  EXPECT_NEAR(back.distance, 4.0f, 1e-3f);
  EXPECT_NEAR(back.offset.x, 2.0f, kTolerance);
  EXPECT_EQ(back.offset.z, 0.0f);
}

}  // namespace camera_geometry_test
}  // namespace zyn
