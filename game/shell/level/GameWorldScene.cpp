#include "game/shell/level/GameWorldScene.h"

#include "engine/scene/IScene.h"
#include "engine/scene/Scene.h"
#include "engine/world/WorldScene.h"

namespace zyn {

namespace {

/// The key the world's scene is registered under.
constexpr SceneKey kWorldSceneKey{nullptr, 1};

class GameWorldScene final : public WorldScene {
 public:
  void PrepareMemory() override {}
  bool Create() override {
    // One world scene for the process, made the process's scene at each start.
    if (scene_ == nullptr) scene_ = CreateSceneFactory()->Create(nullptr, kWorldSceneKey);
    SceneSlot().Install(*scene_);
    return true;
  }
  void InstallTerrainCallback(ISceneTerrainCallback& callback) override {
    if (scene_ != nullptr) scene_->SetTerrainCallback(&callback);
  }

 private:
  Scene* scene_ = nullptr;
};

}  // namespace

void InstallGameWorldScene() {
  static GameWorldScene scene;
  WorldSceneSlot().Install(scene);
}

}  // namespace zyn
