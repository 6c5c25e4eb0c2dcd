/*
 * Provides the one scene slot, initially answered by the least scene.
 */
#include "engine/scene/SceneCellGroups.h"

namespace zyn {

ServiceSlot<IScene>& SceneSlot() {
  static LeastScene least;
  static ServiceSlot<IScene> slot(least);
  return slot;
}

}  // namespace zyn
