/*
 * Supplies a scene that does nothing as the slot's starting service, so callers get null scene
 * lights and cell groups.
 */
#include "engine/world/lights/LightScene.h"

namespace zyn {

namespace {

class NoLightScene final : public LightScene {
 public:
  ISceneLight* CreateSceneLight(const LightDescription&, LightRecord&) override { return nullptr; }
  void ReleaseSceneLight(ISceneLight&) override {}
  void* UnitCellGroup(StreamUnit&) override { return nullptr; }
  void* GlobalCellGroup() override { return nullptr; }
  bool IsOffline() override { return true; }
};

}  // namespace

ServiceSlot<LightScene>& LightSceneSlot() {
  // Built before the slot that refers to it, and so destroyed after it.
  static NoLightScene least;
  static ServiceSlot<LightScene> slot(least);
  return slot;
}

}  // namespace zyn
