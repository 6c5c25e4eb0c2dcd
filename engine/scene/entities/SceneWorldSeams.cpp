/*
 * Turns requests about instance drawables, placed geometry and world lights into calls on one
 * Scene. Entities and lights are made by the scene, changed through small update records or direct
 * setters, and handed back through the matching release call. An entity is parted from its
 * drawable before it is released, while a light's resource is released along with the light. The
 * classes keep no state beyond a reference to the scene, so the scene must outlive them.
 */
#include "engine/scene/entities/SceneWorldSeams.h"

#include "engine/instance/Instance.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/resources/RenderResources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/cells/SceneCellGroup.h"
#include "engine/scene/entities/DescribedLightData.h"
#include "engine/scene/entities/SceneEntity.h"
#include "engine/scene/entities/SceneLight.h"

namespace zyn {

namespace {

/// The light mode of instance drawables: they take the dynamic lights that reach them.
constexpr int32_t kLitByDynamicLights = 0;

/// A light resource made from a world light's description: the parameters the scene reads.
class DescribedLightResource final : public LightResource {
 public:
  // Copies what it needs, so the description may go away afterwards. Of the cone values just the
  // first is taken over.
  explicit DescribedLightResource(const LightDescription& description) {
    parameters_.kind = static_cast<uint32_t>(description.type);
    parameters_.range = description.radius;
    parameters_.coneAngle = description.coneFloats[0];
  }
  // Deletes the object itself, so an instance must come from new and must not be touched after
  // this call.
  void Release() override { delete this; }
  const LightResourceParameters& GetParameters() const override { return parameters_; }

 private:
  LightResourceParameters parameters_;
};

/// The entity goes without its drawable, which its owner keeps and gives up itself.
void ReleaseKeepingDrawable(SceneEntity* entity) {
  // One update both disables the entity and replaces its drawable with the field's default. It has
  // to come before Release, after which the entity may no longer be used.
  SceneEntityUpdate update;
  update.flags = SceneEntityUpdate::kEnabled | SceneEntityUpdate::kDrawable;
  update.enabled = false;
  entity->Update(update);
  entity->Release();
}

}  // namespace


SceneEntity* SceneDrawables::CreateEntity(Instance& instance, InstanceDrawable& drawable) {
  SceneEntity* entity = scene_.CreateEntity();
  // Without an entity there is nothing to fill in, and the caller gets the null and must check for
  // it.
  if (entity == nullptr) return nullptr;
  SceneEntityUpdate update;
  update.flags = SceneEntityUpdate::kMatrix | SceneEntityUpdate::kDrawable | SceneEntityUpdate::kLightMode;
  instance.GetWorldMatrix(update.matrix);
  update.drawable = &drawable;
  update.lightMode = kLitByDynamicLights;
  entity->Update(update);
  return entity;
}

void SceneDrawables::ReleaseEntity(SceneEntity* entity) { ReleaseKeepingDrawable(entity); }

// Translates the world's change bits into the scene's, copying a value only when its bit says it
// is present. A new matrix also asks for fresh bounds, and so does an animation change; with both
// set the bit is simply set twice and one update goes out. No relevant bit means no call at all.
void SceneDrawables::UpdateEntity(SceneEntity* entity, const DrawableSceneUpdate& update) {
  SceneEntityUpdate change;
  if ((update.flags & DrawableSceneUpdate::kHasVisibility) != 0) {
    change.flags |= SceneEntityUpdate::kEnabled;
    change.enabled = update.visible;
  }
  if ((update.flags & DrawableSceneUpdate::kHasMatrix) != 0) {
    change.flags |= SceneEntityUpdate::kMatrix | SceneEntityUpdate::kRefreshBounds;
    change.matrix = update.matrix;
  }
  if ((update.flags & DrawableSceneUpdate::kAnimationChanged) != 0) change.flags |= SceneEntityUpdate::kRefreshBounds;
  if ((update.flags & DrawableSceneUpdate::kVisibilityChanged) != 0) change.flags |= SceneEntityUpdate::kRefreshFlags;
  if (change.flags != 0) entity->Update(change);
}

void SceneDrawables::SetEntityFlags(SceneEntity* entity, uint32_t set, uint32_t clear) { entity->SetFlags(set, clear); }

// The group travels as an untyped pointer and the cast checks nothing, so it must really point to
// a SceneCellGroup.
void SceneDrawables::MoveEntityToCellGroup(SceneEntity* entity, void* cellGroup) {
  entity->SetHomeGroup(static_cast<SceneCellGroup*>(cellGroup));
}

void SceneDrawables::MoveEntityToGlobalCellGroup(SceneEntity* entity) {
  entity->SetHomeGroup(scene_.GetCellGroup(SceneCellGroup::kGlobalGroup));
}

// May hand on a null from the scene. The other methods of this class ignore a null entity, so a
// caller can run its whole setup without testing the result.
SceneEntity* SceneImfEntities::CreateEntity() { return scene_.CreateEntity(); }

void SceneImfEntities::ReleaseEntity(SceneEntity* entity) {
  if (entity != nullptr) ReleaseKeepingDrawable(entity);
}

void SceneImfEntities::SetName(SceneEntity* entity, uint32_t nameWord) {
  if (entity != nullptr) entity->SetUserValue(nameWord);
}

void SceneImfEntities::SetEnabled(SceneEntity* entity, bool enabled) {
  if (entity != nullptr) entity->SetEnabled(enabled);
}

void SceneImfEntities::SetDrawable(SceneEntity* entity, IDrawable* drawable) {
  if (entity != nullptr) entity->SetDrawable(drawable);
}

void SceneImfEntities::SetModeWord(SceneEntity* entity, uint32_t word) {
  // The clear mask has all 32 bits set, so the word is given as the complete flag state, where
  // SetEntityFlags above passes on masks chosen by its caller.
  if (entity != nullptr) entity->SetFlags(word, ~0u);
}

void SceneImfEntities::SetMatrix(SceneEntity* entity, const Matrix& matrix) {
  if (entity != nullptr) entity->SetMatrix(matrix);
}

void SceneImfEntities::SetCellGroup(SceneEntity* entity, void* cellGroup) {
  if (entity != nullptr) entity->SetHomeGroup(static_cast<SceneCellGroup*>(cellGroup));
}

void SceneImfEntities::SetUpdateMode(SceneEntity* entity, uint32_t first, uint32_t) {
  // Just the first word is used, reinterpreted as the signed light mode; the second is left
  // unnamed because nothing reads it.
  if (entity != nullptr) entity->SetLightMode(static_cast<int32_t>(first));
}

void* SceneImfEntities::GlobalCellGroup() { return scene_.GetCellGroup(SceneCellGroup::kGlobalGroup); }

ISceneLight* SceneLights::CreateSceneLight(const LightDescription& description, LightRecord& record) {
  // A scene that draws takes the device's own resource, which its render light draws with.
  LightResource* resource = nullptr;
  if (CommonRenderDevice* device = scene_.Device()) {
    // This byte buffer hides the parameter of the same name inside the block. SetLightSettings
    // further down is outside it and receives the caller's LightRecord.
    uint8_t record[kLightResourceDataSize];
    WriteDescribedLightData(description, record);
    resource = device->CreateLightResource(record, sizeof(record));
  }
  // Covers both a scene without a device and a device that returned no resource, so the scene
  // light is always created over a real one.
  if (resource == nullptr) resource = new DescribedLightResource(description);
  SceneLight* light = scene_.CreateSceneLight(resource);
  // The deferred renderer reads the light's mode, weights and shape from the record.
  if (light != nullptr) light->SetLightSettings(&record);
  return light;
}

void SceneLights::ReleaseSceneLight(ISceneLight& light) {
  auto& sceneLight = static_cast<SceneLight&>(light);
  // The resource is fetched first because the light cannot be asked once released, and it is
  // released last so that the light never refers to a resource already gone.
  LightResource* resource = sceneLight.GetResource();
  sceneLight.Release();
  if (resource != nullptr) resource->Release();
}

void* SceneLights::UnitCellGroup(StreamUnit& unit) { return unit.cellGroup; }

void* SceneLights::GlobalCellGroup() { return scene_.GetCellGroup(SceneCellGroup::kGlobalGroup); }

}  // namespace zyn
