// The game's answers to an attack's questions about the NPC's surroundings: the held object is
// the carrying's; away from any navigation mesh no point connects and the nearest mesh point
// is the point itself; attack kinds, targets and attacker room are the battle conductor's.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "game/npc/BattleConductor.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/actions/NpcAttackWorld.h"
#include "game/npc/conduct/NpcCarrying.h"
#include "game/npc/conductor/ConductorAttackAnswers.h"
#include "tests/game/npc/NpcWorld.h"

namespace test {
namespace {

TEST(ConductorAttackAnswersTest, TheHeldObjectIsTheCarryingsAndNoMeshConnectsNothing) {
  NpcWorld world;
  zyn::ScopedService<NpcAttackWorld> use{NpcAttackWorldSlot(), ConductorAttackWorld()};
  NpcComponent* npc = world.Spawn(10, {0, 0, 0, 0});
  zyn::Instance& crate = world.AddInstance(20, {50, 0, 0, 0});
  NpcAttackWorld& answers = GetNpcAttackWorld();
  EXPECT_FALSE(answers.HoldsObject(*npc));
  NpcCarrying& carrying = GetNpcCarrying();
  carrying.SetCarriedObject(*npc, &crate);
  EXPECT_FALSE(answers.HoldsObject(*npc)) << "named, not yet in its hands";
  carrying.PickUpObject(*npc, crate);
  EXPECT_TRUE(answers.HoldsObject(*npc));
  npc->DropCarriedObject();
  zyn::HierarchyComponentTable().Construct("HierarchyComponentArray");  // the pickup's links
  const zyn::Vector3 point = {300, 400, 0, 0};
  const zyn::Vector3 nearest = answers.NearestMeshPoint(*npc, point);
  EXPECT_EQ(nearest.x, point.x);
  EXPECT_EQ(nearest.y, point.y);
  EXPECT_FALSE(answers.PathConnects(*npc, npc->instance->position, point));
}

TEST(ConductorAttackAnswersTest, AttackKindsTargetsAndAttackerRoomAreTheConductors) {
  NpcWorld world;
  BattleConductor& conductor = BattleConductor::Get();
  conductor.Reset();
  NpcAttackWorld& answers = ConductorAttackWorld();
  NpcComponent* npc = world.Spawn(10, {0, 0, 0, 0});
  NpcComponent* other = world.Spawn(11, {300, 0, 0, 0});
  zyn::Instance& target = *other->instance;
  EXPECT_TRUE(answers.CanAttackType(*npc, target, 4)) << "without settings no kind is refused";
  EXPECT_TRUE(answers.TargetRulesAllow(*npc, target));
  other->dead = true;
  EXPECT_FALSE(answers.TargetRulesAllow(*npc, target)) << "a dead NPC is no target";
  other->dead = false;

  EXPECT_TRUE(answers.HasAttackerRoom(target)) << "no record for the target";
  ASSERT_TRUE(conductor.RequestEngagement(npc->instance, &target, true));
  EXPECT_FALSE(answers.HasAttackerRoom(target)) << "one attacker fills the room without settings";
  conductor.Reset();
}

}  // namespace
}  // namespace test
