// The game's render glue: it is the glue in force, keeps its frame length, and at start-up
// gives the game render object the one deferred light manager, which listens to the world's
// lights from then on.

#include <gtest/gtest.h>

#include "engine/core/statics/Service.h"
#include "engine/world/lights/WorldLightManager.h"
#include "game/render/GameRender.h"
#include "game/render/GameRenderGlue.h"
#include "game/render/RenderGlue.h"
#include "game/render/lights/DeferredLightManager.h"
#include "game/render/lights/LightTypes.h"
#include "tests/support/LightFakes.h"

namespace game_render_glue_test {

TEST(GameRenderGlue, IsTheGlueInForceAndKeepsItsFrameLength) {
  auto* glue = dynamic_cast<zyn::GameRenderGlue*>(&zyn::GetRenderGlue());
  ASSERT_NE(glue, nullptr);
  glue->Reset(0.5f);
  EXPECT_EQ(glue->FrameSeconds(), 0.5f);
  glue->Reset(zyn::kRenderGlueFrameSeconds);
  EXPECT_EQ(glue->FrameSeconds(), zyn::kRenderGlueFrameSeconds);
}

// The manager lives to the process's end, so this test owns the world's light manager too:
// no other test of this program uses the global one.
TEST(GameRenderGlue, StartUpMakesOneDeferredLightManagerThatNormalisesTheWorldsLights) {
  zyn::GameRenderGlue glue;
  glue.SetUpGameRender(zyn::GetGameRender());
  zyn::DeferredLightManager* manager = zyn::GameRender::GetDeferredLightManager();
  ASSERT_NE(manager, nullptr);
  glue.SetUpGameRender(zyn::GetGameRender());
  EXPECT_EQ(zyn::GameRender::GetDeferredLightManager(), manager) << "a second start-up keeps the first";
  EXPECT_EQ(&zyn::GameRender::CreateDeferredLightManager(), manager);

  zyn::WorldLightManager* world = zyn::GetWorldLightManager();
  ASSERT_NE(world, nullptr) << "made with the manager when missing";
  test::FakeLightScene scene;
  zyn::ScopedService<zyn::LightScene> useScene(zyn::LightSceneSlot(), scene);
  zyn::LightRecord record = test::BlankLightRecord();
  record.type = zyn::kLightDeferredSpot;
  record.mode = zyn::kLightModeUnset;
  const int32_t slot = world->AddLight(record, true);
  EXPECT_EQ(world->GetLight(slot)->type, zyn::kLightSpot);
  EXPECT_EQ(world->GetLight(slot)->mode, zyn::kLightModeDeferredOnly);
  world->ReleaseLight(slot);
}

}  // namespace game_render_glue_test
