/*
 * Makes the world's scene and the helper objects around it on the first Create, then publishes
 * them through process-wide slots. InstallGameWorldScene only registers the one static
 * GameWorldScene with the world's slot, so no scene exists until Create is called on it. The
 * terrain callback and the summary log both work on that scene and do nothing before then.
 */
#include "game/shell/level/GameWorldScene.h"

#include "engine/render/device/CommonRenderDevice.h"
#include "engine/scene/IScene.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneUnitCellGroups.h"
#include "engine/scene/SceneUnitSignals.h"
#include "engine/scene/SceneUnitView.h"
#include "engine/scene/entities/SceneEntityCounts.h"
#include "engine/scene/entities/SceneWorldSeams.h"
#include "engine/scene/terrain/LoadedSceneTerrains.h"
#include "engine/scene/visibility/VisibilityLog.h"
#include "engine/world/WorldScene.h"

namespace zyn {

namespace {

/// The key the world's scene is registered under.
constexpr SceneKey kWorldSceneKey{nullptr, 1};

class GameWorldScene final : public WorldScene {
 public:
  void PrepareMemory() override {}
  bool Create() override {
    // One world scene for the process, made the process's scene at each start; it makes its
    // lights' render lights and its child scenes on the process's render device.
    if (scene_ == nullptr) {
      // The scene comes first because the helpers that need it take its pointer or reference in
      // their constructors.
      scene_ = CreateSceneFactory()->Create(g_renderDevice, kWorldSceneKey);
      units_ = new SceneUnitCellGroups(scene_);
      drawables_ = new SceneDrawables(*scene_);
      lights_ = new SceneLights(*scene_);
      signals_ = new SceneUnitSignals();
      imfEntities_ = new SceneImfEntities(*scene_);
      unitView_ = new SceneUnitView(*scene_);
    }
    // This runs on a repeated Create too, so the slots are pointed at the same objects again
    // without building new ones.
    SceneSlot().Install(*scene_);
    UnitCellGroupSceneSlot().Install(*units_);
    DrawableSceneSlot().Install(*drawables_);
    LightSceneSlot().Install(*lights_);
    UnitSignalSceneSlot().Install(*signals_);
    ImfSceneEntitiesSlot().Install(*imfEntities_);
    UnitViewServicesSlot().Install(*unitView_);
    SceneTerrainObjectsSlot().Install(LoadedSceneTerrains());
    return true;
  }
  void LogSummary() const {
    // Testing scene_ covers units_ as well, since one block in Create makes both.
    if (scene_ == nullptr) return;
    LogSceneSummary(*scene_, *units_);
    LogSceneEntities(*scene_);
    LogSceneVisibility(*scene_);
  }
  void InstallTerrainCallback(ISceneTerrainCallback& callback) override {
    // A callback passed before the first Create is dropped, not kept for later.
    if (scene_ != nullptr) scene_->SetTerrainCallback(&callback);
  }

 private:
  Scene* scene_ = nullptr;
  SceneUnitCellGroups* units_ = nullptr;
  SceneDrawables* drawables_ = nullptr;
  SceneLights* lights_ = nullptr;
  SceneUnitSignals* signals_ = nullptr;
  SceneImfEntities* imfEntities_ = nullptr;
  SceneUnitView* unitView_ = nullptr;
};

GameWorldScene& TheGameWorldScene() {
  static GameWorldScene scene;
  return scene;
}

}  // namespace

void InstallGameWorldScene() { WorldSceneSlot().Install(TheGameWorldScene()); }

void LogGameWorldScene() { TheGameWorldScene().LogSummary(); }

}  // namespace zyn
