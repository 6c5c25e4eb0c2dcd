#include "engine/scene/SceneContents.h"

namespace zyn {

namespace {

class NoSceneContents final : public SceneContents {
 public:
  SceneEntity* CreateEntity(Scene&) override { return nullptr; }
  SceneLight* CreateLight(Scene&, const void*) override { return nullptr; }
  void* EntityInterface(SceneEntity&) override { return nullptr; }
  ISceneLight* LightInterface(SceneLight&) override { return nullptr; }
  void DeleteEntity(SceneEntity*) override {}
  void RefreshEntity(SceneEntity&) override {}
  void ShiftEntity(SceneEntity&, const Vector4&) override {}
  EntityFade* FadeOf(SceneEntity&) override { return nullptr; }
  void DrawEntitiesInView(Scene&, const RenderParams&) override {}
  void ClearEntityLinks(SceneEntity&) override {}
  void RelinkEntity(SceneEntity&) override {}
  void ClearLightCells(SceneLight&) override {}
  void UpdateLight(SceneLight&, bool) override {}
  bool LightMayEnter(SceneLight&, const SceneCell&, const SceneCell&) override { return false; }
  // The zero count matters because the output array stays unwritten: Scene::RelightCell passes an
  // uninitialised array and reads only as many lights as this returns.
  uint32_t CollectCellLights(const SceneCell&, SceneLight**, uint32_t) override { return 0; }
  uint32_t CollectPortalLights(const SceneCell&, const ScenePortal&, SceneLight**, uint32_t) override { return 0; }
};

}  // namespace

ServiceSlot<SceneContents>& SceneContentsSlot() {
  // Declared before the slot, whose constructor takes it; both are built on the first call.
  static NoSceneContents least;
  static ServiceSlot<SceneContents> slot(least);
  return slot;
}

}  // namespace zyn
