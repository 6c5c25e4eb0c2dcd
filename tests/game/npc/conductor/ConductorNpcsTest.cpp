#include <gtest/gtest.h>

#include "engine/instance/Instance.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcData.h"
#include "tests/game/npc/NpcWorld.h"

namespace test {
namespace {

TEST(ConductorNpcsTest, SuppressionClearsEveryNpcAndAGroupsDespawnTakesOnlyItsNpcs) {
  NpcWorld world;
  BattleConductor& conductor = BattleConductor::Get();
  NpcComponent* stays = world.Spawn(10, {0, 0, 0, 0});
  NpcComponent* goes = world.Spawn(11, {100, 0, 0, 0});
  ASSERT_NE(stays, nullptr);
  ASSERT_NE(goes, nullptr);
  goes->spawnGroupId = 9;
  stays->suppressed = true;
  stays->suppressorHandle = goes->instance->handle;
  conductor.SetSuppression(3);
  EXPECT_EQ(conductor.Suppression(), 3);
  EXPECT_FALSE(stays->suppressed);
  EXPECT_FALSE(stays->suppressorHandle.IsSet());

  zyn::Instance& player = world.AddInstance(30, {0, 0, 0, 0});
  player.flags |= zyn::Instance::kPlayerFlag;
  EXPECT_EQ(SightKind(&player), 10);
  EXPECT_EQ(SightKind(stays->instance), stays->npcData->battleClassId);
  EXPECT_EQ(SightKind(&world.AddInstance(31, {0, 0, 0, 0})), 0) << "neither player nor NPC";
  EXPECT_EQ(SightKind(nullptr), 0);

  EXPECT_EQ(conductor.DespawnGroup(9), 1u);
  EXPECT_NE(goes->instance->flags & zyn::Instance::kQueuedForRemoval, 0u);
  EXPECT_EQ(stays->instance->flags & zyn::Instance::kQueuedForRemoval, 0u);
}

TEST(ConductorNpcsTest, AResetRestoresTheIntensitySettingsAndEmptiesTheTable) {
  BattleConductor& conductor = BattleConductor::Get();
  conductor.intensitySettings = {1, 2, 3.0f, 4.0f, 5.0f};
  conductor.SetIntensity(7, 40);
  conductor.Reset();
  EXPECT_EQ(conductor.Intensity(7), 0);
  const ConductorIntensitySettings& settings = conductor.intensitySettings;
  EXPECT_EQ(settings.threshold, 100);
  EXPECT_EQ(settings.killIntensity, 20);
  EXPECT_EQ(settings.decay, 10.0f);
  EXPECT_EQ(settings.scale, 1.0f);
  EXPECT_EQ(settings.killRadiusSquared, 2500.0f);
}

}  // namespace
}  // namespace test
