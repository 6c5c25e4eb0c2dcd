#include "game/shell/objectmodel/InitInstanceSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimationPools.h"
#include "engine/core/pause/PauseManager.h"
#include "engine/instance/ComponentArrays.h"
#include "engine/instance/ObjectFamilyRegistry.h"
#include "game/components/InteractComponentManager.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/markup/VNMarkupManager.h"
#include "game/shell/timing/TimeScaleManager.h"

namespace zyn {
namespace {

class InitInstanceSystemTest : public testing::Test {
 protected:
  void SetUp() override {
    ClearComponentArrays();
    DestroyObjectFamilyRegistry();
    PauseManager::Destroy();
    ResetGameFlowState();
  }
  void TearDown() override {
    ClearComponentArrays();
    DestroyObjectFamilyRegistry();
    PauseManager::Destroy();
    VNMarkupManager::Destroy();
  }
};

TEST_F(InitInstanceSystemTest, ComponentArraysAreCreatedInTheirFixedOrder) {
  InitInstanceSystem();
  std::vector<std::string> expected(kComponentArrayLabels, kComponentArrayLabels + kComponentArrayLabelCount);
  for (const char* label : {"InteractComponentArray", "SurvivalInstinctComponentArray",
                            "AsymmetricSurvivalInstinctComponentArray", "AdrenalineModeComponentArray",
                            "SeeThroughComponentArray", "DynamicMarkupComponentArray", "PhysicsJointComponentArray",
                            "ProxyComponentArray", "SurvivalInstinctComponentArray", "InventoryComponentArray",
                            "InventoryMemberComponentArray", "CapabilitiesComponentArray",
                            "SpatialAwarenessComponentArray", "CharacterCustomizationComponentArray"})
    expected.push_back(label);
  std::vector<std::string> created;
  for (uint32_t i = 0; i < GetComponentArrayCount(); ++i) created.push_back(GetComponentArray(i).label);
  EXPECT_EQ(created, expected);
  EXPECT_EQ(created.front(), "ObjectComponentArray");
  EXPECT_EQ(FindComponentArray("SurvivalInstinctComponentArray")->tuningWord, 100000u);
  EXPECT_EQ(FindComponentArray("HealthComponentArray")->tuningWord, 0u);
  EXPECT_EQ(InteractComponentManager::ProfileEntries(), 200u);
  EXPECT_EQ(GetMarkupManager(), GetVNMarkupManager());
  EXPECT_NE(GetMarkupManager(), nullptr);
}

TEST_F(InitInstanceSystemTest, FamilyTwoEndsWithTheGamesHandlersAndNamesAreInterned) {
  InitInstanceSystem();
  const ObjectFamilyRegistry& registry = *GetObjectFamilyRegistry();
  EXPECT_EQ(registry.RegistrationCount(), 4u + kGameObjectFamilyCount);
  std::vector<unsigned> order;
  for (const ObjectFamilyRecord& family : registry.Families()) order.push_back(family.familyId);
  const std::vector<unsigned> expected = {0,  2,  3,  4,  130, 6,  5,  21, 48, 29, 30, 31,
                                          33, 34, 35, 50, 42,  46, 47, 36, 24, 59, 44, 45};
  EXPECT_EQ(order, expected);  // 2 keeps its place and takes the later record
  EXPECT_TRUE(registry.gameHooksInstalled);
  std::vector<std::string> names;
  for (const char* name : registry.Names()) names.push_back(name);
  const std::vector<std::string> expectedNames = {"waterfx",    "fx_weather",         "particle",         "generalbank",
                                                  "bullet_hit", "bullet_hit_shotgun", "fx_grapple_bling", ""};
  EXPECT_EQ(names, expectedNames);
}

TEST_F(InitInstanceSystemTest, GameFlowBytesClocksAndThePauseListener) {
  GameFlowState& flow = GetGameFlowState();
  flow.loadingScreenHold = 1;
  GetTimeScaleManager().frozen = 1;
  InitInstanceSystem();
  EXPECT_EQ(flow.frameRateDivisor, 1);
  EXPECT_EQ(flow.inPlaceReload, 1);
  EXPECT_EQ(flow.loadingScreenHold, 0);
  EXPECT_EQ(flow.gameFrameScale, 1.0f);
  EXPECT_EQ(flow.timeMultiplier, 0x1000u);
  EXPECT_EQ(GetTimeScaleManager().frozen, 0);
  ASSERT_NE(GetAnimationPools(), nullptr);
  EXPECT_EQ(GetAnimationPools()->largeInUse, 1u);

  // The pause manager exists and the game hears it: a request pauses the world.
  ASSERT_TRUE(PauseManager::Exists());
  static CallbackStatic1P<void, unsigned int> requester([](unsigned int) {});
  GetPauseManager()->AddRequest(&requester);
  GetPauseManager()->Update();
  EXPECT_EQ(flow.worldState, kWorldPausedOrLoading);
  GetPauseManager()->RemoveRequest(&requester);
  GetPauseManager()->Update();
  EXPECT_EQ(flow.worldState, kWorldPlay);
}

}  // namespace
}  // namespace zyn
