// What an NPC keeps of the hits it takes and whether its armour still holds.
#include <gtest/gtest.h>

#include "engine/core/variables/VariableRef.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/health/DamageInfo.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/threat/DamageTable.h"
#include "game/npc/senses/NpcArmourPieces.h"
#include "tests/game/npc/NpcStepFakes.h"
#include "tests/game/npc/NpcWorld.h"

namespace {

// Feeds damage summaries to NpcComponent::OnDamage and follows them into the reaction time, the
// attacker slots and the damage table, then ages and clears that table. The armour test swaps in a
// set of fitted pieces and checks both the result of CheckArmour and the variable it writes. The
// definition lists pieces 11 and 12, and its decay rate is negative, so charged damage shrinks
// with time.
constexpr const char* kArmouredLines =
    "npc alliance 2\n"
    "npc hit-reaction-seconds 1.5\n"
    "npc damage-decay -0.5\n"
    "npc-armour 11 2\n"
    "npc-armour 12 2\n";

class NpcHitsAndArmourTest : public ::testing::Test {
 protected:
  // The target is always the fixture's NPC, even when a test hands the hit to another instance.
  zyn::DamageSummary Hit(zyn::Instance* source, int32_t amount, int32_t type) {
    zyn::DamageSummary hit;
    hit.source = source;
    hit.target = npc->instance;
    hit.amount = amount;
    hit.damageType = type;
    return hit;
  }
  // Returns -1 for an attacker without a slot, which keeps it apart from one with a small charge.
  float Charged(const zyn::Instance& attacker) const {
    const uint32_t slot = npc->damage.IndexOf(&attacker);
    return slot == DamageTable::kAbsent ? -1.0f : npc->damage.slots[slot].amount;
  }

  test::NpcWorld world{kArmouredLines};
  NpcComponent* npc = world.Spawn(10, {0, 0, 0, 0});
  test::FittedArmour armour;
  zyn::ScopedService<NpcArmourPieces> useArmour{NpcArmourPiecesSlot(), armour};
};

TEST_F(NpcHitsAndArmourTest, HitsArmTheReactionAndChargeTheirAttackers) {
  ASSERT_NE(npc, nullptr);
  zyn::Instance& shooter = world.AddInstance(20, {100, 0, 0, 0});
  zyn::Instance& rifle = world.AddInstance(21, {100, 0, 0, 0});
  // The parent link and the attached flag together mark the rifle as carried, so its hits are
  // charged to the shooter.
  rifle.parent = &shooter;
  rifle.flags |= zyn::Instance::kAttached;

  NpcComponent::OnDamage(npc->instance, Hit(&shooter, 10, 2));
  EXPECT_EQ(npc->lastHitReactionTime, 0u) << "only a plain hit arms the reaction";
  // Type 1 arms the reaction where type 2 did not: 1.5 seconds become 1500 ms on top of the clock.
  // Both types are charged, 10 + 15 = 25.
  NpcComponent::OnDamage(npc->instance, Hit(&rifle, 15, 1));
  EXPECT_EQ(npc->lastHitReactionTime, world.clock.now + 1500u);
  EXPECT_FLOAT_EQ(Charged(shooter), 25.0f) << "the carried weapon's hit is the carrier's";
  EXPECT_FLOAT_EQ(Charged(rifle), -1.0f);
  const NpcAttackerSlot* latest = npc->attackers.LatestAttackerSlot();
  ASSERT_NE(latest, nullptr);
  EXPECT_EQ(latest->handle, shooter.handle) << "the carrier is its latest attacker";
  EXPECT_EQ(latest->value, 15.0f);

  NpcComponent::OnDamage(npc->instance, Hit(nullptr, 50, 1));
  NpcComponent::OnDamage(&shooter, Hit(&rifle, 50, 1));
  EXPECT_FLOAT_EQ(Charged(shooter), 25.0f) << "no damaging instance, or no NPC hit";
}

TEST_F(NpcHitsAndArmourTest, HitsGoIntoTheDamageTableWhichAgesAtTheDefinitionsRate) {
  ASSERT_NE(npc, nullptr);
  zyn::Instance* eight[DamageTable::kSlots];
  // Fills every slot with rising amounts, 10, 11 and so on, so the first attacker holds the
  // lowest.
  for (uint32_t i = 0; i < DamageTable::kSlots; ++i) {
    eight[i] = &world.AddInstance(30 + i, {0, 0, 0, 0});
    NpcComponent::OnDamage(npc->instance, Hit(eight[i], 10 + static_cast<int32_t>(i), 2));
  }
  zyn::Instance& ninth = world.AddInstance(50, {0, 0, 0, 0});
  // The newcomer's 5 is below the 10 it displaces: a full table gives up its lowest slot even to a
  // smaller hit, and the old amount is not carried over.
  NpcComponent::OnDamage(npc->instance, Hit(&ninth, 5, 2));
  EXPECT_FLOAT_EQ(Charged(ninth), 5.0f) << "a newcomer takes the lowest slot from its own amount";
  EXPECT_FLOAT_EQ(Charged(*eight[0]), -1.0f) << "the 10 was given up";

  ASSERT_EQ(npc->damage.settings, &npc->npcData->damageDecayRate);
  const float rate = *npc->damage.settings;
  ASSERT_LT(rate, 0.0f) << "the fixture's damage fades";
  // The rate is negative, so -6 / rate is a positive time, 12 seconds at -0.5, in which each slot
  // loses 6. The 11 becomes 5, and the 5 would fall below zero, so its slot is freed.
  npc->damage.Age(-6.0f / rate);
  EXPECT_FLOAT_EQ(Charged(*eight[1]), 5.0f);
  EXPECT_FLOAT_EQ(Charged(ninth), -1.0f) << "aged to nothing, it lets go";

  npc->ShutDown(true);
  for (const DamageTable::Slot& slot : npc->damage.slots) EXPECT_FALSE(slot.handle.IsSet());
}

TEST_F(NpcHitsAndArmourTest, ArmourHoldsWhileAListedPieceIsWornAndIntact) {
  ASSERT_NE(npc, nullptr);
  const zyn::VariableRef destroyed(npc->instance->handle, "npc_armordestroyed");
  // A count of -1 with no list selects the definition's pieces. The result is true when none of
  // them holds.
  EXPECT_TRUE(npc->CheckArmour(-1, nullptr)) << "no piece worn";
  EXPECT_TRUE(destroyed.GetBool());
  // Piece 11 is down at 0 and piece 12 stands at 3; one standing piece is enough for the armour to
  // hold.
  armour.states = {{11, 0}, {12, 3}, {13, 5}};
  EXPECT_FALSE(npc->CheckArmour(-1, nullptr)) << "piece 12 is intact";
  EXPECT_FALSE(destroyed.GetBool());
  armour.states[12] = 0;
  const NpcArmourPiece other[] = {{13, 1}};
  EXPECT_FALSE(npc->CheckArmour(1, other)) << "a list of its own: piece 13 holds";
  EXPECT_FALSE(destroyed.GetBool()) << "a given list leaves the variable alone";
  // Piece 13 still stands at 5 but is not on the definition's list, so it does not count here.
  EXPECT_TRUE(npc->CheckArmour(-1, nullptr)) << "every listed piece is down";
  EXPECT_TRUE(destroyed.GetBool());
}

}  // namespace
