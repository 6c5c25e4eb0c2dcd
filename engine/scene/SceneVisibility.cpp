#include "engine/scene/SceneVisibility.h"

#include "engine/scene/visibility/SceneCuller.h"

namespace zyn {

ServiceSlot<SceneVisibility>& SceneVisibilitySlot() {
  // Lives for the process: scenes may cull until the very end of it.
  static auto* culler = new SceneCuller();
  static ServiceSlot<SceneVisibility> slot(*culler);
  return slot;
}

}  // namespace zyn
