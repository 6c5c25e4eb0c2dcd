#include "engine/scene/IScene.h"
#include "engine/scene/Scene.h"

namespace zyn {

ServiceSlot<IScene>& SceneSlot() {
  // Until the world installs the scene it made, an empty scene of the slot's own answers:
  // it holds the two built-in groups and no id. It lives to the end of the process, past the
  // destruction of other statics that a scene's destructor would reach.
  static Scene* const empty = new Scene(nullptr);
  static ServiceSlot<IScene> slot(*empty);
  return slot;
}

}  // namespace zyn
