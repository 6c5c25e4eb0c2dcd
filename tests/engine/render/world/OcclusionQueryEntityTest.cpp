// The occlusion-query entity of the world's scene: the kind's model and material, the
// instance's matrix and unit, and what happens without a model or a free record.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/render/models/CommonRenderModelInstance.h"
#include "engine/render/world/OcclusionQueryDrawable.h"
#include "engine/render/world/OcclusionQueryEntity.h"
#include "engine/render/world/OcclusionQueryModels.h"
#include "engine/render/world/OcclusionQueryPool.h"
#include "engine/scene/Scene.h"
#include "engine/scene/cells/SceneCellGroup.h"
#include "engine/scene/entities/SceneEntity.h"
#include "engine/scene/terrain/LoadedSceneTerrains.h"
#include "engine/scene/terrain/SceneTerrainObjects.h"
#include "tests/engine/scene/cells/CellGroupFixtures.h"
#include "tests/support/ImfFixtures.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/RenderModelInstanceFixtures.h"
#include "tests/support/TestRenderDevice.h"

namespace occlusion_entity {
namespace {

constexpr int32_t kUnitId = 40;

class QueryModel final : public zyn::RenderResource, public zyn::test::FixtureModel {
 public:
  using FixtureModel::FixtureModel;
  // The models are plain members of FixtureQueryModels, so a release must not delete them.
  void Release() override {}
};

// The shared model with two materials and a second model with its own.
class FixtureQueryModels final : public zyn::OcclusionQueryModels {
 public:
  zyn::RenderResource* SharedModel() override { return shared; }
  // Index 0 gives the first material and any other index the second.
  zyn::CommonMaterial* SharedMaterial(uint32_t index) override { return index == 0 ? &first : &second; }
  zyn::RenderResource* SecondModel() override { return own; }
  zyn::CommonMaterial* SecondMaterial() override { return &ownMaterial; }

  // The materials come before the models, which are constructed with their addresses.
  zyn::test::FixtureMaterial first{0x301, 0x100};
  zyn::test::FixtureMaterial second{0x302, 0x100};
  zyn::test::FixtureMaterial ownMaterial{0x303, 0x100};
  QueryModel sharedModel{&first};
  QueryModel ownModel{&ownMaterial};
  // The getters return these pointers and not the models themselves, so a test can take a model
  // away by setting its pointer to null.
  zyn::RenderResource* shared = &sharedModel;
  zyn::RenderResource* own = &ownModel;
};

// CreateOcclusionQueryEntity is given just an instance and a kind, so the fixture publishes the
// scene, the terrain objects and the query models as services for it to find.
class OcclusionQueryEntityTest : public ::testing::Test {
 protected:
  // Members are destroyed after this body, so the entities are released while the device, the
  // scene and the services still exist.
  ~OcclusionQueryEntityTest() override { ReleaseEntities(); }
  /// Each entity gives its drawable back to the device's deferred releases.
  void ReleaseEntities() {
    for (zyn::SceneEntity* entity : made_) entity->Release();
    // Emptying the list lets a test call this early: the destructor's own call then releases
    // nothing twice.
    made_.clear();
  }
  zyn::SceneEntity* Make(const zyn::Instance* instance, uint32_t kind) {
    zyn::SceneEntity* entity = zyn::CreateOcclusionQueryEntity(instance, kind);
    // A null result is not kept, so ReleaseEntities can call every pointer in the list without a
    // check.
    if (entity != nullptr) made_.push_back(entity);
    return entity;
  }
  // Meant for entities from Make, since the cast takes the drawable to be an
  // OcclusionQueryDrawable. Gives null when the entity has no drawable.
  static const zyn::CommonRenderModel* ModelOf(const zyn::SceneEntity& entity) {
    const auto* drawable = static_cast<const zyn::OcclusionQueryDrawable*>(entity.GetDrawable());
    return drawable != nullptr ? drawable->GetModelInstance()->GetModel() : nullptr;
  }

  zyn::test::TestRenderDevice device_;
  zyn::ScopedService<zyn::SceneTerrainObjects> useTerrains_{zyn::SceneTerrainObjectsSlot(), zyn::LoadedSceneTerrains()};
  // A cell group's data outlives the scene that reads it.
  cells_test::PlacedGroup market_{packer::LayOutCellGroup(cells_test::Market())};
  zyn::Scene scene_{&device_};
  zyn::ScopedService<zyn::IScene> useScene_{zyn::SceneSlot(), scene_};
  FixtureQueryModels models_;
  zyn::ScopedService<zyn::OcclusionQueryModels> useModels_{zyn::OcclusionQueryModelsSlot(), models_};
  std::vector<zyn::SceneEntity*> made_;
};

TEST_F(OcclusionQueryEntityTest, EachKindMeasuresWithItsModelInAnEnabledLitEntity) {
  struct Case {
    uint32_t kind;
    const zyn::RenderResource* model;
  };
  // Both shared kinds expect the same model, as they differ in material, which is not compared
  // here. The last case passes a bare 7 and expects the second model.
  for (const Case& c : {Case{zyn::kOcclusionQuerySharedFirst, models_.shared},
                        Case{zyn::kOcclusionQuerySharedSecond, models_.shared},
                        Case{zyn::kOcclusionQuerySecondModel, models_.own}, Case{7, models_.own}}) {
    zyn::SceneEntity* entity = Make(nullptr, c.kind);
    ASSERT_NE(entity, nullptr) << c.kind;
    EXPECT_STREQ(entity->GetName(), "OcclusionQueryDrawable");
    ASSERT_NE(entity->GetDrawable(), nullptr) << c.kind;
    // The expected model is held as a RenderResource and ModelOf gives a CommonRenderModel. These
    // are two bases of one object, so dynamic_cast crosses over before the pointers are compared.
    EXPECT_EQ(ModelOf(*entity), dynamic_cast<const zyn::CommonRenderModel*>(c.model)) << c.kind;
    EXPECT_TRUE(entity->IsEnabled());
    EXPECT_EQ(entity->GetLightMode(), 0) << "lit by the scene's lights";
    EXPECT_EQ(entity->GetHomeGroup(), nullptr);
    const auto* drawable = static_cast<const zyn::OcclusionQueryDrawable*>(entity->GetDrawable());
    // The record comes from the pool that the last test empties to show the opposite case.
    EXPECT_NE(drawable->GetRecord(), nullptr);
  }
}

TEST_F(OcclusionQueryEntityTest, AnInstanceInALoadedUnitPlacesItInTheUnitsGroupUnlit) {
  zyn::SceneCellGroup* group = scene_.CreateCellGroup(market_.record(), market_.bytes.get(), market_.size, nullptr);
  ASSERT_NE(group, nullptr);
  ::test::ImfListUnit unit(0, kUnitId, {{.part = -1}}, false);
  // The entity finds its group through the unit, so this must be set before Make is called.
  unit.Unit().cellGroup = group;
  ::test::InstanceWorld world;
  zyn::Instance& lamp = world.Add(12);
  lamp.position = {3.0f, 4.0f, 5.0f, 0.0f};
  // The stream component ties the instance to the unit: its id 40 leads to the loaded unit, and
  // that unit to its cell group.
  zyn::CreateStreamComponent(lamp)->currentUnitId = kUnitId;

  zyn::SceneEntity* entity = Make(&lamp, zyn::kOcclusionQuerySharedFirst);
  ASSERT_NE(entity, nullptr);
  EXPECT_EQ(entity->GetHomeGroup(), group);
  EXPECT_EQ(entity->GetLightMode(), zyn::SceneEntityPublicData::kUnlit);
  const zyn::Vector3 at = entity->GetPublicData().matrix.GetTranslation();
  EXPECT_EQ(at.x, 3.0f);
  EXPECT_EQ(at.z, 5.0f);

  // An instance whose unit is not loaded: the scene's lights, no home group.
  zyn::Instance& stray = world.Add(13);
  // No unit with id 41 is loaded, so the entity ends up with the same light mode and home group as
  // one made without an instance.
  zyn::CreateStreamComponent(stray)->currentUnitId = kUnitId + 1;
  zyn::SceneEntity* elsewhere = Make(&stray, zyn::kOcclusionQuerySharedFirst);
  ASSERT_NE(elsewhere, nullptr);
  EXPECT_EQ(elsewhere->GetHomeGroup(), nullptr);
  EXPECT_EQ(elsewhere->GetLightMode(), 0);
  // The drawables' model instances go through the device's releases while the unit and the
  // instances are still there.
  ReleaseEntities();
  // The unit and the instances are locals and are gone before the fixture's destructor runs, so
  // the deferred releases have to be worked off here.
  device_.RunFrames(3);
  // The group belongs to the scene, so the unit lets go of it before it is destroyed itself.
  unit.Unit().cellGroup = nullptr;
}

TEST_F(OcclusionQueryEntityTest, WithoutAModelOrAFreeRecordTheEntityHasNoDrawable) {
  // Only the shared pointer is cleared. The second model stays available, so the failure further
  // down can come only from the empty pool.
  models_.shared = nullptr;
  zyn::SceneEntity* bare = Make(nullptr, zyn::kOcclusionQuerySharedFirst);
  // A missing model does not make the creation fail: the caller still gets a named entity, which
  // has to be released like any other.
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->GetDrawable(), nullptr);
  EXPECT_STREQ(bare->GetName(), "OcclusionQueryDrawable");

  // Every record taken: the drawable would measure nothing.
  std::vector<zyn::OcclusionQueryRecord*> taken;
  while (zyn::OcclusionQueryRecord* record = zyn::OcclusionQueryPool::Alloc()) taken.push_back(record);
  // The loop above ended when Alloc gave null, so no record is left for this drawable.
  zyn::SceneEntity* full = Make(nullptr, zyn::kOcclusionQuerySecondModel);
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(full->GetDrawable(), nullptr);
  // The pool is shared by the whole process, so records kept here would be missing in later tests.
  for (zyn::OcclusionQueryRecord* record : taken) zyn::OcclusionQueryPool::Free(record);
}

}  // namespace
}  // namespace occlusion_entity
