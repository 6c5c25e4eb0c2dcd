/*
 * Supplies the stand-by service for IMF scene entities, whose creation gives null and whose other
 * operations do nothing, so callers can use the slot without checking for a scene.
 */
#include "engine/world/imf/ImfSceneEntities.h"

namespace zyn {
namespace {

// No scene: no entity is made, so there is none to set up.
class NoImfSceneEntities final : public ImfSceneEntities {
 public:
  SceneEntity* CreateEntity() override { return nullptr; }
  void ReleaseEntity(SceneEntity*) override {}
  void SetName(SceneEntity*, uint32_t) override {}
  void SetEnabled(SceneEntity*, bool) override {}
  void SetDrawable(SceneEntity*, IDrawable*) override {}
  void SetModeWord(SceneEntity*, uint32_t) override {}
  void SetMatrix(SceneEntity*, const Matrix&) override {}
  void SetCellGroup(SceneEntity*, void*) override {}
  void SetUpdateMode(SceneEntity*, uint32_t, uint32_t) override {}
  void* GlobalCellGroup() override { return nullptr; }
};

}  // namespace

// The least answer is declared first so that it exists when the slot is built from it.
ServiceSlot<ImfSceneEntities>& ImfSceneEntitiesSlot() {
  static NoImfSceneEntities least;
  static ServiceSlot<ImfSceneEntities> slot(least);
  return slot;
}

}  // namespace zyn
