/*
 * Checks the function that turns anchored camera data, an owner and an optional target into a
 * camera state, without any controller. The fixture zeroes the data and sets a distance of 10, a
 * height of 2 and a 60 degree field of view; each test then switches flags on one after another
 * and calls the function again, so later steps build on the earlier flags.
 */
#include "engine/camera/controllers/AnchoredCameraData.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/camera/CameraState.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace anchored_camera_data_test {

constexpr float kTolerance = 1e-4f;

class AnchoredCameraDataTest : public ::testing::Test {
 protected:
  // Members are initialized before this body runs, so the world and both instances already exist
  // when the table is constructed.
  AnchoredCameraDataTest() {
    TransformComponentTable().Construct("TransformComponentArray");
    std::memset(&data, 0, sizeof data);
    data.distance = 10.0f;
    data.height = 2.0f;
    data.fieldOfView = 60.0f;
    owner.position = {5, 5, 0, 0};
    target.position = {5, 40, 2, 0};
  }

  ~AnchoredCameraDataTest() override { TransformComponentTable().Construct("TransformComponentArray"); }

  // The camera's view direction: the third row of its transform.
  static Vector3 Forward(const CameraState& state) {
    return {state.transform.m[2][0], state.transform.m[2][1], state.transform.m[2][2], 0.0f};
  }

  ::test::InstanceWorld world;
  AnchoredCameraData data;
  Instance& owner = world.Add(1);
  Instance& target = world.Add(2);
  CameraState previous;
};

// With the frame's forward turned to -X, 10 behind the owner at (5, 5, 0) is x = 5 + 10 = 15, and
// the height gives z = 2. In the world frame the owner's turn drops out, so behind is y = 5 - 10 =
// -5.
TEST_F(AnchoredCameraDataTest, SitsBehindTheAnchorInTheOwnersFrameOrTheWorlds) {
  owner.rotation = {0, 0, kHalfPi, kEulerOrderDefault};  // the frame's +Y turned to -X
  CameraState state;
  AnchoredCameraStateFromData(&state, data, &owner, {0, 0}, 0, previous);
  EXPECT_NEAR(state.position.x, 15.0f, kTolerance);
  EXPECT_NEAR(state.position.y, 5.0f, kTolerance);
  EXPECT_NEAR(state.position.z, 2.0f, kTolerance);
  EXPECT_NEAR(state.fieldOfView, 60.0f * kRadiansPerDegree, kTolerance);
  EXPECT_EQ(state.dirty, 0);

  data.worldFrame = 1;
  AnchoredCameraStateFromData(&state, data, &owner, {0, 0}, 0, previous);
  EXPECT_NEAR(state.position.x, 5.0f, kTolerance);
  EXPECT_NEAR(state.position.y, -5.0f, kTolerance);
  // The world frame looks along +Y turned by the data's yaw alone.
  EXPECT_NEAR(Forward(state).y, 1.0f, kTolerance);

  data.keepPreviousPosition = 1;
  previous.position = {-7, 8, 9, 0};
  AnchoredCameraStateFromData(&state, data, &owner, {0, 0}, 0, previous);
  EXPECT_EQ(state.position.x, -7.0f);
  EXPECT_EQ(state.position.z, 9.0f);
}

TEST_F(AnchoredCameraDataTest, LooksAtAValidTargetElseAtTheOwnerWhenAsked) {
  data.worldFrame = 1;  // the camera at (5, -5, 2)
  CameraState state;
  AnchoredCameraStateFromData(&state, data, &owner, target.handle, 0, previous);
  EXPECT_NEAR(Forward(state).y, 1.0f, kTolerance);  // straight at the target
  EXPECT_NEAR(Forward(state).z, 0.0f, kTolerance);

  data.lookAtOwner = 1;
  // The slot is right but the unique id is one off, so the handle no longer names the instance
  // living there. The look falls back to the owner because lookAtOwner is set.
  const InstanceHandle gone = {target.handle.slotIndex, target.handle.uniqueId + 1};
  AnchoredCameraStateFromData(&state, data, &owner, gone, 0, previous);
  const Vector3 f = Forward(state);
  // At the owner (5, 5, 0): 10 ahead and 2 down.
  EXPECT_NEAR(f.z / f.y, -0.2f, kTolerance);
  EXPECT_NEAR(f.x, 0.0f, kTolerance);
}

}  // namespace anchored_camera_data_test
}  // namespace zyn
