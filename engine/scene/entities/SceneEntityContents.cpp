// The scene's contents as its entity and light classes answer them: the default of the
// contents seam.

#include "engine/instance/drawing/Drawable.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneContents.h"
#include "engine/scene/cells/SceneCell.h"
#include "engine/scene/cells/SceneCellGroup.h"
#include "engine/scene/culling/CullingAnswer.h"
#include "engine/scene/culling/Frustum.h"
#include "engine/scene/culling/VolumePairTests.h"
#include "engine/scene/entities/SceneEntity.h"
#include "engine/scene/entities/SceneLight.h"

namespace zyn {

namespace {

// Forwards the scene's requests to SceneEntity and SceneLight, so callers can work through
// SceneContents. It holds no state of its own; whatever it changes lives in the scene, entity,
// light or cell passed in.
class SceneEntityContents final : public SceneContents {
 public:
  SceneEntity* CreateEntity(Scene& scene) override { return new SceneEntity(&scene, false); }
  SceneLight* CreateLight(Scene& scene, const void* resource) override {
    // The resource arrives untyped and is cast without a check, so callers must pass a
    // LightResource.
    return new SceneLight(&scene, static_cast<LightResource*>(const_cast<void*>(resource)));
  }
  void* EntityInterface(SceneEntity& entity) override { return entity.Interface(); }
  ISceneLight* LightInterface(SceneLight& light) override { return &light; }
  void DeleteEntity(SceneEntity* entity) override { delete entity; }
  void RefreshEntity(SceneEntity& entity) override { entity.RefreshAll(); }
  void ShiftEntity(SceneEntity& entity, const Vector4& offset) override { entity.ShiftOrigin(offset); }
  EntityFade* FadeOf(SceneEntity& entity) override { return entity.Fade(); }

  // Walks the whole entity array and tests world bounds against the frustum, without going through
  // cells, bins or the per-view flags.
  void DrawEntitiesInView(Scene& scene, const RenderParams& view) override {
    Frustum frustum;
    frustum.Init();
    frustum.allocator = &scene.ArenaAllocator();
    // The view holds half sizes and the frustum takes full ones: a parallel half width of 5 is
    // passed as 10.
    frustum.SetFromCamera({view.nearDistance, view.farDistance, view.fieldOfView, view.aspect,
                           2.0f * view.parallelHalfWidth, 2.0f * view.parallelHalfHeight, view.camera});
    const DrawFrame frame;
    for (uint32_t i = 0; i < scene.GetEntityCount(); ++i) {
      SceneEntity* entity = scene.EntityAt(i);
      IDrawable* drawable = entity->GetDrawable();
      if (!entity->IsEnabled() || drawable == nullptr || !entity->WorldBounds().IntersectsFrustum(frustum)) continue;
      drawable->Draw(entity->GetPublicData().matrix, frame);
    }
  }

  // Resets only the light stamps; the entity's light list changes through RelinkEntity.
  void ClearEntityLinks(SceneEntity& entity) override {
    entity.lightStamp = 0;
    entity.stampLinked = entity.stampTouched = 0;
  }
  void RelinkEntity(SceneEntity& entity) override { entity.RelinkLights(); }
  void ClearLightCells(SceneLight& light) override {
    light.UnregisterFromAllCells();
    light.UnlinkAllLitEntities();
  }
  void UpdateLight(SceneLight& light, bool forced) override { light.UpdateLight(forced); }
  bool LightMayEnter(SceneLight& light, const SceneCell& from, const SceneCell& to) override {
    return from.CanLightEnter(light, to, true);
  }
  uint32_t CollectCellLights(const SceneCell& cell, SceneLight** out, uint32_t max) override {
    uint32_t count = 0;
    for (const SceneCellLightRecord& record : cell.GetLightRecords()) {
      // Records without a light are skipped and take no room in the output: L1, null, L2, L3 with
      // max 2 gives L1, L2. Lights past max are dropped silently.
      if (record.light != nullptr && count < max) out[count++] = record.light;
    }
    return count;
  }
  uint32_t CollectPortalLights(const SceneCell& cell, const ScenePortal& portal, SceneLight** out,
                               uint32_t max) override {
    // Tests each light's volume against the portal's box and keeps those not wholly apart from it,
    // so a light that merely overlaps the box counts.
    const CentreExtentBox box{portal.boxCentre, portal.boxHalfExtent};
    uint32_t count = 0;
    for (const SceneCellLightRecord& record : cell.GetLightRecords()) {
      if (record.light == nullptr || count >= max) continue;
      if (ClassifyBoxAgainstVolume(record.light->Volume(), box) != kCullingApart) out[count++] = record.light;
    }
    return count;
  }
  void RelinkObjects(Scene& scene, SceneCellGroup& group) override {
    for (uint32_t i = 0; i < scene.GetEntityCount(); ++i) {
      SceneEntity* entity = scene.EntityAt(i);
      // The same condition UpdatePlacement uses: a disabled entity or one without a drawable is
      // not put into bins.
      if (entity->IsEnabled() && entity->GetDrawable() != nullptr) scene.AddEntityToGroup(entity, &group);
    }
    for (uint32_t i = 0; i < scene.GetLightCount(); ++i) {
      // Lights join after the entity loop has finished. The downcast relies on the scene's lights
      // being SceneLight objects, as CreateLight makes them.
      if (ISceneLight* light = scene.GetLight(i)) static_cast<SceneLight*>(light)->AddToGroup(group);
    }
  }
};

}  // namespace

ServiceSlot<SceneContents>& SceneContentsSlot() {
  // Both statics are built on the first call. The contents come first because the slot is given a
  // reference to them, and reverse destruction order keeps them alive until the slot is gone.
  static SceneEntityContents contents;
  static ServiceSlot<SceneContents> slot(contents, ServiceDefault::kReal);
  return slot;
}

}  // namespace zyn
