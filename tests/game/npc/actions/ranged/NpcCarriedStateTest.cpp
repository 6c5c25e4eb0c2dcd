// An NPC carried by another: its proxy leaves the near level and the kind's carried request
// plays once as it starts; who may carry whom; an NPC without a state control is never ready
// to use an object.
#include <gtest/gtest.h>

#include "tests/game/npc/actions/ranged/RangedAttackFixture.h"

namespace test {
namespace {

class NpcCarriedStateTest : public RangedAttackFixture {
 public:
  static constexpr int32_t kCarriedRequest = 31;
};

TEST_F(NpcCarriedStateTest, BeingCarriedLeavesTheNearLevelAndPlaysTheCarriedRequestOnce) {
  Data().carriedRequest = kCarriedRequest;
  npc->proxyNear = true;
  npc->SetBeingCarried(true);
  EXPECT_TRUE(npc->beingCarried);
  EXPECT_FALSE(npc->proxyNear);
  ASSERT_EQ(strike.requests.size(), 1u);
  EXPECT_EQ(strike.requests[0], kCarriedRequest);
  npc->SetBeingCarried(false);
  EXPECT_FALSE(npc->beingCarried);
  EXPECT_TRUE(npc->proxyNear);
  EXPECT_EQ(strike.requests.size(), 1u);  // letting go plays nothing
}

TEST_F(NpcCarriedStateTest, WithoutACarriedRequestNothingPlays) {
  Data().carriedRequest = 0;
  npc->SetBeingCarried(true);
  EXPECT_TRUE(strike.requests.empty());
}

TEST_F(NpcCarriedStateTest, OnlyACarryingKindMayPickUpALiveIdleCarriableOne) {
  NpcComponent* carrier = world.Spawn(11, {50, 0, 0, 0});
  NpcData carrierData = Data();
  carrier->npcData = &carrierData;
  struct Case {
    int32_t carriedSet, carrierSet;
    bool dead, busy, expected;
  };
  const Case cases[] = {
      {100, 102, false, false, true},
      {100, 102, true, false, false},   // dead
      {100, 102, false, true, false},   // busy
      {100, 100, false, false, false},  // the carrier's kind does not carry
      {102, 102, false, false, false},  // the carried one's kind is not carriable
  };
  for (const Case& c : cases) {
    Data().battleClassId = c.carriedSet;
    carrierData.battleClassId = c.carrierSet;
    npc->dead = c.dead;
    npc->busy = c.busy;
    EXPECT_EQ(npc->IsCarriableBy(carrier), c.expected) << c.carriedSet << " by " << c.carrierSet;
  }
  EXPECT_FALSE(npc->IsCarriableBy(nullptr));
  npc->dead = false;
  carrier->npcData = npc->npcData;
}

TEST_F(NpcCarriedStateTest, AnNpcWithoutAStateControlIsNotReadyToInteract) {
  EXPECT_FALSE(npc->MayInteract());
}

}  // namespace
}  // namespace test
