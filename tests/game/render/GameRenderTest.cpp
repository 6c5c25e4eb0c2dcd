/*
 * Checks the game's render object from outside: through the engine's event step, through a test
 * device that counts frames and scenes, and through the service slots by which camera and draw
 * code reach it. The first test puts a counting render in the render slot for its own length. The
 * later ones work on the render and the front that are in force, which are shared by the whole
 * process, so a view record or shake changed there has to be put back for the tests that follow.
 */
#include "game/render/GameRender.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/camera/CameraHostServices.h"
#include "engine/camera/shake/CameraShakePlayer.h"
#include "engine/camera/shake/CameraShakeRecord.h"
#include "engine/core/events/EventSystem.h"
#include "engine/render/device/RenderEventCallback.h"
#include "engine/render/params/DrawParams.h"
#include "engine/render/scene/IRenderScene.h"
#include "engine/render/scene/SceneViewDesc.h"
#include "engine/resource/DTPDataSection.h"
#include "game/physics/cloth/RenderStatePackers.h"
#include "game/render/GameRenderFront.h"
#include "game/render/GameRenderView.h"
#include "tests/support/QuietServices.h"
#include "tests/engine/resource/RecordingSection.h"
#include "tests/support/TestRenderDevice.h"
#include "tools/packer/CameraShakeWriter.h"

namespace {

TEST(GameRenderTest, TheEventStepUpdatesItAfterTheQueuedEventsAndDrawsIt) {
  zyn::InitEventSystem();
  ::test::CountingGameRender render;
  zyn::ScopedService<zyn::GameRender> use(zyn::GameRenderSlot(), render);

  // The listener's callback is a lambda without captures, so whatever it reads or writes must be
  // static. Both are assigned again below because a static keeps its value when the test is
  // repeated in one process.
  static const ::test::CountingGameRender* watched;
  static uint32_t updatesSeenByListener;
  watched = &render;
  // 99 is a count this test never reaches. Reading 0 afterwards therefore shows two things: the
  // listener ran, and it ran before the update that raises the count to 1.
  updatesSeenByListener = 99;
  zyn::EventListener listener(
      "Frame", 0u, [](zyn::EventListener*, zyn::EventId, zyn::Msg*) { updatesSeenByListener = watched->updateCount; },
      0, 0, zyn::EventListener::kRegistered);
  zyn::GetEventManager()->SendWithoutPayloadByName("Frame", nullptr, 0);
  zyn::UpdateEventSystem(0.25f, 3.0f);
  EXPECT_EQ(updatesSeenByListener, 0u) << "queued events run before the render update";
  EXPECT_EQ(render.updateCount, 1u);
  EXPECT_FLOAT_EQ(render.lastFrameTime, 0.25f);
  EXPECT_FLOAT_EQ(render.lastSecondValue, 3.0f);
  EXPECT_EQ(zyn::DrawGameRender(), 1);
  EXPECT_EQ(zyn::DrawGameRender(), 2);
}

TEST(GameRenderTest, TheFrontInForceDrawsTheFirstViewOnlyAndCountsItsDraws) {
  zyn::GameRender& render = zyn::GetGameRender();
  EXPECT_TRUE(render.IsViewInUse(0));
  for (int view = 1; view < zyn::GameRender::kViewCount; ++view) EXPECT_FALSE(render.IsViewInUse(view)) << view;
  EXPECT_EQ(render.FrameSlot(), 0u);
  // The count DrawViews returns keeps running over the process, and earlier tests may have drawn
  // already, so the next draw is compared with this one and not with a fixed number.
  const int32_t draws = render.DrawViews();
  EXPECT_EQ(zyn::DrawGameRender(), draws + 1);
}

// Listens to the device and keeps what each scene was opened with.
struct SceneWatcher final : zyn::IRenderEventCallback {
  void OnFrameBegin(float seconds) override { frameSeconds = seconds; }
  void OnFrameEnd() override { ++framesEnded; }
  // The desc is read while its scene is open. Each event overwrites the value, so after a frame it
  // holds what the last event gave.
  void OnRenderEvent(zyn::IRenderScene* scene) override { fieldOfView = scene->GetViewDesc()->fieldOfView; }
  void OnSceneEnd(zyn::IRenderScene*) override { ++scenesEnded; }
  // Starts at a length no frame has, so a frame begin that never arrives cannot pass for one.
  float frameSeconds = -1.0f;
  float fieldOfView = 0.0f;
  int framesEnded = 0;
  int scenesEnded = 0;
};

TEST(GameRenderTest, EachDrawStepOpensAndEndsOneDeviceFrameWithTheViewAndOverlayScenes) {
  zyn::test::TestRenderDevice device;
  SceneWatcher watcher;
  const int32_t entry = device.RegisterRenderEventCallback(&watcher);
  zyn::GameRender& render = zyn::GetGameRender();
  // The second argument is the length the device frame is opened with: the watcher must see 0.05,
  // and would see 0 if the two were swapped.
  render.Update(0.0f, 0.05f);
  render.DrawViews();
  render.DrawViews();
  // View 0's scene and the one after it, then the overlay, light-rig and text scenes.
  constexpr uint64_t kScenesPerFrame = 5;
  // Two draw steps make two frames of five scenes, so both the device and the watcher must count
  // 10.
  EXPECT_EQ(device.GetFrameIndex(), 2u);
  EXPECT_EQ(device.GetTotals().scenes, 2 * kScenesPerFrame);
  EXPECT_EQ(watcher.framesEnded, 2);
  EXPECT_EQ(watcher.scenesEnded, static_cast<int>(2 * kScenesPerFrame));
  EXPECT_FLOAT_EQ(watcher.frameSeconds, 0.05f);
  EXPECT_FLOAT_EQ(watcher.fieldOfView, render.CurrentFieldOfView());  // view 0's camera
  EXPECT_FALSE(device.IsInFrame());
  EXPECT_FALSE(device.IsInScene());

  // When BeginFrame fails, DrawViews must open no scene at all, so the total stays at 10.
  device.failBeginFrame = true;  // no usable back end: the frame is skipped
  render.DrawViews();
  EXPECT_EQ(device.GetTotals().scenes, 2 * kScenesPerFrame);
  // The watcher was declared after the device and is destroyed first, so its entry is taken out
  // while both are alive.
  device.UnregisterRenderEventCallback(entry);
}

TEST(GameRenderTest, TheDrawPathsBelowTheRenderCoreReachItsDrawParameters) {
  zyn::test::TestRenderDevice device;
  device.BeginFrame(zyn::test::TestRenderDevice::kFrameSeconds);
  zyn::DrawParams* params = device.CreateDrawParams(true);
  // The draw code knows only this slot. Values written through it must land in the block of the
  // parameters the device itself made, which shows that both sides mean the same object.
  zyn::DrawParamDevice& draws = zyn::DrawParamDeviceSlot().Get();
  draws.SetFlags(params, 0x12);
  draws.SetStreamWord(params, 7);
  draws.SetDepthRange(params, 0.0f, 0.98f);
  EXPECT_EQ(params->block->flags, 0x12u);
  EXPECT_EQ(params->block->wordA, 7u);
  EXPECT_EQ(params->block->secondFloat, 0.98f);
  zyn::SubmitDraw(params, 0, 3, 0.5f);
  EXPECT_EQ(device.CountCalls("DrawIndexed"), 1u);
  device.EndFrame();
}

}  // namespace

namespace game_render_camera_test {

constexpr uint32_t kShakeId = 0x5A4E;

TEST(GameRenderCameraServicesTest, TheCameraReadsTheFrontsViewsAndTheDrawingScene) {
  zyn::CameraRenderServices& services = zyn::CameraRenderServicesSlot().Get();
  zyn::GameRenderFront& front = zyn::GameRenderFront::Get();
  zyn::GameRenderView& view0 = front.GetViewRecord(0);
  zyn::GameRenderView& view5 = front.GetViewRecord(5);
  // The views belong to the shared front, so both parameter sets are copied here and written back
  // below. The checks between are EXPECTs, which do not leave the test, so the restore is reached
  // even when one fails.
  const zyn::GameViewParams saved0 = view0.params;
  const zyn::GameViewParams saved5 = view5.params;
  view0.params.farPlane = 1234.0f;
  view5.params.nearPlane = 7.0f;
  view5.params.aspectRatio = 0.75f;
  EXPECT_FLOAT_EQ(services.GetFarPlane(0), 1234.0f);
  EXPECT_FLOAT_EQ(services.GetFarPlane(12), 1234.0f) << "9 or more: view 0";
  EXPECT_FLOAT_EQ(services.GetFarPlane(-1), 1234.0f) << "no view current: view 0";
  EXPECT_FLOAT_EQ(services.GetNearPlane(5), 7.0f);
  EXPECT_FLOAT_EQ(services.GetAspectRatio(5), 0.75f);
  view0.params = saved0;
  view5.params = saved5;

  // -1 marks the output as unwritten: a call that fails must return false and leave it alone.
  float near = -1.0f;
  zyn::test::TestRenderDevice device;
  EXPECT_FALSE(services.GetSceneNearDistance(&near)) << "no scene is drawn";
  EXPECT_FLOAT_EQ(near, -1.0f);
  device.BeginFrame(zyn::test::TestRenderDevice::kFrameSeconds);
  const zyn::SceneViewDesc desc = zyn::test::PerspectiveView(3.5f, 100.0f);
  // The distance comes from the desc of the scene being drawn, 3.5 here, and is available only
  // between BeginScene and EndScene.
  device.BeginScene(&desc, nullptr, nullptr, 0, 0, 0);
  EXPECT_TRUE(services.GetSceneNearDistance(&near));
  EXPECT_FLOAT_EQ(near, 3.5f);
  device.EndScene();
  device.EndFrame();
}

TEST(GameRenderCameraServicesTest, AReleasedShakeStopsInEverySlotOfEveryView) {
  packer::CameraShakeSource source;
  source.positionX = {2.0f, false};
  source.positionSpring = {30.0f, 0.4f, 1.0f, 0.01f, 0.0f};
  // With this mode a second start on the same view takes another slot, so the stop below has to
  // clear more than one slot in view 0.
  source.repeatMode = zyn::CameraShakeRecord::kRepeatNewSlot;
  const std::vector<uint8_t> bytes = packer::WriteCameraShakeRecord(source);
  zyn::DTPDataSection designData;
  // Declared after the section it points to, so it is destroyed before it.
  zyn::test::ScopedSectionHandler designHandler{7, &designData};
  bool existed = false;
  const auto size = static_cast<uint32_t>(bytes.size());
  // The order matters: the allocation gives the memory the bytes are copied into, and Construct
  // then works on the copied record.
  designData.AllocateTyped(kShakeId, 42, 0, size, &existed);
  std::memcpy(designData.GetData(static_cast<zyn::ResolveHandle>(kShakeId)), bytes.data(), size);
  designData.Construct(static_cast<zyn::ResolveHandle>(kShakeId), zyn::ResolveSectionRecord{});

  zyn::GameRenderFront& front = zyn::GameRenderFront::Get();
  zyn::CameraShakePlayer& view0 = front.GetViewRecord(0).cameraEffects;
  zyn::CameraShakePlayer& view4 = front.GetViewRecord(4).cameraEffects;
  // These must succeed, or the checks after the stop would pass with nothing ever having played.
  ASSERT_GE(view0.StartById(kShakeId, 1.0f), 0);
  ASSERT_GE(view0.StartById(kShakeId, 1.0f), 0);
  ASSERT_GE(view4.StartById(kShakeId, 1.0f), 0);
  zyn::CameraRenderServicesSlot().Get().StopViewShakes(kShakeId);
  EXPECT_FALSE(view0.HasActiveSlots()) << "both slots playing it";
  EXPECT_FALSE(view4.HasActiveSlots());
  front.ResetViewEffects();
}

}  // namespace game_render_camera_test
