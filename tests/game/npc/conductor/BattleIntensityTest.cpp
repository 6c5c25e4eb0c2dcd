// Battle intensity: the entries of the players listed, the high-intensity report and its end,
// the decay, scaled additions, the kill rule's falloff, and the camera test's sphere.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/camera/components/CameraComponentArray.h"
#include "engine/cinematic/CinematicActorResolver.h"
#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventMessages.h"
#include "engine/instance/Instance.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/actions/NpcCameraView.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcStatusEvent.h"
#include "tests/game/npc/NpcWorld.h"

namespace test {
namespace {

/// The status codes sent without an NPC: the intensity reports.
class IntensityReports final : public zyn::EventListener {
 public:
  IntensityReports() {
    global = 1;
    // kImmediate delivers a report during the call that sends it, so tests can read codes straight
    // after changing an intensity.
    Register(zyn::kNpcStatusEvent, 0, nullptr, kUnsetUserWord, kUnsetUserWord, kRegistered | kImmediate);
  }
  void HandleEvent(zyn::EventId, zyn::Msg* msg) override {
    zyn::NpcStatusPayload status;
    std::memcpy(&status, msg->GetPayload(), sizeof status);
    // Statuses that name an NPC, such as the deaths sent below, are left out.
    if (!status.npc.IsSet()) codes.push_back(status.code);
  }
  std::vector<int32_t> codes;
};

class BattleIntensityTest : public testing::Test {
 protected:
  // The players stand 1000 units apart, so that a kill beside the first lies far outside the reach
  // of the second.
  BattleIntensityTest() {
    conductor.InstallHooks();
    for (uint32_t i = 0; i < 2; ++i) {
      players[i] = &world.AddInstance(40 + i, {i * 1000.0f, 0, 0, 0});
      players[i]->flags |= zyn::Instance::kPlayerFlag;
      conductor.AddIndividual(players[i]);
    }
  }
  // The hooks put the conductor's resolver in the cinematic system: the least one comes back.
  ~BattleIntensityTest() override { zyn::SetCinematicActorResolver(nullptr); }
  BattleConductor& conductor = BattleConductor::Get();
  NpcWorld world;
  // Declared after world, so the listener registers once the world is up and is destroyed before
  // it.
  IntensityReports reports;
  zyn::Instance* players[2] = {};
};

TEST_F(BattleIntensityTest, TheAverageUsesIntegerDivisionAndReachingTheThresholdIsToldOnce) {
  EXPECT_NE(conductor.controlFlags & BattleConductor::kIntensityEnabled, 0) << "the reset enables it";
  conductor.AddIntensity(players[0], 1);
  conductor.AddIntensity(players[1], 2);
  EXPECT_EQ(conductor.GetAverageIntensity(), 1) << "entries 1 and 2 average to 1";
  // The entries become 198 and 2, an average of 100, which reaches the threshold. The next 50
  // raises the average to (198 + 52) / 2 = 125 without a second report.
  conductor.AddIntensity(players[0], 197);
  EXPECT_EQ(conductor.GetAverageIntensity(), 100);
  conductor.AddIntensity(players[1], 50);
  EXPECT_EQ(reports.codes, (std::vector<int32_t>{BattleConductor::kIntensityHigh})) << "told once";
  zyn::Instance& stranger = world.AddInstance(60, {});
  conductor.AddIntensity(&stranger, 500);
  EXPECT_EQ(conductor.GetAverageIntensity(), 125) << "an instance without an entry adds nothing";

  // The average drops by 115, and so does each entry: 198 becomes 83 and 52 becomes -63. A single
  // entry may go below zero; together they still average 20 / 2 = 10.
  conductor.SetCurrentIntensity(10);
  EXPECT_EQ(conductor.GetAverageIntensity(), 10);
  EXPECT_EQ(conductor.Intensity(IntensityKey(*players[0])) - conductor.Intensity(IntensityKey(*players[1])), 146)
      << "every entry moves by the same amount";
  EXPECT_EQ(reports.codes.back(), BattleConductor::kIntensityCalmed);
}

TEST_F(BattleIntensityTest, AToldIntensityDecaysOnceASecondUntilTheFightCalms) {
  conductor.intensitySettings.decay = 40.5f;
  conductor.AddIntensity(players[0], 100);
  conductor.AddIntensity(players[1], 100);
  ASSERT_EQ(reports.codes.size(), 1u);
  // The first update after the report decays at once, 100 - 40 = 60; only later steps wait for a
  // second to pass.
  conductor.UpdateIntensityAndObstacles();
  EXPECT_EQ(conductor.GetAverageIntensity(), 60) << "the decay is truncated to 40";
  conductor.UpdateIntensityAndObstacles();
  EXPECT_EQ(conductor.GetAverageIntensity(), 60) << "the next step waits a second";
  world.clock.now += 1000;
  conductor.UpdateIntensityAndObstacles();
  EXPECT_EQ(conductor.GetAverageIntensity(), 20);
  world.clock.now += 1000;
  // 20 - 40 would give -20, so the average is set to 0 instead and the calmed report goes out.
  conductor.UpdateIntensityAndObstacles();
  EXPECT_EQ(conductor.GetAverageIntensity(), 0) << "at 0 or below the intensity is set to 0";
  EXPECT_EQ(reports.codes.back(), BattleConductor::kIntensityCalmed);
  world.clock.now += 1000;
  conductor.UpdateIntensityAndObstacles();
  EXPECT_EQ(conductor.GetAverageIntensity(), 0) << "no decay while nothing is told";
}

TEST_F(BattleIntensityTest, ScaledAdditionsRoundAndNothingHappensWhileDisabled) {
  // The addition is multiplied by the scale before rounding: 5 * 0.5 = 2.5, stored as 3.
  conductor.intensitySettings.scale = 0.5f;
  conductor.AddScaledIntensity(players[0], 5.0f);
  EXPECT_EQ(conductor.Intensity(IntensityKey(*players[0])), 3) << "2.5 rounds up";
  // With the flag off, both adding and setting are ignored, so the entry keeps its 3 and no report
  // is sent.
  conductor.controlFlags = static_cast<uint8_t>(conductor.controlFlags & ~BattleConductor::kIntensityEnabled);
  conductor.AddIntensity(players[0], 500);
  conductor.SetCurrentIntensity(50);
  EXPECT_EQ(conductor.Intensity(IntensityKey(*players[0])), 3);
  EXPECT_TRUE(reports.codes.empty());
}

TEST_F(BattleIntensityTest, AnNpcsDeathAddsTheKillIntensityFallingOffToNothingAtTheRadius) {
  struct Case {
    float distance;
    int32_t added;
    const char* what;
  };
  // The share is one minus the squared distance over the squared radius. At 25 of 50 units that is
  // 1 - 625 / 2500 = 0.75, and 0.75 * 20 = 15.
  const Case cases[] = {
      {0.0f, 20, "at the player: the whole kill intensity"},
      {25.0f, 15, "a quarter of the squared radius: three quarters"},
      {50.0f, 0, "exactly at the radius: nothing"},
  };
  uint32_t id = 70;
  for (const Case& c : cases) {
    // The entry keeps growing across the cases, so each one checks the difference and not the
    // total.
    const int32_t before = conductor.Intensity(IntensityKey(*players[0]));
    NpcComponent* npc = world.Spawn(id++, {c.distance, 0, 0, 0});
    ASSERT_NE(npc, nullptr);
    SendNpcStatus(npc->instance, kNpcDied, nullptr);
    EXPECT_EQ(conductor.Intensity(IntensityKey(*players[0])) - before, c.added) << c.what;
  }
  EXPECT_EQ(conductor.Intensity(IntensityKey(*players[1])), 0) << "the far player gains nothing";
  // A plain instance at the first player's own position would add the full 20 if it counted. The
  // total stays at 20 + 15 + 0 = 35.
  zyn::Instance& plain = world.AddInstance(90, {0, 0, 0, 0});
  SendNpcStatus(&plain, kNpcDied, nullptr);
  EXPECT_EQ(conductor.Intensity(IntensityKey(*players[0])), 35) << "only NPC deaths count";
}

TEST(NpcCameraViewTest, WithoutACurrentCameraNothingIsInView) {
  // The camera array is shared between tests, so cameras left by an earlier one are dropped first.
  zyn::CameraComponentArray::Get().Clear();
  EXPECT_FALSE(IsInCameraView({0, 0, 0, 0}));
}

}  // namespace
}  // namespace test
