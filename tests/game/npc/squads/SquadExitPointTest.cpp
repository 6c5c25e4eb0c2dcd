// The exit point a squad's members share: set only while it resolves, handed to each member
// with the next sub-point in turn, lapsing after 30 s, and taken by the exit search that asks
// for the squad's point.
#include <gtest/gtest.h>

#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitAiData.h"
#include "game/npc/actions/NpcExitPoints.h"
#include "game/npc/markers/UnitAiRegistry.h"
#include "game/npc/squads/Squad.h"
#include "tests/game/npc/UnitAiFixture.h"
#include "tests/game/npc/squads/SquadFixture.h"

namespace test {
namespace {

constexpr int16_t kSquadExitUnit = 16;

// Exit 0 has three sub-points; exit 1 has none.
class SquadExitPointTest : public testing::Test {
 public:
  SquadExitPointTest() {
    unit.Load(7);
    // Registered under the id that the exit references in the tests carry; without this entry no
    // such reference would resolve and SetExitPoint would keep nothing.
    zyn::RegisterUnitAiData({kSquadExitUnit, &unit.Ai(), &zyn::GetStreamUnits()[7], {}});
  }
  // The registered entry points into unit, which is destroyed right after this body, so the
  // registry is emptied first.
  ~SquadExitPointTest() override { zyn::ClearLoadedAiData(); }

  SquadFixture fixture;
  ::test::AiUnit unit{kSquadExitUnit,
                      "exit 1000 0 0 1 0 0 0x2 0 -1 0\n"
                      "exit-sub 1000 100 0 1 0 0 0\n"
                      "exit-sub 1000 200 0 1 0 0 0\n"
                      "exit-sub 1000 300 0 1 0 0 0\n"
                      "exit 400 0 0 1 0 0 0x2 0 -1 0\n"};
};

TEST_F(SquadExitPointTest, MembersTakeTheSharedPointWithTheNextSubPointEachUntilItLapses) {
  Squad& squad = fixture.MakeSquad();
  NpcExitRef point;
  // Starts at -2 because -1 is a real answer, given for a point without sub-points.
  int32_t sub = -2;
  EXPECT_FALSE(squad.TakeExitPoint(&point, &sub)) << "none set";
  squad.SetExitPoint({kSquadExitUnit, 7}, 0);
  EXPECT_FALSE(squad.HasExitPoint()) << "a point past the unit's list is not kept";

  squad.SetExitPoint({kSquadExitUnit, 0}, 1);
  // Starts at the sub-point passed to SetExitPoint and wraps after the third: 1, 2, then back to
  // 0, then 1.
  const int32_t expected[] = {1, 2, 0, 1};
  for (const int32_t want : expected) {
    ASSERT_TRUE(squad.TakeExitPoint(&point, &sub));
    EXPECT_EQ(point.index, 0);
    EXPECT_EQ(sub, want) << "sub-points go round";
  }
  squad.SetExitPoint({kSquadExitUnit, 1}, -1);
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(squad.TakeExitPoint(&point, &sub));
    EXPECT_EQ(sub, -1) << "a point without sub-points is its own position";
  }
  // One millisecond short of the limit the point still holds; the next one ends it, so the limit
  // itself is already too late.
  fixture.world.clock.now += Squad::kExitPointValidMs - 1;
  EXPECT_TRUE(squad.HasExitPoint());
  fixture.world.clock.now += 1;
  EXPECT_FALSE(squad.TakeExitPoint(&point, &sub)) << "30 s on it lapsed";
  EXPECT_FALSE(squad.HasExitPoint());
}

TEST_F(SquadExitPointTest, TheExitSearchTakesTheSquadsPointOnlyWhenAskedTo) {
  Squad& squad = fixture.MakeSquad();
  zyn::Instance* member = fixture.Npc(31, 0.0f, 0.0f);
  ASSERT_NE(member, nullptr);
  NpcComponent& npc = *GetInstanceNpcComponent(member);
  // Set by hand, since the NPC is not added to the squad here; the handle is the link through
  // which the search finds the squad's point.
  npc.squadHandle = fixture.object->handle;
  squad.SetExitPoint({kSquadExitUnit, 0}, 2);
  NpcExitBlock exit;
  int32_t sub = -2;
  // The NPC stands at 0 and the exit at 1000, far outside the range of 10, so only the shared
  // point can satisfy this call. The last argument asks for it.
  ASSERT_TRUE(FindExitPoint(exit, &sub, npc, 10.0f, true));
  EXPECT_EQ(exit.exitPoint.unitId, kSquadExitUnit);
  EXPECT_EQ(exit.exitPoint.index, 0);
  EXPECT_EQ(sub, 2);
  NpcExitBlock own;
  EXPECT_FALSE(FindExitPoint(own, &sub, npc, 10.0f, false)) << "its own search finds nothing within 10";
}

}  // namespace
}  // namespace test
