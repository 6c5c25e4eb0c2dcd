/*
 * Checks the conductor's bookkeeping: suppression, intensity, the wave target and the recent
 * alarms, and what a reset does to them. The tests share the one conductor that Get returns, so a
 * value set in one stays until something resets it. Tests that need NPCs or instances also build
 * an NpcWorld, whose clock gives the alarms their times.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/instance/Instance.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcData.h"
#include "game/physics/effects/BattleStimulus.h"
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
  // Group 9 is given to this NPC alone, so the despawn below has to count one and leave the other
  // untouched.
  goes->spawnGroupId = 9;
  stays->suppressed = true;
  // The handle is set along with the flag, because a new suppression value has to clear both.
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
  // Despawning queues the instance for removal, so it can still be read here.
  EXPECT_NE(goes->instance->flags & zyn::Instance::kQueuedForRemoval, 0u);
  EXPECT_EQ(stays->instance->flags & zyn::Instance::kQueuedForRemoval, 0u);
}

TEST(ConductorNpcsTest, AResetRestoresTheIntensitySettingsAndEmptiesTheTable) {
  BattleConductor& conductor = BattleConductor::Get();
  // None of these equals the value expected after the reset, so a field that the reset skips would
  // show.
  conductor.intensitySettings = {1, 2, 3.0f, 4.0f, 5.0f};
  conductor.SetIntensity(7, 40);
  conductor.SetIntensity(3, 90);
  conductor.SetIntensity(4, 90);
  // Key 3 falls from 90 to 10, yet the peak stays 90: it is the highest value reached and is not
  // worked out again from the table. Key 4 only equalled it, and a tie changes nothing.
  conductor.SetIntensity(3, 10);
  EXPECT_EQ(conductor.IntensityPeak().value, 90);
  EXPECT_EQ(conductor.IntensityPeak().key, 3) << "the first key to reach the peak keeps it";
  conductor.suppressionMode = 1;
  conductor.SetSuppression(5);
  conductor.Reset();
  EXPECT_EQ(conductor.Intensity(7), 0);
  EXPECT_EQ(conductor.IntensityPeak().value, INT32_MIN) << "no peak since the reset";
  EXPECT_EQ(conductor.IntensityPeak().key, -1);
  EXPECT_EQ(conductor.suppressionMode, 0u);
  EXPECT_EQ(conductor.Suppression(), 0);
  // The peak restarts at INT32_MIN, so even -5 is higher; a start at 0 would hide negative values.
  conductor.SetIntensity(2, -5);
  EXPECT_EQ(conductor.IntensityPeak().value, -5) << "any value beats no peak";
  const ConductorIntensitySettings& settings = conductor.intensitySettings;
  EXPECT_EQ(settings.threshold, 100);
  EXPECT_EQ(settings.killIntensity, 20);
  EXPECT_EQ(settings.decay, 10.0f);
  EXPECT_EQ(settings.scale, 1.0f);
  EXPECT_EQ(settings.killRadiusSquared, 2500.0f);
}

TEST(ConductorNpcsTest, TheWaveTargetIsSetAndClearedByLevelLogicAndEveryReset) {
  BattleConductor& conductor = BattleConductor::Get();
  conductor.Reset();
  EXPECT_FALSE(conductor.HasWaveTarget());
  conductor.SetWaveTarget({120.0f, -40.0f, 8.0f, 1.0f});
  EXPECT_TRUE(conductor.HasWaveTarget());
  EXPECT_NE(conductor.controlFlags & BattleConductor::kAttacksOnPlayers, 0) << "the other flags stay";
  EXPECT_EQ(conductor.WaveTarget().x, 120.0f);
  EXPECT_EQ(conductor.WaveTarget().w, 1.0f) << "all four words are kept";
  conductor.ClearWaveTarget();
  EXPECT_FALSE(conductor.HasWaveTarget());
  EXPECT_EQ(conductor.WaveTarget().x, 0.0f);

  // Set again without a clear, so that the reset itself has to drop the target and its
  // coordinates.
  conductor.SetWaveTarget({5.0f, 6.0f, 7.0f, 0.0f});
  conductor.Reset();
  EXPECT_FALSE(conductor.HasWaveTarget());
  const zyn::Vector3& target = conductor.WaveTarget();
  EXPECT_EQ(target.x, 0.0f);
  EXPECT_EQ(target.y, 0.0f);
  EXPECT_EQ(target.z, 0.0f);
  EXPECT_NE(conductor.controlFlags & BattleConductor::kAttacksOnPlayers, 0);
}

TEST(ConductorNpcsTest, AlarmsAreMarkedNewestFirstAndAResetForgetsThem) {
  NpcWorld world;
  BattleConductor& conductor = BattleConductor::Get();
  zyn::Instance* sources[5];
  for (uint32_t i = 0; i < 5; ++i) sources[i] = &world.AddInstance(40 + i, {0, 0, 0, 0});
  zyn::BattleStimulus shot;
  shot.Init(1, sources[0], 100.0f);
  conductor.BroadcastStimulus(shot);
  EXPECT_EQ(conductor.RecentAlarm(0).time, 0u) << "only alarms are marked";
  for (uint32_t i = 0; i < 5; ++i) {
    // Times begin at 1000 because a time of 0 marks an empty entry.
    world.clock.now = 1000 * (i + 1);
    zyn::BattleStimulus alarm;
    alarm.Init(2, sources[i], 100.0f);
    conductor.BroadcastStimulus(alarm);
  }
  // Entry 0 is the last alarm, with time 5000 and sources[4]; entry 1 has 4000 and sources[3]. The
  // index 4 - i needs kRecentAlarms to be at most 5.
  for (uint32_t i = 0; i < BattleConductor::kRecentAlarms; ++i) {
    EXPECT_EQ(conductor.RecentAlarm(i).time, 1000 * (5 - i));
    EXPECT_EQ(conductor.RecentAlarm(i).source, sources[4 - i]->handle);
  }
  conductor.Reset();
  for (uint32_t i = 0; i < BattleConductor::kRecentAlarms; ++i) {
    EXPECT_EQ(conductor.RecentAlarm(i).time, 0u);
    EXPECT_FALSE(conductor.RecentAlarm(i).source.IsSet());
  }
}

}  // namespace
}  // namespace test
