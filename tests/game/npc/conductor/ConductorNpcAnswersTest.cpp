#include <gtest/gtest.h>

#include <string>

#include "engine/core/math/Euler.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceOrientation.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcData.h"
#include "tests/game/npc/NpcWorld.h"
#include "tests/game/npc/conductor/ConductorFixture.h"

namespace test {
namespace {

constexpr float kZoneRaise = 0.33f;
constexpr float kZoneTurn = 0.7853982f;

TEST(NpcDangerZonesTest, TheFlagLeavesAZoneWhereTheNpcStandsAndOneOfTheSecondKindAtThePoint) {
  RecordingObstacles obstacles;
  zyn::ScopedService<zyn::PlannerObstacles> useObstacles{zyn::PlannerObstaclesSlot(), obstacles};
  NpcWorld world{std::string(kSentryLines) +
                 "npc danger-flags 1\nnpc danger-radius 120\nnpc danger-seconds 3\nnpc danger-obstacle-kind 5\n"};
  NpcComponent* npc = world.Spawn(10, {100, 200, 30, 0});
  ASSERT_NE(npc, nullptr);
  npc->instance->rotation = {0.0f, 0.0f, 1.0f, zyn::kEulerOrderDefault};
  const zyn::Euler heading = zyn::GetInstanceHeadingAngles(*npc->instance);

  npc->LeaveDangerZones({400, -50, 10, 0});
  ASSERT_EQ(obstacles.placed.size(), 2u);
  const RecordingObstacles::Placement& here = obstacles.placed[0];
  const RecordingObstacles::Placement& there = obstacles.placed[1];
  EXPECT_EQ(here.centre.x, 100.0f);
  EXPECT_FLOAT_EQ(here.centre.z, 30.0f + 120.0f * kZoneRaise);
  EXPECT_EQ(here.kind, 5) << "the stored set-up";
  EXPECT_EQ(there.centre.x, 400.0f);
  EXPECT_FLOAT_EQ(there.centre.z, 10.0f + 120.0f * kZoneRaise);
  EXPECT_EQ(there.kind, NpcDangerBlock::kSecondZoneKind);
  for (const RecordingObstacles::Placement& zone : obstacles.placed) {
    EXPECT_FLOAT_EQ(zone.angles.z, heading.z + kZoneTurn);
    EXPECT_EQ(zone.halfExtents.x, 120.0f);
  }
  BattleConductor& conductor = BattleConductor::Get();
  world.clock.now += 2999;
  conductor.RemoveExpiredDangerZones();
  EXPECT_EQ(conductor.DangerZoneCount(), 2u) << "whole seconds";
  world.clock.now += 1;
  conductor.RemoveExpiredDangerZones();
  EXPECT_EQ(conductor.DangerZoneCount(), 0u);

  world.data.Data().danger.flags = 0;
  npc->LeaveDangerZones({400, -50, 10, 0});
  EXPECT_EQ(obstacles.placed.size(), 2u) << "without the flag no zone";
}

}  // namespace
}  // namespace test
