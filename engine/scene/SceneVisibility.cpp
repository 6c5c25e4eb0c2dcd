#include "engine/scene/SceneVisibility.h"

namespace zyn {

namespace {

class NoSceneVisibility final : public SceneVisibility {
 public:
  void ComputeVisibility(Scene&, const RenderParams&, SceneCell* const*, uint32_t, void*) override {}
  void WaitForCulling(Scene&) override {}
};

}  // namespace

ServiceSlot<SceneVisibility>& SceneVisibilitySlot() {
  static NoSceneVisibility least;
  static ServiceSlot<SceneVisibility> slot(least);
  return slot;
}

}  // namespace zyn
