// The world's seams the scene fills: instance drawables' updates as entity updates and homes,
// and the world's lights as static scene lights over resources made from their descriptions
// (by the render device when the scene draws through one).

#include <gtest/gtest.h>

#include <cstring>

#include "engine/instance/streaming/StreamUnit.h"
#include "engine/render/lights/CommonLightResource.h"
#include "engine/render/null/NullRenderDevice.h"
#include "engine/render/resources/RenderResources.h"
#include "engine/scene/entities/SceneWorldSeams.h"
#include "tests/engine/scene/entities/LightTestSupport.h"

namespace {

using entities_test::At;
using entities_test::kEastId;
using entities_test::kWestId;

// Drives the scene through three adapters that turn the world's calls into entity and light
// operations, then checks the result on the scene's own objects. Each adapter is built over the
// fixture's scene, so calls through different ones act on the same entities, lights and cell
// groups. Releasing through an adapter removes the entity or light from the scene but leaves a
// drawable with its owner.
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
  // Just the parts named in the flags are applied. Here both are present, so the entity moves from
  // the west to the east in one update.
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
  // Shown again before the home changes, because a hidden entity has no bins and the look at
  // bins[0] further down needs one.
  update.visible = true;
  drawablesSeam.UpdateEntity(entity, update);
  // Bit 0x10 puts the entity on the scene's flagged list; the last argument holds the bits to
  // clear.
  drawablesSeam.SetEntityFlags(entity, 0x10, 0);
  EXPECT_EQ(scene.FlaggedHead(), entity);
  drawablesSeam.MoveEntityToGlobalCellGroup(entity);
  EXPECT_TRUE(entity->GetHomeGroup()->IsGlobal());
  drawablesSeam.MoveEntityToCellGroup(entity, yard);
  EXPECT_EQ(entity->GetHomeGroup(), yard);
  EXPECT_EQ(entity->GetPublicData().bins[0]->owner->GetId(), kEastId);
  drawablesSeam.ReleaseEntity(entity);
  EXPECT_EQ(scene.GetEntityCount(), 0u);
  // Releasing an entity directly gives its drawable up and counts 1; going through the adapter
  // leaves the count at 0.
  EXPECT_EQ(drawables.back().released, 0) << "the drawable stays the instance's";
}

TEST_F(SceneWorldSeamsTest, PlacedGeometryIsAnUnlitEntityNamedByItsWordAndHomedInItsGroup) {
  LoadYard();
  entities_test::SphereDrawable& drawable = drawables.emplace_back(zyn::Vector3{0, 0, 0, 0}, 1.0f);
  zyn::SceneEntity* entity = imfSeam.CreateEntity();
  ASSERT_NE(entity, nullptr);
  imfSeam.SetName(entity, 0x1234);
  // Disabled first so that the drawable, matrix and group can be set one by one without a
  // placement for each; enabling at the end places the entity once with everything known.
  imfSeam.SetEnabled(entity, false);
  imfSeam.SetDrawable(entity, &drawable);
  // A mode word of 0 does not mean light mode 0: the entity stays unlit and its flags stay 0, as
  // checked below.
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
  // The adapter hands out the interface; the cast down works because the scene creates its lights
  // as SceneLight.
  auto* sceneLight = static_cast<zyn::SceneLight*>(light);
  EXPECT_FLOAT_EQ(sceneLight->GetRange(), 4.0f) << "the range of the description";
  EXPECT_EQ(light->GetLightSettings(), &record) << "the world's record is the light's settings";
  // Home group and transform come before activation, so the light registers once, at x = 5 and
  // with the yard as its home.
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
  // The slot outlives the light: the count stays 1 and index 0 gives null, so a loop over lights
  // by index has to expect null entries.
  EXPECT_EQ(scene.GetLightCount(), 1u);
  EXPECT_EQ(scene.GetLight(0), nullptr);
  EXPECT_TRUE(West()->GetLights().empty());
}

TEST(SceneWorldSeamsDeviceTest, ADrawingScenesLightsTakeTheDevicesResourceOfTheirDescription) {
  // Declared ahead of the scene that points to it, so it is destroyed after the scene.
  zyn::NullRenderDevice device;
  zyn::Scene drawn{&device};
  zyn::SceneLights seam{drawn};
  zyn::LightDescription description;
  description.type = zyn::kLightTypeSpot;
  description.radius = 6.0f;
  description.intensity = 2.0f;
  const float outer = 0.8f;
  // The word array carries the float's bits, so they are copied in; a plain assignment would
  // convert 0.8 to the integer 0.
  std::memcpy(&description.typeWords[1], &outer, sizeof(outer));
  description.colour[0] = 255;
  description.colour[1] = 51;
  description.falloff[0] = 200;
  description.falloff[254] = 9;
  description.typeBytes[0] = 1;         // flicker animated
  // This word and the float after it stand for references that nothing here can resolve, so the
  // resource must come out with an empty curve and no projector texture, while the plain projector
  // size of 3 still carries over.
  description.typeWordsB[1] = 0x1234;   // its curve: a reference into the unit's data
  description.typeFloats[0] = 1.0f;     // the projector texture: a reference too
  description.typeFloats[1] = 3.0f;     // the projector's size
  description.shadowByte = 1;
  zyn::LightRecord record;
  zyn::ISceneLight* light = seam.CreateSceneLight(description, record);
  ASSERT_NE(light, nullptr);
  // A dynamic cast, so that a resource of another class gives null and fails the next line instead
  // of being read as the wrong type.
  auto* resource = dynamic_cast<zyn::CommonLightResource*>(static_cast<zyn::SceneLight*>(light)->GetResource());
  ASSERT_NE(resource, nullptr) << "the device's own resource";
  EXPECT_EQ(device.CountCalls("CreateLightResource"), 1u);
  EXPECT_EQ(resource->GetType(), zyn::kLightTypeSpot);
  EXPECT_FLOAT_EQ(resource->GetRange(), 6.0f);
  EXPECT_FLOAT_EQ(resource->GetIntensity(), 2.0f);
  EXPECT_FLOAT_EQ(resource->GetSpotOuter(), outer);
  // Colour bytes are scaled by 255 alone: 51 becomes 0.2, with no gamma curve applied.
  EXPECT_FLOAT_EQ(resource->GetColour().y, 51.0f / 255.0f);
  // Each falloff byte lands 16 bits up in its table entry, so 200 is stored as 13107200.
  EXPECT_EQ(resource->GetFalloffTable()[0], 200u << 16);
  EXPECT_EQ(resource->GetFalloffTable()[254], 9u << 16);
  EXPECT_EQ(resource->GetFalloffTable()[255], 0u) << "the table's last entry";
  EXPECT_TRUE(resource->CastsShadows());
  EXPECT_EQ(resource->GetFlickerCurve()[0], 0) << "no curve from outside the record";
  EXPECT_EQ(resource->GetProjectorTexture(), nullptr);
  float size = 0.0f;
  // The projector size has no getter in use here, so it is copied out of the resource's raw data
  // at its byte offset, which avoids reading a float through a pointer of another type.
  std::memcpy(&size, resource->GetData() + zyn::light_data::kProjectorSize, sizeof(size));
  EXPECT_EQ(size, 3.0f);
  seam.ReleaseSceneLight(*light);
}

}  // namespace
