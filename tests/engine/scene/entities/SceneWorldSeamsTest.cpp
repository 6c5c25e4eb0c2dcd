// The world's seams the scene fills: instance drawables' updates as entity updates and homes,
// and the world's lights as static scene lights over resources made from their descriptions.

#include <gtest/gtest.h>

#include "engine/instance/streaming/StreamUnit.h"
#include "engine/render/resources/RenderResources.h"
#include "engine/scene/entities/SceneWorldSeams.h"
#include "tests/engine/scene/entities/LightTestSupport.h"

namespace {

using entities_test::At;
using entities_test::kEastId;
using entities_test::kWestId;

class SceneWorldSeamsTest : public entities_test::LightSceneTest {
 protected:
  zyn::SceneDrawables drawablesSeam{scene};
  zyn::SceneLights lightsSeam{scene};
  zyn::SceneImfEntities imfSeam{scene};
};

TEST_F(SceneWorldSeamsTest, DrawableUpdatesMoveShowAndHomeTheEntity) {
  LoadYard();
  zyn::SceneEntity* entity = MakeEntity({-5, 0, 5}, 1.0f, 0);
  zyn::DrawableSceneUpdate update;
  update.flags = zyn::DrawableSceneUpdate::kHasMatrix | zyn::DrawableSceneUpdate::kHasVisibility;
  update.visible = true;
  update.matrix = At(20, 0, 5);
  drawablesSeam.UpdateEntity(entity, update);
  ASSERT_EQ(entity->GetPublicData().bins.size(), 1u);
  EXPECT_EQ(entity->GetPublicData().bins[0]->owner->GetId(), kEastId);
  update.flags = zyn::DrawableSceneUpdate::kHasVisibility;
  update.visible = false;
  drawablesSeam.UpdateEntity(entity, update);
  EXPECT_FALSE(entity->IsEnabled());
  EXPECT_TRUE(entity->GetPublicData().bins.empty()) << "a hidden drawable leaves its bins";
  update.visible = true;
  drawablesSeam.UpdateEntity(entity, update);
  drawablesSeam.SetEntityFlags(entity, 0x10, 0);
  EXPECT_EQ(scene.FlaggedHead(), entity);
  drawablesSeam.MoveEntityToGlobalCellGroup(entity);
  EXPECT_TRUE(entity->GetHomeGroup()->IsGlobal());
  drawablesSeam.MoveEntityToCellGroup(entity, yard);
  EXPECT_EQ(entity->GetHomeGroup(), yard);
  EXPECT_EQ(entity->GetPublicData().bins[0]->owner->GetId(), kEastId);
  drawablesSeam.ReleaseEntity(entity);
  EXPECT_EQ(scene.GetEntityCount(), 0u);
  EXPECT_EQ(drawables.back().released, 0) << "the drawable stays the instance's";
}

TEST_F(SceneWorldSeamsTest, PlacedGeometryIsAnUnlitEntityNamedByItsWordAndHomedInItsGroup) {
  LoadYard();
  entities_test::SphereDrawable& drawable = drawables.emplace_back(zyn::Vector3{0, 0, 0, 0}, 1.0f);
  zyn::SceneEntity* entity = imfSeam.CreateEntity();
  ASSERT_NE(entity, nullptr);
  imfSeam.SetName(entity, 0x1234);
  imfSeam.SetEnabled(entity, false);
  imfSeam.SetDrawable(entity, &drawable);
  imfSeam.SetModeWord(entity, 0);
  imfSeam.SetMatrix(entity, At(20, 0, 5));
  imfSeam.SetCellGroup(entity, yard);
  imfSeam.SetUpdateMode(entity, 2, 0);
  EXPECT_TRUE(entity->GetPublicData().bins.empty()) << "disabled until set up";
  imfSeam.SetEnabled(entity, true);
  EXPECT_EQ(entity->GetUserValue(), 0x1234u);
  EXPECT_EQ(entity->GetLightMode(), zyn::SceneEntityPublicData::kUnlit);
  EXPECT_EQ(entity->GetFlags(), 0u);
  EXPECT_EQ(entity->GetHomeGroup(), yard);
  ASSERT_EQ(entity->GetPublicData().bins.size(), 1u);
  EXPECT_EQ(entity->GetPublicData().bins[0]->owner->GetId(), kEastId);
  EXPECT_EQ(imfSeam.GlobalCellGroup(), scene.GetCellGroup(zyn::SceneCellGroup::kGlobalGroup));
  imfSeam.ReleaseEntity(entity);
  EXPECT_EQ(scene.GetEntityCount(), 0u);
  EXPECT_EQ(drawable.released, 0) << "the drawable is its record's, given up by the world";
  imfSeam.SetEnabled(nullptr, true);  // no scene entity: nothing to do
  imfSeam.ReleaseEntity(nullptr);
}

TEST_F(SceneWorldSeamsTest, TheWorldsLightsAreStaticSceneLightsOfTheirDescriptions) {
  LoadYard();
  zyn::LightDescription description;
  description.type = 0;
  description.radius = 4.0f;
  zyn::LightRecord record;
  zyn::ISceneLight* light = lightsSeam.CreateSceneLight(description, record);
  ASSERT_NE(light, nullptr);
  auto* sceneLight = static_cast<zyn::SceneLight*>(light);
  EXPECT_FLOAT_EQ(sceneLight->GetRange(), 4.0f) << "the range of the description";
  light->PlaceInCellGroup(yard);
  light->SetTransform(At(5, 0, 5));
  light->SetActive(true);
  EXPECT_TRUE(sceneLight->IsStatic());
  EXPECT_EQ(Ids(sceneLight->Cells()), (std::vector<int16_t>{kWestId}));
  EXPECT_EQ(lightsSeam.GlobalCellGroup(), scene.GetCellGroup(zyn::SceneCellGroup::kGlobalGroup));
  zyn::StreamUnit unit;
  unit.cellGroup = yard;
  EXPECT_EQ(lightsSeam.UnitCellGroup(unit), yard);
  lightsSeam.ReleaseSceneLight(*light);
  EXPECT_EQ(scene.GetLightCount(), 1u);
  EXPECT_EQ(scene.GetLight(0), nullptr);
  EXPECT_TRUE(West()->GetLights().empty());
}

}  // namespace
