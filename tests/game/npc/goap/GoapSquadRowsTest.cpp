// The goal check that has an NPC guard a squad member busy at an object against its target.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "game/npc/NpcComponent.h"
#include "game/npc/controller/AiControllerComponent.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapArgumentForms.h"
#include "game/npc/goap/GoapGoalWords.h"
#include "game/npc/goap/GoapKindTables.h"
#include "game/npc/interact/NpcUsedObjects.h"
#include "game/npc/markers/UnitAiRegistry.h"
#include "game/npc/squads/Squad.h"
#include "tests/game/npc/FakeNavigation.h"
#include "tests/game/npc/UnitAiFixture.h"
#include "tests/game/npc/squads/SquadFixture.h"
#include "tests/support/MiddlewareSystemFixture.h"

namespace test {
namespace {

/// A squad of the guard at the origin and two members at 200 and 600 on x, a hostile at 1000;
/// guard points stand 100 towards the target, for members 100 to 2000 from it.
class GoapSquadRowsTest : public ::testing::Test {
 protected:
  GoapSquadRowsTest() {
    // Every position answers area 3, so the guard, the members and the guard points share one
    // navigation area.
    navigation.areaAt = [](const zyn::Vector3&) { return 3u; };
    NpcData& data = squads.world.data.Data();
    data.guardMinDistance = 100.0f;
    data.guardMaxDistance = 2000.0f;
    data.guardOffset = 100.0f;
    Squad& squad = squads.MakeSquad();
    guard = GetInstanceNpcComponent(squads.Npc(10, 0.0f, 0.0f));
    // The names measure from the target at 1000, not from the guard: far stands 800 from it and
    // near 400, both inside the 100 to 2000 range until a test narrows it.
    far = GetInstanceNpcComponent(squads.Npc(11, 200.0f, 0.0f));
    near = GetInstanceNpcComponent(squads.Npc(12, 600.0f, 0.0f));
    for (NpcComponent* npc : {guard, far, near}) {
      EXPECT_TRUE(squad.AddMember(npc->instance, false));
      npc->squadHandle = squads.object->handle;
    }
    enemy = squads.world.SpawnHostile(20, {1000.0f, 0.0f, 0.0f, 0.0f}).handle;
    guard->SetTarget(zyn::GetInstance(enemy), true);
    controller.npc = guard;
    agent->SetOwner(&controller);
  }
  // The check leaves its arguments in goal, which is not cleared between calls, so a reference
  // taken from it once also shows what later checks write.
  bool Check() { return GOAP::GoalCheckTable[GOAP::kGoalGuardSquadmate].check(*agent, goal); }
  /// The member uses an object (with `flags` on its entry).
  void BusyAt(NpcComponent& member, uint32_t objectId, uint8_t flags) {
    zyn::Instance& object = squads.world.AddInstance(objectId, member.instance->position);
    // Replaces whatever the member held with a single entry, cleared first so that fields other
    // than object and flags start from their defaults.
    member.usedObjects.count = 1;
    member.usedObjects.entries[0] = {};
    member.usedObjects.entries[0].object = object.handle;
    member.usedObjects.entries[0].flags = flags;
  }

  ScopedMiddlewareSystem middleware{bfx::SystemParams{}};
  FakeNavigation navigation;
  UseFakeNavigation useNavigation{navigation};
  SquadFixture squads;
  NpcComponent* guard = nullptr;
  NpcComponent* far = nullptr;
  NpcComponent* near = nullptr;
  zyn::InstanceHandle enemy = {0, 0};
  // Declared before the agent, so it is still alive while the agent, which was handed its address,
  // is destroyed.
  AiControllerComponent controller;
  std::unique_ptr<GoapAgent> agent = GoapAgent::Create(0.0f);
  GoapActionParams goal{};
};

TEST_F(GoapSquadRowsTest, TheMemberNearestTheTargetAtAnObjectIsGuardedFromItsGuardPoint) {
  BusyAt(*far, 30, NpcUsedObject::kPrimary);
  // A reservation alone does not count as using the object: near is closer to the target, yet the
  // first successful check picks far.
  BusyAt(*near, 31, NpcUsedObject::kReserved);
  EXPECT_FALSE(Check()) << "the definition guards nobody";
  squads.world.data.Data().guardFlags |= NpcData::kGuardsSquadmates;
  ASSERT_TRUE(Check()) << "the far member uses its object first";
  const GOAP::GuardArguments& guardArgs = GOAP::GuardArgumentsOf(goal);
  EXPECT_EQ(guardArgs.threat, enemy);
  EXPECT_EQ(guardArgs.ally, far->instance->handle);
  EXPECT_FLOAT_EQ(guardArgs.guardPosition.x, 300.0f) << "100 from the member towards the target";
  // Assigned, not or-ed, so the in-use flag by itself makes near count. Both members now compete,
  // and 400 from the target beats 800; the guard point becomes 600 + 100 = 700.
  near->usedObjects.entries[0].flags = NpcUsedObject::kInUse;
  ASSERT_TRUE(Check());
  EXPECT_EQ(guardArgs.ally, near->instance->handle) << "the member nearer the target";
  EXPECT_FLOAT_EQ(guardArgs.guardPosition.x, 700.0f);
  squads.world.data.Data().guardMaxDistance = 500.0f;
  ASSERT_TRUE(Check());
  EXPECT_EQ(guardArgs.ally, near->instance->handle) << "only the near member has a guard point now";
  // Near, at 400, is now too close and far, at 800, is still beyond the maximum of 500.
  squads.world.data.Data().guardMinDistance = 450.0f;
  EXPECT_FALSE(Check()) << "no member has a guard point";
}

/// The guard, free to move, with usable markups of unit 15 about it: markup 0 (one user slot)
/// at 100, markup 1 with approach slots at 400 and 300, markup 2 not usable at 50, markup 3
/// (two slots) at 300 and markup 4 beyond the search radius of 1000.
class GoapUseObjectRowTest : public GoapSquadRowsTest {
 protected:
  static constexpr int16_t kUnit = 15;
  GoapUseObjectRowTest() {
    guard->locomotion.mover = std::make_unique<FakeMover>();
    Word<uint32_t>(kNpcUsesMarkupsOffset, 1);
    Word<float>(kNpcUseMarkupRadiusOffset, 1000.0f);
    unit.Load(3);
    zyn::RegisterUnitAiData({kUnit, &unit.Ai(), &zyn::GetStreamUnits()[3], {}});
    // Has to follow Load, since the records are reached through the loaded unit. One user fills
    // the single slot of markup 0.
    Markup(0).userCount = 1;
  }
  // The body runs before the unit member is destroyed, so the registration goes while the data it
  // points to still exists.
  ~GoapUseObjectRowTest() override { zyn::ClearLoadedAiData(); }
  // Writes a definition field by byte offset. T is spelled out by the callers because it fixes the
  // size and the bit pattern: a float radius must not arrive as an integer.
  template <typename T>
  void Word(uint32_t offset, T value) {
    std::memcpy(reinterpret_cast<uint8_t*>(&squads.world.data.Data()) + offset, &value, sizeof value);
  }
  bool CheckUse() { return GOAP::GoalCheckTable[GOAP::kGoalUseObject].check(*agent, goal); }
  zyn::UseRecord& Markup(uint32_t i) { return unit.Ai().useRecords.elements.Get()[i]; }

  // The guard stands at the origin, so distances can be read off the spots: 100, then 400 and 300,
  // then 50, 300 and 2000. The third record has no usable-markup line, which bars it although it
  // is the closest.
  AiUnit unit{kUnit,
              "use-record 0 0 0 0 0\nusable-markup 1\nspot 100 0 0\n"
              "use-record 0 0 0 0 0\nusable-markup -1\nspot 400 0 0\nspot 300 0 0\n"
              "use-record 0 0 0 0 0\nspot 50 0 0\n"
              "use-record 0 0 0 0 0\nusable-markup 2\nspot 300 0 0\n"
              "use-record 0 0 0 0 0\nusable-markup -1\nspot 0 2000 0\n"};
};

TEST_F(GoapUseObjectRowTest, TheNearestApproachSlotOfAFreeUsableMarkupIsTheGoal) {
  ASSERT_TRUE(CheckUse()) << "the full, the unusable and the far markups are passed over";
  const GOAP::WaypointRequirement& walk = GOAP::WaypointRequirementOf(goal);
  EXPECT_EQ(walk.waypointUnit, kUnit);
  // Markup 1 (by its second spot) and markup 3 both offer 300, and the first one found stays.
  EXPECT_EQ(walk.waypointSet, 1) << "an equally near later markup does not replace it";
  EXPECT_EQ(walk.waypointIndex, 1) << "its nearer slot";
  EXPECT_EQ(walk.arrivalKind, 2);
  EXPECT_EQ(walk.assignSet, 1);
  Markup(0).userCount = 0;
  ASSERT_TRUE(CheckUse());
  EXPECT_EQ(walk.waypointSet, 0) << "a user slot came free";
  EXPECT_EQ(walk.waypointIndex, 0);
}

TEST_F(GoapUseObjectRowTest, TheDefinitionTheSquadsHoldAndTheMoverDecide) {
  Word<uint32_t>(kNpcUsesMarkupsOffset, 0);
  EXPECT_FALSE(CheckUse()) << "the definition uses no markups";
  Word<uint32_t>(kNpcUsesMarkupsOffset, 1);
  Squad& squad = *GetSquadOfInstance(guard->GetSquadInstance());
  squad.holdsMarkerReservation = true;
  EXPECT_TRUE(CheckUse()) << "a hold point not reached yet";
  squad.reservationActive = true;
  EXPECT_FALSE(CheckUse()) << "the squad holds the point it reached";
  // Both flags are cleared so that the missing mover is the one reason left for the next refusal.
  squad.holdsMarkerReservation = squad.reservationActive = false;
  guard->locomotion.mover.reset();
  EXPECT_FALSE(CheckUse()) << "no mover";
  // Markup 2 lies at exactly 50 but is not usable; the usable ones start at 100.
  Word<float>(kNpcUseMarkupRadiusOffset, 50.0f);
  guard->locomotion.mover = std::make_unique<FakeMover>();
  EXPECT_FALSE(CheckUse()) << "nothing usable within 50";
}

}  // namespace
}  // namespace test
