// The game's rope scene: a rope renderable becomes a "RopeRenderable" scene entity drawing a
// rope drawable in the global cell group, its segment and polyline set the drawable's points,
// visibility enables the entity, and releasing it takes the entity out of the scene.
#include <gtest/gtest.h>

#include "engine/core/statics/Service.h"
#include "engine/scene/IScene.h"
#include "engine/scene/Scene.h"
#include "engine/scene/cells/SceneCellGroup.h"
#include "engine/scene/entities/SceneEntity.h"
#include "game/physics/components/RopeObject.h"
#include "game/render/ropes/GameRopeScene.h"

namespace zyn {
namespace {

struct GameRopeSceneTest : testing::Test {
  GameRopeSceneTest() : scene(CreateSceneFactory()->Create(nullptr, SceneKey::None())), useScene(SceneSlot(), *scene) {}
  ~GameRopeSceneTest() override { scene->Release(); }
  Scene* scene;
  ScopedService<IScene> useScene;
  GameRopeScene ropes;
  ScopedService<RopeScene> useRopes{RopeSceneSlot(), ropes};
};

TEST_F(GameRopeSceneTest, ARopeRenderableIsASceneEntityDrawingItsRope) {
  const uint32_t before = scene->GetEntityCount();
  auto* entity = static_cast<GameRopeEntity*>(RopeObject::CreateRopeRenderable(nullptr));
  ASSERT_NE(entity, nullptr);
  ASSERT_NE(entity->sceneEntity, nullptr);
  ASSERT_NE(entity->rope, nullptr);
  EXPECT_EQ(scene->GetEntityCount(), before + 1);
  EXPECT_STREQ(entity->sceneEntity->GetName(), "RopeRenderable");
  EXPECT_EQ(entity->sceneEntity->GetDrawable(), entity->rope);
  EXPECT_EQ(entity->sceneEntity->GetPublicData().homeGroup, scene->GetCellGroup(SceneCellGroup::kGlobalGroup));
  EXPECT_FALSE(entity->sceneEntity->IsEnabled()) << "hidden until its owner shows it";

  ropes.SetSegment(entity, {0, 0, 0, 0}, {0, 0, 50, 0}, nullptr);
  EXPECT_EQ(entity->rope->EndB().z, 50.0f);
  EXPECT_FLOAT_EQ(entity->rope->Length(), 50.0f);
  EXPECT_TRUE(entity->rope->Points().empty());
  const Vector3 bend[3] = {{0, 0, 0, 0}, {10, 0, 0, 0}, {10, 10, 0, 0}};
  ropes.SetPolyline(entity, 3, bend, nullptr);
  EXPECT_EQ(entity->rope->Points().size(), 3u);
  EXPECT_EQ(entity->rope->EndB().y, 10.0f);
  ropes.SetPolyline(entity, 0, bend, nullptr);
  EXPECT_EQ(entity->rope->Points().size(), 3u) << "no points leave the rope as it was";
  EXPECT_EQ(entity->polyline.size(), 3u);

  ropes.SetVisible(entity, true);
  EXPECT_TRUE(entity->sceneEntity->IsEnabled());
  ropes.Refresh(entity);
  EXPECT_EQ(entity->refreshes, 1u);

  ropes.ReleaseEntity(entity);
  EXPECT_EQ(scene->GetEntityCount(), before);
}

TEST_F(GameRopeSceneTest, ADrawableThatNeverReachedAnEntityIsFreedAlone) {
  RopeDrawableRecord* drawable = ropes.NewRopeDrawable();
  ASSERT_NE(static_cast<GameRopeDrawableRecord*>(drawable)->rope, nullptr);
  ropes.ReleaseDrawable(drawable);  // AddressSanitizer sees a leak or a double free here
  ropes.ReleaseDrawable(nullptr);
  ropes.ReleaseEntity(nullptr);
}

}  // namespace
}  // namespace zyn
