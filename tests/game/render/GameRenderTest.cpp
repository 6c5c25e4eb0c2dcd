#include "game/render/GameRender.h"

#include <gtest/gtest.h>

#include "engine/core/events/EventSystem.h"
#include "engine/render/device/FrameListener.h"
#include "engine/render/params/DrawParams.h"
#include "engine/render/scene/IRenderScene.h"
#include "engine/render/scene/SceneViewDesc.h"
#include "game/physics/cloth/RenderStatePackers.h"
#include "tests/support/QuietServices.h"
#include "tests/support/TestRenderDevice.h"

namespace {

TEST(GameRenderTest, TheEventStepUpdatesItAfterTheQueuedEventsAndDrawsIt) {
  zyn::InitEventSystem();
  ::test::CountingGameRender render;
  zyn::ScopedService<zyn::GameRender> use(zyn::GameRenderSlot(), render);

  static const ::test::CountingGameRender* watched;
  static uint32_t updatesSeenByListener;
  watched = &render;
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
  const int32_t draws = render.DrawViews();
  EXPECT_EQ(zyn::DrawGameRender(), draws + 1);
}

// Listens to the device and keeps what each scene was opened with.
struct SceneWatcher final : zyn::FrameListener {
  void OnFrameBegin(float seconds) override { frameSeconds = seconds; }
  void OnFrameEnd() override { ++framesEnded; }
  void OnSceneBegin(zyn::IRenderScene* scene) override { fieldOfView = scene->GetViewDesc()->fieldOfView; }
  void OnSceneEnd(zyn::IRenderScene*) override { ++scenesEnded; }
  float frameSeconds = -1.0f;
  float fieldOfView = 0.0f;
  int framesEnded = 0;
  int scenesEnded = 0;
};

TEST(GameRenderTest, EachDrawStepOpensAndEndsOneDeviceFrameWithTheViewAndOverlayScenes) {
  zyn::test::TestRenderDevice device;
  SceneWatcher watcher;
  const int32_t entry = device.AddFrameListener(&watcher);
  zyn::GameRender& render = zyn::GetGameRender();
  render.Update(0.0f, 0.05f);
  render.DrawViews();
  render.DrawViews();
  // View 0's scene and the one after it, then the overlay, light-rig and text scenes.
  constexpr uint64_t kScenesPerFrame = 5;
  EXPECT_EQ(device.GetFrameIndex(), 2u);
  EXPECT_EQ(device.GetTotals().scenes, 2 * kScenesPerFrame);
  EXPECT_EQ(watcher.framesEnded, 2);
  EXPECT_EQ(watcher.scenesEnded, static_cast<int>(2 * kScenesPerFrame));
  EXPECT_FLOAT_EQ(watcher.frameSeconds, 0.05f);
  EXPECT_FLOAT_EQ(watcher.fieldOfView, render.CurrentFieldOfView());  // view 0's camera
  EXPECT_FALSE(device.IsInFrame());
  EXPECT_FALSE(device.IsInScene());

  device.failBeginFrame = true;  // no usable back end: the frame is skipped
  render.DrawViews();
  EXPECT_EQ(device.GetTotals().scenes, 2 * kScenesPerFrame);
  device.RemoveFrameListener(entry);
}

TEST(GameRenderTest, TheDrawPathsBelowTheRenderCoreReachItsDrawParameters) {
  zyn::test::TestRenderDevice device;
  device.BeginFrame(zyn::test::TestRenderDevice::kFrameSeconds);
  zyn::DrawParams* params = device.CreateDrawParams(true);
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
