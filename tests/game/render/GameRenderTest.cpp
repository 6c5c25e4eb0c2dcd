#include "game/render/GameRender.h"

#include <gtest/gtest.h>

#include "engine/core/events/EventSystem.h"
#include "tests/support/QuietServices.h"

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

TEST(GameRenderTest, TheLeastObjectDrawsTheFirstViewOnlyAndCountsItsDraws) {
  zyn::GameRender& render = zyn::GetGameRender();
  EXPECT_TRUE(render.IsViewInUse(0));
  for (int view = 1; view < zyn::GameRender::kViewCount; ++view) EXPECT_FALSE(render.IsViewInUse(view)) << view;
  EXPECT_EQ(render.FrameSlot(), 0u);
  const int32_t draws = render.DrawViews();
  EXPECT_EQ(zyn::DrawGameRender(), draws + 1);
}

}  // namespace
