// The world's scene as game start makes it: registered under the world's key, the process's
// scene from then on, asked about terrain through the world's callback.

#include "game/shell/level/GameWorldScene.h"

#include <gtest/gtest.h>

#include "engine/scene/IScene.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/world/WorldScene.h"
#include "engine/world/terrain/SceneTerrainCallback.h"

namespace {

TEST(GameWorldSceneTest, StartUpMakesTheKeyedSceneTheProcessesAndGivesItTheTerrainCallback) {
  zyn::ScopedService<zyn::IScene> keepScene(zyn::SceneSlot(), zyn::GetScene());
  zyn::ScopedService<zyn::WorldScene> keepWorld(zyn::WorldSceneSlot(), zyn::WorldSceneSlot().Get());
  zyn::InstallGameWorldScene();
  zyn::WorldScene& world = zyn::WorldSceneSlot().Get();
  ASSERT_TRUE(world.Create());
  zyn::Scene* made = zyn::SceneRegistry::Find({nullptr, 1});
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(&zyn::GetScene(), made);
  EXPECT_EQ(zyn::GetScene().GetCellGroupCount(), 2u) << "the two built-in groups";
  world.InstallTerrainCallback(zyn::GetTerrainCallback());
  EXPECT_EQ(zyn::GetScene().GetTerrainCallback(), &zyn::GetTerrainCallback());
  ASSERT_TRUE(world.Create());
  EXPECT_EQ(zyn::SceneRegistry::Find({nullptr, 1}), made) << "one world scene however often start-up asks";
}

}  // namespace
