// The squad's designated cover: the member that settles in the point the squad object holds
// becomes its holder until it leaves, while a second member in the same point does not, and
// the squad letting the point go frees it.
#include <gtest/gtest.h>

#include "engine/instance/Instance.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/markers/UnitMarkers.h"
#include "game/npc/squads/Squad.h"
#include "tests/game/npc/UnitAiFixture.h"
#include "tests/game/npc/squads/SquadFixture.h"

namespace {

constexpr int16_t kUnit = 14;
// Two points for two occupants each, the squad's first.
constexpr const char* kCoverYard =
    "cover 0 100 0 2\n"
    "cover 0 900 0 2\n";

class SquadDesignatedCoverTest : public ::testing::Test {
 protected:
  SquadDesignatedCoverTest() {
    squad = &fixture.MakeSquad();
    unit.Load(4);
    squad->squadCover = {kUnit, 0};
    squad->coverReserved = true;
  }
  NpcComponent& Member(uint32_t id) {
    NpcComponent& npc = *GetInstanceNpcComponent(fixture.Npc(id, 0.0f, 0.0f));
    EXPECT_TRUE(squad->AddMember(npc.instance, false));
    npc.squadHandle = squad->owner->handle;
    return npc;
  }
  /// The member claims the point and settles in it.
  void Settle(NpcComponent& npc, int16_t index) {
    ASSERT_TRUE(npc.EnterCover({kUnit, index}));
    npc.CoverEntered();
  }
  bool Marked(const NpcComponent& npc) { return squad->MemberEntry(npc.instance)->reservedCoverMark; }

  test::SquadFixture fixture;
  ::test::AiUnit unit{kUnit, kCoverYard};
  Squad* squad = nullptr;
};

TEST_F(SquadDesignatedCoverTest, TheFirstMemberInTheSquadsPointHoldsItUntilItLeaves) {
  NpcComponent& first = Member(10);
  NpcComponent& second = Member(11);
  ASSERT_EQ(squad->GetDesignatedCover(), zyn::ResolveCoverPoint({kUnit, 0}));
  Settle(first, 0);
  EXPECT_EQ(squad->designatedCoverHolder, first.instance->handle);
  EXPECT_TRUE(Marked(first));
  Settle(second, 0);
  EXPECT_EQ(squad->designatedCoverHolder, first.instance->handle) << "held by a live member";
  EXPECT_FALSE(Marked(second));
  first.CoverEntered();
  EXPECT_EQ(squad->designatedCoverHolder, first.instance->handle) << "entering twice does no harm";

  first.LeaveCover(false);
  EXPECT_FALSE(squad->designatedCoverHolder.IsSet());
  EXPECT_FALSE(Marked(first));
  second.CoverEntered();
  EXPECT_EQ(squad->designatedCoverHolder, second.instance->handle);
  EXPECT_TRUE(Marked(second));
}

TEST_F(SquadDesignatedCoverTest, AnotherPointIsNotTheSquadsAndADeadHolderHoldsNothing) {
  NpcComponent& first = Member(10);
  NpcComponent& second = Member(11);
  Settle(first, 1);
  EXPECT_FALSE(squad->designatedCoverHolder.IsSet()) << "not the squad's point";
  Settle(second, 0);
  zyn::QueueInstanceRemoval(*second.instance);
  first.LeaveCover(false);
  Settle(first, 0);
  EXPECT_EQ(squad->designatedCoverHolder, first.instance->handle) << "the holder is being removed";
}

TEST_F(SquadDesignatedCoverTest, TheSquadLettingItsPointGoFreesIt) {
  NpcComponent& first = Member(10);
  Settle(first, 0);
  squad->ReleaseSquadCover();
  EXPECT_EQ(squad->GetDesignatedCover(), nullptr);
  EXPECT_FALSE(squad->designatedCoverHolder.IsSet());
  EXPECT_FALSE(Marked(first));
  first.CoverEntered();
  EXPECT_FALSE(squad->designatedCoverHolder.IsSet()) << "the squad has no point of its own";
}

}  // namespace
