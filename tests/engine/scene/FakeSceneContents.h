/*
 * Casts the address of a FakeEntity to the scene's opaque entity and light pointers, which the
 * scene stores and hands back, and the overrides cast them back to reach the id or fade. Overrides
 * that tests need to observe append a verb and a number to one shared log, so comparing it checks
 * the order of calls as well. Since those pointers lead straight into the records vector, its
 * capacity has to be reserved before the first Add, and scene has to be set before an entity is
 * deleted.
 */
#pragma once
// The scene's entities and lights as plain records behind its contents seam, with a log of
// what the scene asked of them: the tests' stand-in for the entity and light classes.
//
//   scene_test::FakeContents contents;
//   zyn::ScopedService<zyn::SceneContents> use(zyn::SceneContentsSlot(), contents);

#include <string>
#include <utility>
#include <vector>

#include "engine/scene/EntityFade.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneContents.h"
#include "engine/scene/cells/SceneCellGroup.h"
#include "engine/scene/cells/ScenePortal.h"

namespace scene_test {

using zyn::EntityFade;
using zyn::Scene;
using zyn::SceneEntity;
using zyn::SceneLight;

/// An entity of the fake contents: its fade and its index in the scene.
struct FakeEntity {
  EntityFade fade;
  int id = 0;
  bool leavesOnDelete = true;
};

/// Entities and lights as plain records, with a log of what the scene asked.
class FakeContents final : public zyn::SceneContents {
 public:
  // The scene keeps the record's address, so growing records past its capacity would leave it with
  // stale pointers.
  SceneEntity* Add(Scene& scene, int id) {
    FakeEntity& record = records.emplace_back();
    record.id = id;
    SceneEntity* entity = AsEntity(&record);
    scene.AddEntity(entity);
    return entity;
  }
  // The result is only a handle: nothing may use it as a real SceneEntity, and Of turns it back
  // into the record.
  static SceneEntity* AsEntity(FakeEntity* record) { return reinterpret_cast<SceneEntity*>(record); }
  static FakeEntity& Of(SceneEntity& entity) { return *reinterpret_cast<FakeEntity*>(&entity); }
  static SceneLight* AsLight(FakeEntity* record) { return reinterpret_cast<SceneLight*>(record); }
  static FakeEntity& Of(SceneLight& light) { return *reinterpret_cast<FakeEntity*>(&light); }

  SceneEntity* CreateEntity(Scene& scene) override { return Add(scene, 100 + entitiesMade++); }
  SceneLight* CreateLight(Scene& scene, const void*) override {
    // Goes through Add first, so a light holds an entity entry as well as a light slot, both with
    // the same address.
    SceneLight* light = AsLight(&Of(*Add(scene, 200 + lightsMade++)));
    scene.AddLightSlot(light);
    return light;
  }
  void* EntityInterface(SceneEntity& entity) override { return &Of(entity).id; }
  zyn::ISceneLight* LightInterface(SceneLight& light) override { return reinterpret_cast<zyn::ISceneLight*>(&Of(light).id); }
  void DeleteEntity(SceneEntity* entity) override {
    Log("delete", Of(*entity).id);
    // Takes out entry 0 rather than searching, which fits a scene that deletes from the front;
    // with leavesOnDelete false the entry stays.
    if (Of(*entity).leavesOnDelete) scene->RemoveEntity(0);
  }
  void RefreshEntity(SceneEntity& entity) override { Log("refresh", Of(entity).id); }
  void ShiftEntity(SceneEntity& entity, const zyn::Vector4& offset) override {
    Log("shift " + std::to_string(static_cast<int>(offset.x)), Of(entity).id);
  }
  EntityFade* FadeOf(SceneEntity& entity) override { return &Of(entity).fade; }
  void DrawEntitiesInView(Scene&, const zyn::RenderParams& view) override {
    Log("draw", static_cast<int>(view.fieldOfView));
  }
  void ClearEntityLinks(SceneEntity& entity) override { Log("clear", Of(entity).id); }
  void RelinkEntity(SceneEntity& entity) override { Log("relink", Of(entity).id); }
  void ClearLightCells(SceneLight& light) override { Log("clear cells", Of(light).id); }
  void UpdateLight(SceneLight& light, bool forced) override { Log(forced ? "light forced" : "light", Of(light).id); }
  bool LightMayEnter(SceneLight& light, const zyn::SceneCell&, const zyn::SceneCell&) override {
    // The default of -1 matches no id made by the create calls, so their lights may enter until a
    // test bars one.
    return Of(light).id != barredLight;
  }
  uint32_t CollectPortalLights(const zyn::SceneCell& cell, const zyn::ScenePortal& portal, SceneLight** out,
                               uint32_t max) override {
    Log("portal lights", static_cast<int>(portal.vertexCount));
    return CollectCellLights(cell, out, max);
  }
  void RelinkObjects(Scene&, zyn::SceneCellGroup& group) override { Log("group", static_cast<int>(group.GetCellCount())); }
  uint32_t CollectCellLights(const zyn::SceneCell& cell, SceneLight** out, uint32_t max) override {
    uint32_t count = 0;
    for (const auto& [owner, light] : cellLights) {
      // Lights come out in the order the test listed them, and those past max are dropped without
      // being counted.
      if (owner == &cell && count < max) out[count++] = light;
    }
    return count;
  }

  void Log(const std::string& what, int id) { log.push_back(what + " " + std::to_string(id)); }

  Scene* scene = nullptr;
  int barredLight = -1;
  int entitiesMade = 0;
  int lightsMade = 0;
  std::vector<FakeEntity> records = std::vector<FakeEntity>();
  std::vector<std::pair<const zyn::SceneCell*, SceneLight*>> cellLights;
  std::vector<std::string> log;
};

}  // namespace scene_test
