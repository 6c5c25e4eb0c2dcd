// The anchored camera: placed behind its anchor in the owner's frame, looking along it or at
// a target (a target nearer than 1 keeps the view), freezing at its first frame or at the
// handed-over position, the elliptic look limit, mouse look held off while the yaw look
// moves, and the data operations without data.

#include <cmath>
#include <gtest/gtest.h>

#include "engine/camera/controllers/AnchoredCameraController.h"
#include "engine/camera/controllers/CameraControllerFactory.h"
#include "engine/camera/CameraInputActions.h"
#include "engine/camera/CameraVectorMath.h"
#include "engine/camera/components/FollowCameraServices.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Scalar.h"
#include "tests/engine/camera/CameraFixture.h"
#include "tools/packer/CameraKindBlockWriters.h"

namespace zyn::anchored_camera_test {

constexpr float kStep = 1.0f / 30.0f;
// The id under which a test's record is placed; Camera uses it only when it is given a block.
constexpr uint32_t kAnchoredDataId = 0xCA0103;

/// Mouse axes the test sets; everything else at rest.
class MouseInput final : public CameraInputServices {
 public:
  bool IsMouseCaptured() override { return true; }
  bool IsPointerCaptured() override { return true; }
  int32_t MainTrackerWord10() override { return 0; }
  // Only the two mouse axes carry a value; any other axis reads 0, so movement seen in a test
  // comes from dx, dy or the scripted controls.
  float AxisValue(int32_t axis) override { return axis == kInputAxisMouseX ? dx : axis == kInputAxisMouseY ? dy : 0.0f; }
  float RawMouseScale() override { return 0.0f; }
  float LookSensitivity() override { return 1.0f; }
  float MouseSensitivity() override { return 1.0f; }
  bool IsAimLookInverted(bool) override { return false; }
  float dx = 0.0f, dy = 0.0f;
};

class AnchoredTest : public camera_test::CameraFixture {
 protected:
  // With a block, it is packed into a record and the factory builds the controller from that data.
  // With null, the factory gets the kind alone and the controller has no data. The downcast holds
  // because both routes ask for the anchored kind.
  std::unique_ptr<AnchoredCameraController> Camera(AnchoredCameraData* block) {
    std::unique_ptr<AnchoredCameraController> camera;
    if (block != nullptr) {
      packer::CameraDataSource source = Source(kCameraKindAnchored);
      source.kindBlock = packer::KindBlockBytes(*block);
      camera.reset(static_cast<AnchoredCameraController*>(
          CreateCameraControllerFromData(owner.handle, Place(kAnchoredDataId, source))));
    } else {
      camera.reset(static_cast<AnchoredCameraController*>(CreateCameraController(owner.handle, kCameraKindAnchored)));
    }
    // State and input are attached before Activate, so both are in place during activation.
    camera->state = &state;
    camera->SetInput(&controls);
    camera->Activate();
    return camera;
  }

  Instance& owner = Owner(71);
  Instance& target = Owner(72);
  camera_test::ScriptedControls controls;
  MouseInput mouse;
  ScopedService<CameraInputServices> useMouse{CameraInputServicesSlot(), mouse};
  CameraState state;
};

// The owner stands at the origin, so the block's distance and height show directly as y = -300 and
// z = 100. The look is checked by rotating +Y with the orientation and comparing directions.
TEST_F(AnchoredTest, SitsBehindTheAnchorAndLooksAlongTheOwnerOrAtATarget) {
  AnchoredCameraData block = packer::AnchoredBlock();
  auto camera = Camera(&block);
  EXPECT_EQ(camera->GetKind(), 3);
  camera->Update(kStep, nullptr);
  // The frame's +Y puts the camera 300 along -Y from the anchor; it looks along the owner's
  // heading (its facing, -Y).
  EXPECT_NEAR(state.position.y, -300.0f, 1e-3f);
  EXPECT_NEAR(state.position.z, 100.0f, 1e-3f);
  EXPECT_NEAR(QuaternionRotate(state.orientation, {0, 1, 0, 0}).y, -1.0f, 1e-4f);

  target.position = {0, 500, 100, 0};
  camera->SetAnchorInstance(target.handle);
  // A zero offset makes the target's own position the point looked at, which is what toTarget
  // measures. For two unit vectors a dot product of 1 means the same direction.
  const Vector3 noOffset = {};
  camera->SetAnchorOffset(&noOffset, 0.0f, kBlendLinear);
  camera->Update(kStep, nullptr);
  Vector3 toTarget = cam::Sub(target.position, state.position);
  toTarget.NormalizeOrZero();
  EXPECT_NEAR(Dot3(QuaternionRotate(state.orientation, {0, 1, 0, 0}), toTarget), 1.0f, 1e-3f);

  // A target closer than 1 keeps the view it had.
  const Quaternion before = state.orientation;
  // Half a unit away is below the limit of 1. The direction would be straight along +X, so a
  // camera that still followed it would visibly turn.
  target.position = cam::Add(state.position, {0.5f, 0, 0, 0});
  camera->Update(kStep, nullptr);
  EXPECT_NEAR(state.orientation.x, before.x, 1e-5f);
  EXPECT_NEAR(state.orientation.w, before.w, 1e-5f);
}

// The owner moves from y = 0 to y = 50 between two updates. Frozen at the first frame, the camera
// stays at -300; keeping the handed-over position, it stays at 77; with neither flag it follows to
// -300 + 50 = -250.
TEST_F(AnchoredTest, FreezesAtTheFirstFrameOrAtTheHandedOverPosition) {
  struct Case {
    const char* what;
    uint8_t freeze;  // +40
    uint8_t keep;    // +44
    float expectedY;
  };
  const Case cases[] = {{"first frame", 1, 0, -300.0f}, {"handed over", 0, 1, 77.0f}, {"neither", 0, 0, -300.0f + 50.0f}};
  for (const Case& c : cases) {
    // The previous case left the owner at y = 50, so it goes back to the origin first.
    owner.position = {};
    AnchoredCameraData block = packer::AnchoredBlock();
    block.freezeAfterFirstFrame = c.freeze;
    block.keepPreviousPosition = c.keep;
    auto camera = Camera(&block);
    // Written after the activation and before AdoptState, so that 77 is the position the hand-over
    // finds.
    state.position = {0, 77, 0, 0};
    HandOverOptions options;
    HandOverResult result;
    camera->AdoptState(&options, &result);
    EXPECT_EQ(result.valid, 1) << c.what;
    camera->Update(kStep, nullptr);
    owner.position = {0, 50, 0, 0};
    camera->Update(kStep, nullptr);
    EXPECT_NEAR(state.position.y, c.expectedY, 1e-3f) << c.what;
  }
}

// The combined look is sqrt(0.16 + 0.16), about 0.566, beyond the half-width of 0.5. The pitch is
// scaled back to 0.5 x 0.4 / 0.566, about 0.354, and the yaw, whose half-width is 0, goes to 0.
// For 0.1 and 0.2 the length is about 0.224, so even the yaw passes unchanged.
TEST_F(AnchoredTest, YawLimitsOfZeroSendTheYawLookToZeroBeyondThePitchEllipse) {
  CameraLookAround look;
  look.yawMin = look.yawMax = 0.0f;
  look.pitchMin = -0.5f;
  look.pitchMax = 0.5f;
  float a = 0.4f, b = 0.4f;  // combined beyond 0.5
  look.ApplyEllipticLimit(&a, &b, false);
  EXPECT_EQ(a, 0.0f);
  EXPECT_NEAR(b, 0.5f * 0.4f / std::sqrt(0.32f), 1e-5f);
  a = 0.1f, b = 0.2f;  // inside: unchanged
  look.ApplyEllipticLimit(&a, &b, false);
  EXPECT_EQ(a, 0.1f);
  EXPECT_EQ(b, 0.2f);

  AnchoredCameraData block = packer::AnchoredBlock();
  block.lookYawMinimum = block.lookYawMaximum = 0.0f;
  auto camera = Camera(&block);
  // The yaw look grows until it passes the pitch half-width (30 degrees), then drops to 0.
  controls.values[kActionLookYaw] = 1.0f;
  // About 0.524 radians, the most the yaw look may reach in any frame.
  const float halfWidth = 30.0f * cam::kDegreesToRadians;
  bool dropped = false;
  float previous = 0.0f;
  for (int frame = 0; frame < 30; ++frame) {
    camera->Update(kStep, nullptr);
    const float now = std::fabs(camera->look.yaw.Target());
    EXPECT_LE(now, halfWidth + 1e-5f) << frame;
    // Counts only a fall from above 0.4 to exactly 0 within one frame; a look that eased back
    // slowly would not set it.
    dropped = dropped || (previous > 0.4f && now == 0.0f);
    previous = now;
  }
  EXPECT_TRUE(dropped);
}

// The mouse moves in both updates, and only the spring differs. While it is in motion the mouse
// input must not start the delay; once Clear has put the look at rest, the same input sets the
// delay to kMouseDelay and moves the yaw.
TEST_F(AnchoredTest, MouseLookWaitsWhileTheYawLookSpringMoves) {
  AnchoredCameraData block = packer::AnchoredBlock();
  auto camera = Camera(&block);
  camera->look.yaw.SpringTo(0.5f);
  camera->look.yaw.spring.velocity = 5.0f;
  mouse.dx = 1.0f;
  camera->Update(kStep, nullptr);
  EXPECT_FALSE(camera->look.remainingDelay == CameraLookAround::kMouseDelay);
  camera->look.Clear();
  camera->Update(kStep, nullptr);
  EXPECT_EQ(camera->look.remainingDelay, CameraLookAround::kMouseDelay);
  EXPECT_LT(camera->look.yaw.Target(), 0.0f);  // moved by -dx x speed x dt
}

TEST_F(AnchoredTest, AnAnchorYawOrPitchSetReadsBackTheSame) {
  AnchoredCameraData block = packer::AnchoredBlock();
  auto camera = Camera(&block);
  camera->Update(kStep, nullptr);
  const float half = kHalfPi;
  // Set a quarter turn, where a flipped sign shows: at 0 or a half turn, both signs would name the
  // same heading.
  camera->SetAnchorYaw(half, 0.0f, kBlendLinear);
  camera->SetAnchorPitch(0.3f, 0.0f, kBlendLinear);
  camera->Update(kStep, nullptr);
  // Wrapped before comparing, so a reading that differs by a full turn still counts as the same
  // angle.
  EXPECT_NEAR(WrapAnglePi(camera->GetCurrentAnchorYaw()), half, 1e-4f) << "+90 degrees, not -90";
  EXPECT_NEAR(WrapAnglePi(camera->GetCurrentAnchorPitch()), 0.3f, 1e-4f);
}

// The distance and yaw offset are set by hand on a controller without a record. Neither the reset
// nor the hand-over has data to take values from, so both must leave them as set, and the Update
// after them must still give a finite position.
TEST_F(AnchoredTest, WithoutDataTheDataOperationsLeaveTheValues) {
  auto camera = Camera(nullptr);
  camera->SetDistance(250.0f, 0.0f, kBlendLinear);
  camera->SetYawOffset(0.7f, 0.0f, kBlendLinear);
  const float yaw = camera->GetCurrentAnchorYaw();
  camera->ResetToCameraData(0.0f, kBlendLinear, false, false, true);
  HandOverOptions options;
  HandOverResult result;
  camera->AdoptState(&options, &result);
  EXPECT_EQ(camera->GetDistance(), 250.0f);
  EXPECT_EQ(camera->GetCurrentAnchorYaw(), yaw);
  camera->Update(kStep, nullptr);
  EXPECT_TRUE(std::isfinite(state.position.x));
}

}  // namespace zyn::anchored_camera_test
