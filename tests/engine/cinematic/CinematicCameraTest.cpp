// The cinematic's hold on the camera: a dummy camera pushed on layer 5 of the local camera
// component at the start, driven from the scene's camera, request shakes held at weight 0,
// and the camera handed back with the blend-out options at the end.
#include "tests/engine/camera/CameraFixture.h"

#include "engine/camera/components/CameraComponent.h"
#include "engine/camera/shake/CameraShakePlayer.h"
#include "engine/camera/controllers/DummyCameraController.h"
#include "tests/engine/cinematic/CinematicFixture.h"

namespace zyn::cinematic_test {

// Joins the camera components of CameraFixture with the stream and host doubles of the cinematic
// tests, so that a handler works on real camera layers. The handler takes the camera in an Update
// after OnPlay, writes to it in ApplyCamera and lets go in OnStop. Members are destroyed in
// reverse order, so useHost ends before the host it refers to.
class CinematicCameraTest : public camera_test::CameraFixture {
 protected:
  ScriptedStream stream;
  RecordingHost host;
  ScopedService<CinematicHost> useHost{CinematicHostSlot(), host};
};

TEST_F(CinematicCameraTest, TheCinematicTakesTheCameraDrivesItAndGivesItBack) {
  Place(CinematicHandlerImpl::kDummyCameraDataId, Source(kCameraKindDummy));
  CameraComponent* component = Component(Owner(70), true, 0);
  ASSERT_NE(component, nullptr);
  // Two active shakes that differ in kFromCameraRequest alone: the cinematic must silence slot 2
  // and leave slot 3 at full weight.
  CameraShakeSlot& held = component->shakePlayer->GetSlot(2);
  held.flags = CameraShakeSlot::kActive | CameraShakeSlot::kFromCameraRequest;
  CameraShakeSlot& other = component->shakePlayer->GetSlot(3);
  other.flags = CameraShakeSlot::kActive;

  packer::CinematicSource source = OneCamera({0.0f, 0.0f, 0.0f, 0.0f});
  // The frames get equal values, so the result doesn't depend on where between two frames the
  // stream stands. The zeros from OneCamera would otherwise be a scale of zero.
  for (auto& frame : source.frames) {
    for (int i = 0; i < 3; ++i) frame.values[static_cast<size_t>(i)] = 1.0f;      // scale
    for (int i = 3; i < 6; ++i) frame.values[static_cast<size_t>(i)] = 0.0f;      // rotation
    frame.values[6] = 10.0f;
    frame.values[7] = 20.0f;
    frame.values[8] = 30.0f;
    frame.values[CinematicHandlerImpl::kCameraFov] = 1.5707964f;  // 90 degrees across
  }
  CinematicSettings settings;
  settings.blendOutTime = 0.5f;
  // The settings take the yaw in degrees and the hand-back options hold radians, so 90 arrives as
  // about 1.5708.
  settings.blendOutYaw = 90.0f;
  auto handler = std::make_unique<CinematicHandlerImpl>();
  handler->Attach(&stream, settings, 30);
  const std::vector<uint8_t> bytes = packer::WriteCinematic(source);
  handler->TakeData(bytes.data(), static_cast<uint32_t>(bytes.size()));
  handler->OnPlay();
  stream.position = 1.0f;
  handler->Update();

  DummyCameraController* dummy = handler->HeldCameraController();
  ASSERT_NE(dummy, nullptr);
  EXPECT_EQ(component->Layer(5).Top(), dummy);
  EXPECT_EQ(held.scale, 0.0f) << "a request's shake is held";
  EXPECT_EQ(other.scale, 1.0f);
  EXPECT_FLOAT_EQ(dummy->handBack.time, 0.5f);
  EXPECT_FLOAT_EQ(dummy->handBack.yaw, 1.5707963f);
  EXPECT_EQ(handler->CamerasTaken(), 1u);

  // The aspect changes after Update, so the expected angle shows that ApplyCamera reads it when
  // called. Half of the 90 degrees across has tangent 1; divided by the aspect of 2 that is 0.5,
  // and 2 * atan(0.5) is about 0.927 radians, or 53 degrees.
  host.aspect = 2.0f;
  ASSERT_TRUE(handler->ApplyCamera());
  EXPECT_FLOAT_EQ(dummy->position.x, 10.0f);
  EXPECT_FLOAT_EQ(dummy->position.y, 20.0f);
  EXPECT_FLOAT_EQ(dummy->position.z, 30.0f);
  EXPECT_NEAR(dummy->baseFieldOfView, 2.0f * std::atan(0.5f), 1e-5f) << "the vertical view of a 2:1 screen";

  // OnStop drops its controller and restores the shake at once, but leaves the pop to the
  // component and passes the blend options along with it.
  handler->OnStop();
  EXPECT_EQ(handler->HeldCameraController(), nullptr);
  EXPECT_EQ(component->handOverPending, 1) << "the component pops layer 5 at its next update";
  EXPECT_FLOAT_EQ(component->pendingHandOver.time, 0.5f);
  EXPECT_EQ(held.scale, 1.0f);
  EXPECT_EQ(handler->CamerasReturned(), 1u);
  EXPECT_EQ(host.states, (std::vector<int32_t>{1, 0}));
}

TEST_F(CinematicCameraTest, ACameraTakenAwayByOthersIsLeftAlone) {
  Place(CinematicHandlerImpl::kDummyCameraDataId, Source(kCameraKindDummy));
  CameraComponent* component = Component(Owner(71), true, 0);
  auto handler = std::make_unique<CinematicHandlerImpl>();
  handler->Attach(&stream, CinematicSettings{}, 30);
  const std::vector<uint8_t> bytes = packer::WriteCinematic(OneCamera({0.0f, 0.0f, 0.0f}));
  handler->TakeData(bytes.data(), static_cast<uint32_t>(bytes.size()));
  handler->OnPlay();
  stream.position = 1.0f;
  handler->Update();
  ASSERT_NE(handler->HeldCameraController(), nullptr);
  // Something other than the handler empties layer 5. ApplyCamera has to notice that its
  // controller is no longer there, forget the pointer and return false instead of writing through
  // it.
  component->PopLayer(5, 0, nullptr);
  EXPECT_FALSE(handler->ApplyCamera());
  EXPECT_EQ(handler->HeldCameraController(), nullptr);
  // With the camera already lost, OnStop must not ask for a hand-over, which could pop what
  // another owner has since put on the layer.
  handler->OnStop();
  EXPECT_EQ(component->handOverPending, 0);
}

TEST_F(CinematicCameraTest, ReleasingWithoutAHandlerPopsLayerFiveAndRestoresTheShakes) {
  Place(CinematicHandlerImpl::kDummyCameraDataId, Source(kCameraKindDummy));
  CameraComponent* component = Component(Owner(72), true, 0);
  ASSERT_TRUE(component->PushCameraDataById(CinematicHandlerImpl::kDummyCameraDataId, nullptr));
  ASSERT_NE(component->Layer(5).Top(), nullptr);
  CameraShakeSlot& held = component->shakePlayer->GetSlot(0);
  held.flags = CameraShakeSlot::kActive | CameraShakeSlot::kFromCameraRequest;
  // Together with the dummy on layer 5 this is the state a running cinematic leaves: a request's
  // shake at weight 0.
  held.scale = 0.0f;
  // The pop happens within this call, unlike OnStop, which leaves a hand-over pending.
  ReleaseCinematicCamera();
  EXPECT_EQ(component->Layer(5).Top(), nullptr);
  EXPECT_EQ(held.scale, 1.0f);
  ReleaseCinematicCamera();  // nothing on layer 5: the shakes alone
  EXPECT_EQ(held.scale, 1.0f);
}

}  // namespace zyn::cinematic_test
