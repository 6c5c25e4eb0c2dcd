#include "engine/scene/queries/SceneEntityCapture.h"

namespace zyn {

namespace {

class NoSceneEntityCapture final : public SceneEntityCapture {
 public:
  void CaptureEntities(Scene&, const Frustum&, CapturedModel*) override {}
};

}  // namespace

ServiceSlot<SceneEntityCapture>& SceneEntityCaptureSlot() {
  static NoSceneEntityCapture least;
  static ServiceSlot<SceneEntityCapture> slot(least);
  return slot;
}

}  // namespace zyn
