// The camera-bone camera: it sits on the bone turned by its correction, holds the view for a
// frame when the bone jumps (turn and move together), freezes on "evBoneCameraDone" until a
// new hand-over, and reports the change to the bone at hand-over.

#include <cmath>
#include <gtest/gtest.h>

#include "engine/camera/controllers/CameraBoneCameraController.h"
#include "engine/camera/controllers/CameraControllerFactory.h"
#include "engine/camera/CameraVectorMath.h"
#include "engine/camera/ViewCameraReadout.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "tests/engine/camera/CameraFixture.h"
#include "tools/packer/CameraKindBlockWriters.h"

namespace zyn::camera_bone_test {

// One frame at 30 Hz, in seconds.
constexpr float kStep = 1.0f / 30.0f;
// The base id for this file's records; tests that need another record add 1 or 2 so that this one
// stays in place.
constexpr uint32_t kBoneId = 0xCA0107;

class CameraBoneTest : public camera_test::CameraFixture {
 protected:
  // The event system and the transform table are set up before the component is created. Two
  // matrices are allocated because MoveBone writes index 1.
  CameraBoneTest() {
    InitEventSystem();
    TransformComponentTable().Construct("TransformComponentArray");
    owner.position = {5, 6, 7, 0};
    TransformComponent* transform = TransformComponent::Create(owner);
    transform->AllocateMatrices(2, false);
    MoveBone(0.0f, {0, 0, 0, 0});
  }
  ~CameraBoneTest() override {
    UpdateEventSystem(0.0f, 0.0f);
    TransformComponentTable().Construct("TransformComponentArray");
  }
  /// Bone 1 turned about +Z by `turn` degrees, at `at`.
  void MoveBone(float turnDegrees, const Vector3& at) {
    Matrix m;
    m.FromQuaternionTranslation(cam::AboutZ(turnDegrees * cam::kDegreesToRadians), at);
    // Set explicitly because the positions passed in carry a w of 0, while a transform that moves
    // points needs 1 here.
    m.m[3][3] = 1.0f;
    TransformComponent::Of(&owner)->current[1] = m;
  }
  /// A bone camera on bone 1, its filter as given.
  std::unique_ptr<CameraBoneCameraController> Camera(bool cutFilter = true) {
    // Goes the way of real data: a kind block inside a camera record, placed under kBoneId, from
    // which the factory picks the class. The cast holds because the record's kind is the camera
    // bone.
    zyn::CameraBoneCameraData block = packer::CameraBoneBlock(1);
    block.cutFilter = cutFilter ? 1 : 0;
    packer::CameraDataSource source = Source(kCameraKindCameraBone);
    source.kindBlock = packer::KindBlockBytes(block);
    std::unique_ptr<CameraBoneCameraController> camera(
        static_cast<CameraBoneCameraController*>(CreateCameraControllerFromData(owner.handle, Place(kBoneId, source))));
    // The controller writes its view through this pointer, so it's set before Activate, AdoptState
    // and the first Update. The fixture owns the state, and it outlives the cameras the tests
    // hold.
    camera->state = &state;
    camera->Activate();
    HandOverOptions options;
    HandOverResult result;
    camera->AdoptState(&options, &result);
    return camera;
  }

  // Initialised after the base fixture, whose world supplies the instance, and before the
  // constructor body uses it.
  Instance& owner = Owner(31);
  CameraState state;
};

// Built directly, without a camera record, the controller falls back to the owner's position, 5
// and 7 on x and z, and to its default field of view and focus distance.
TEST_F(CameraBoneTest, WithoutDataTheOwnersMatrixTurnedAQuarterAboutX) {
  CameraBoneCameraController camera(owner.handle);
  camera.state = &state;
  EXPECT_EQ(camera.GetKind(), ICameraController::kCameraBoneKind);
  camera.Update(kStep, nullptr);
  EXPECT_NEAR(state.position.x, 5.0f, 1e-4f);
  EXPECT_NEAR(state.position.z, 7.0f, 1e-4f);
  EXPECT_NEAR(state.fieldOfView, CameraState::kDefaultFieldOfView, 1e-6f);
  EXPECT_EQ(state.focusDistance, CameraBoneCameraController::kFocusDistance);
  // The quarter turn about +X carries the owner's +Z onto the view's forward.
  const Vector3 forward = QuaternionRotate(state.orientation, {0, 1, 0, 0});
  // Only the axis is checked: forward along +Z or -Z passes.
  EXPECT_NEAR(std::fabs(forward.z), 1.0f, 1e-4f);
}

// A hold needs both a large turn and a large move. 30 degrees with 40 units is held, while either
// alone, or 10 degrees with 10 units, is followed at once.
TEST_F(CameraBoneTest, TheCutFilterHoldsOneFrameOnlyWhenTheBoneTurnsAndMovesAtOnce) {
  struct Case {
    const char* what;
    float turn;
    float move;
    bool filter;
    bool holds;
  };
  const Case cases[] = {
      {"turn and move", 30.0f, 40.0f, true, true},
      {"turn alone", 30.0f, 0.0f, true, false},
      {"move alone", 0.0f, 40.0f, true, false},
      {"small turn and move", 10.0f, 10.0f, true, false},
      {"filter off", 30.0f, 40.0f, false, false},
  };
  for (const Case& c : cases) {
    MoveBone(0.0f, {0, 0, 0, 0});
    // A new camera for each case, so that the bone position remembered from the case before can't
    // be taken for a jump.
    auto camera = Camera(c.filter);
    camera->Update(kStep, nullptr);
    const Matrix before = state.transform;
    MoveBone(c.turn, {c.move, 0, 0, 0});
    camera->Update(kStep, nullptr);
    // The view is compared as a whole matrix, so a held frame must keep the turn as well as the
    // position.
    EXPECT_EQ(state.transform.Equals(before), c.holds) << c.what;
    camera->Update(kStep, nullptr);  // the next frame follows the bone again
    EXPECT_NEAR(state.position.x, c.move, 1e-4f) << c.what;
    // A zero step never counts as a cut.
    MoveBone(0.0f, {0, 0, 0, 0});
    // In the first case the bone goes back by the same 30 degrees and 40 units that were held
    // before; with a step of zero the view follows immediately.
    camera->Update(0.0f, nullptr);
    EXPECT_NEAR(state.position.x, 0.0f, 1e-4f) << c.what;
  }
}

TEST_F(CameraBoneTest, TheDoneEventFreezesTheViewUntilANewHandOver) {
  auto camera = Camera();
  camera->Update(kStep, nullptr);
  GetEventManager()->SendWithoutPayloadByName(CameraBoneCameraController::kDoneEvent, &owner, 0);
  // The event takes effect during the send: live is already 0 without an event system update.
  EXPECT_EQ(camera->live, 0);
  // Small enough to pass the cut filter, and updated twice because a filter hold lasts one frame.
  // Only the event can explain a view that stays at 0.
  MoveBone(5.0f, {8, 0, 0, 0});
  camera->Update(kStep, nullptr);
  camera->Update(kStep, nullptr);
  EXPECT_NEAR(state.position.x, 0.0f, 1e-4f);

  HandOverOptions options;
  HandOverResult result;
  camera->AdoptState(&options, &result);
  EXPECT_EQ(result.valid, 1);
  // The hand-over measures from the frozen view to the bone's present place: 8 units squared is
  // 64, with 5 degrees of yaw.
  EXPECT_NEAR(result.distanceSquared, 64.0f, 1e-3f);
  EXPECT_NEAR(result.yawChange, 5.0f * cam::kDegreesToRadians, 1e-3f);
  camera->Update(kStep, nullptr);
  EXPECT_NEAR(state.position.x, 8.0f, 1e-4f);
}

TEST_F(CameraBoneTest, TheFactoryMakesTheRemainingKindsAndShortRecordsAreRefused) {
  for (uint32_t kind : {kCameraKindModelview, kCameraKindForce, kCameraKindCameraBone}) {
    std::unique_ptr<ICameraController> made(CreateCameraController(owner.handle, kind));
    EXPECT_NE(made, nullptr) << kind;
  }
  auto camera = Camera();
  EXPECT_TRUE(camera->UsesCameraData({kBoneId, FindCameraData(kBoneId)}));
  packer::CameraDataSource shortRecord = Source(kCameraKindCameraBone);
  // Four bytes short of the block's struct, so the lookup by id refuses the record and Place
  // returns null.
  shortRecord.kindBlock.resize(sizeof(CameraBoneCameraData) - 4);
  EXPECT_EQ(Place(kBoneId + 1, shortRecord), nullptr);
  std::unique_ptr<ICameraController> force(CreateCameraControllerFromData(owner.handle, FindCameraData(kBoneId)));
  // The kind comes from the record that Camera() placed, not from the variable's name.
  EXPECT_EQ(force->GetKind(), ICameraController::kCameraBoneKind);
}

TEST_F(CameraBoneTest, AViewOnTheBoneCameraAddsUpItsMotionAndItsHeldCuts) {
  // The motion totals outlast a test, so they're cleared before the first frame and again at the
  // end.
  ResetViewMotion();
  packer::CameraDataSource source = Source(kCameraKindCameraBone, true, 1);
  source.kindBlock = packer::KindBlockBytes(packer::CameraBoneBlock(1));
  ASSERT_NE(CameraComponentArray::Get().RegisterCameraData(owner.handle, Place(kBoneId + 2, source)), nullptr);
  UpdateCameras();
  // A step of 3 and 4 units travels 5, and 10 degrees is too small a turn to be held.
  MoveBone(10.0f, {3, 4, 0, 0});
  UpdateCameras();
  MoveBone(40.0f, {53, 4, 0, 0});  // a jump: held for a frame
  UpdateCameras();
  // The held frame added no motion; this one catches up by 50 units and 30 degrees, for totals of
  // 55 units and 40 degrees. The held frame still counts among the four.
  UpdateCameras();
  const ViewMotion motion = GetViewMotion(1);
  EXPECT_EQ(motion.frames, 4u);
  EXPECT_NEAR(motion.travelled, 5.0 + 50.0, 1e-2);
  EXPECT_NEAR(motion.turned, 40.0 * cam::kDegreesToRadians, 1e-3);
  const ViewCameraReadout readout = ReadViewCamera(1);
  EXPECT_EQ(readout.kind, ICameraController::kCameraBoneKind);
  EXPECT_EQ(readout.heldCuts, 1u);
  // The index just past the tracked views gives an empty record.
  EXPECT_EQ(GetViewMotion(kTrackedViews).frames, 0u);
  ResetViewMotion();
}

}  // namespace zyn::camera_bone_test
