/*
 * Builds a scene entity around an occlusion query drawable. The kind picks model and material, the
 * drawable is made and checked, and a single update then hands the entity its drawable, matrix,
 * light mode and, where there is one, home cell group. When a step before the update fails, the
 * caller still gets the named entity, just without a drawable.
 */
#include "engine/render/world/OcclusionQueryEntity.h"

#include "engine/core/math/Matrix.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/render/world/OcclusionQueryDrawable.h"
#include "engine/render/world/OcclusionQueryModels.h"
#include "engine/scene/IScene.h"
#include "engine/scene/entities/SceneEntity.h"

namespace zyn {
namespace {

constexpr const char* kEntityName = "OcclusionQueryDrawable";
constexpr int32_t kSceneLit = 0;

/// The kind's model and material.
void PickModel(uint32_t kind, RenderResource** model, CommonMaterial** material) {
  OcclusionQueryModels& models = OcclusionQueryModelsSlot().Get();
  // Both shared kinds use one model and differ only in the material index: kind 1 takes material
  // 0, kind 2 takes material 1.
  if (kind == kOcclusionQuerySharedFirst || kind == kOcclusionQuerySharedSecond) {
    *model = models.SharedModel();
    *material = models.SharedMaterial(kind == kOcclusionQuerySharedFirst ? 0 : 1);
    return;
  }
  *model = models.SecondModel();
  *material = models.SecondMaterial();
}

/// The cell group of the loaded unit the instance is in, or null.
SceneCellGroup* HomeGroupOf(const Instance* instance) {
  // Each lookup may come back empty, and a null at any step ends in a null group, which leaves the
  // entity without a home group.
  const StreamComponent* stream = instance != nullptr ? GetStreamComponent(instance) : nullptr;
  const StreamUnit* unit = stream != nullptr ? FindStreamUnit(stream->currentUnitId) : nullptr;
  return unit != nullptr ? static_cast<SceneCellGroup*>(unit->cellGroup) : nullptr;
}

}  // namespace

SceneEntity* CreateOcclusionQueryEntity(const Instance* instance, uint32_t kind) {
  SceneEntity* entity = GetScene().CreateEntity();
  if (entity == nullptr) return nullptr;
  entity->SetName(kEntityName);
  RenderResource* model = nullptr;
  CommonMaterial* material = nullptr;
  PickModel(kind, &model, &material);
  if (model == nullptr) return entity;
  auto* drawable = new OcclusionQueryDrawable(model, material);
  // A drawable that has no model instance or no record of the pool measures nothing.
  if (drawable->GetModelInstance() == nullptr || drawable->GetRecord() == nullptr) {
    // Deleted directly instead of through the deferred Release: no entity holds it and it was
    // never drawn. Its destructor gives back the instance or pool record it did get.
    delete drawable;
    return entity;
  }
  SceneEntityUpdate update;
  update.flags = SceneEntityUpdate::kEnabled | SceneEntityUpdate::kDrawable | SceneEntityUpdate::kMatrix |
                 SceneEntityUpdate::kLightMode | SceneEntityUpdate::kRefreshFlags;
  update.enabled = true;
  update.drawable = drawable;
  // Without an instance the update keeps its initial matrix, which is still applied because
  // kMatrix is already set.
  if (instance != nullptr) instance->GetWorldMatrix(update.matrix);
  update.lightMode = kSceneLit;
  // A home group replaces the scene-lit mode set just above; kLightMode is already among the
  // flags, so only the group's own flag is added.
  if (SceneCellGroup* group = HomeGroupOf(instance)) {
    update.flags |= SceneEntityUpdate::kHomeGroup;
    update.homeGroup = group;
    update.lightMode = SceneEntityPublicData::kUnlit;
  }
  entity->Update(update);
  return entity;
}

}  // namespace zyn
