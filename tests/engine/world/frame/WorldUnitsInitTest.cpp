// Game start's world units: the scene prepared, created and given the engine's terrain
// callback in that order, then the light manager and the IMF streaming manager in the mode
// asked for; the least world layer makes them where the game creates its scene objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/world/LeastWorldLayer.h"
#include "engine/world/terrain/SceneTerrainCallback.h"
#include "engine/world/lights/WorldLightManager.h"
#include "engine/world/WorldScene.h"
#include "engine/world/frame/WorldUnitsInit.h"

namespace {

// Logs the calls in order and keeps the address of the callback it is handed, so a test can check
// which object was installed as well as when.
class RecordingWorldScene final : public zyn::WorldScene {
 public:
  void PrepareMemory() override { calls.push_back("memory"); }
  bool Create() override {
    calls.push_back("create");
    return true;
  }
  void InstallTerrainCallback(zyn::ISceneTerrainCallback& callback) override {
    calls.push_back("terrain callback");
    terrainCallback = &callback;
  }

  std::vector<std::string> calls;
  zyn::ISceneTerrainCallback* terrainCallback = nullptr;
};

// The light and streaming managers are global and outlive a test, so the fixture destroys only
// those that did not exist when it was built.
class WorldUnitsInitTest : public ::testing::Test {
 protected:
  ~WorldUnitsInitTest() override {
    if (!hadLightManager_) zyn::DestroyWorldLightManager();
    if (!hadImfManager_) zyn::DestroyImfStreamingManager();
  }

  RecordingWorldScene scene;
  zyn::ScopedService<zyn::WorldScene> useScene{zyn::WorldSceneSlot(), scene};

 private:
  // These initialisers run while the fixture is constructed, before a test body can create a
  // manager, so they record the state the destructor has to return to.
  bool hadLightManager_ = zyn::GetWorldLightManager() != nullptr;
  bool hadImfManager_ = zyn::FindImfStreamingManager() != nullptr;
};

TEST_F(WorldUnitsInitTest, TheSceneComesFirstWithTheEnginesTerrainCallbackThenTheManagers) {
  zyn::InitWorldUnits(zyn::ImfStreamingManager::kCellStreaming);

  EXPECT_EQ(scene.calls, (std::vector<std::string>{"memory", "create", "terrain callback"}));
  // Compares addresses: the scene must get the engine's own callback object, not another one of
  // the same type.
  EXPECT_EQ(scene.terrainCallback, &zyn::GetTerrainCallback());
  ASSERT_NE(zyn::GetWorldLightManager(), nullptr);
  ASSERT_NE(zyn::FindImfStreamingManager(), nullptr);
  EXPECT_EQ(zyn::FindImfStreamingManager()->GetMode(), zyn::ImfStreamingManager::kCellStreaming);
}

TEST_F(WorldUnitsInitTest, ASecondSetUpKeepsTheLightsAndRemakesTheModelStreamingInItsMode) {
  zyn::InitWorldUnits(zyn::ImfStreamingManager::kCellStreaming);
  zyn::WorldLightManager* lights = zyn::GetWorldLightManager();

  // A different mode makes the remake visible: the streaming manager must report the radial mode,
  // while the light manager must still be the same object as before.
  zyn::InitWorldUnits(zyn::ImfStreamingManager::kRadialStreaming);

  EXPECT_EQ(zyn::GetWorldLightManager(), lights) << "registered lights keep their manager";
  EXPECT_EQ(zyn::FindImfStreamingManager()->GetMode(), zyn::ImfStreamingManager::kRadialStreaming);
}

TEST_F(WorldUnitsInitTest, TheLeastWorldMakesThemWithTheGamesSceneObjects) {
  zyn::LeastWorldLayer world;
  world.CreateUnitActivationManager();
  EXPECT_TRUE(scene.calls.empty()) << "the activation manager's step makes no scene";

  // This is the step that sets up the scene, shown by its three recorded calls. The streaming mode
  // is the layer's own constant, as the caller passes none.
  world.CreateSceneObjects();

  EXPECT_EQ(scene.calls.size(), 3u);
  ASSERT_NE(zyn::FindImfStreamingManager(), nullptr);
  EXPECT_EQ(zyn::FindImfStreamingManager()->GetMode(), zyn::LeastWorldLayer::kImfStreamingMode);
  EXPECT_NE(zyn::GetWorldLightManager(), nullptr);
}

}  // namespace
