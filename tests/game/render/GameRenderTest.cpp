#include "game/render/GameRender.h"

#include <gtest/gtest.h>

#include "engine/core/events/EventSystem.h"

namespace {

TEST(GameRenderTest, TheEventStepCreatesItAndUpdatesItAfterTheQueuedEvents) {
  zyn::InitEventSystem();
  zyn::GameRender* render = zyn::GetGameRender();
  ASSERT_NE(render, nullptr);
  EXPECT_TRUE(render->initialized);

  const uint32_t updatesBefore = render->updateCount;
  const int32_t drawsBefore = render->drawCount;
  static uint32_t updatesSeenByListener;
  updatesSeenByListener = 99;
  zyn::EventListener listener("Frame", 0u,
                              [](zyn::EventListener*, zyn::EventId, zyn::Msg*) {
                                updatesSeenByListener = zyn::GetGameRender()->updateCount;
                              },
                              0, 0, zyn::EventListener::kRegistered);
  zyn::GetEventManager()->SendWithoutPayloadByName("Frame", nullptr, 0);
  zyn::UpdateEventSystem(0.25f, 3.0f);
  EXPECT_EQ(updatesSeenByListener, updatesBefore) << "queued events run before the render update";
  EXPECT_EQ(render->updateCount, updatesBefore + 1);
  EXPECT_FLOAT_EQ(render->lastFrameTime, 0.25f);
  EXPECT_FLOAT_EQ(render->lastSecondValue, 3.0f);
  EXPECT_EQ(zyn::DrawGameRender(), drawsBefore + 1);
  EXPECT_EQ(zyn::DrawGameRender(), drawsBefore + 2);
}

}  // namespace
