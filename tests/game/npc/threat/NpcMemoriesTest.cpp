// The small memories of who turned on NPCs: the damage table, the recent attackers, the
// reaction entries and the game-wide recent-threat ring.
#include <gtest/gtest.h>

#include "engine/instance/Instance.h"
#include "game/npc/threat/DamageTable.h"
#include "game/npc/threat/NpcAttackers.h"
#include "game/npc/threat/RecentThreats.h"
#include "tests/game/npc/NpcWorld.h"

namespace {

class NpcMemoriesTest : public ::testing::Test {
 protected:
  zyn::Instance& Someone(uint32_t id) { return world.AddInstance(id, {0, 0, 0, 0}); }
  // The ring is the process's: threats other tests raised may have noted sources in it.
  void SetUp() override { RecentThreats::Get().Reset(); }
  void TearDown() override { RecentThreats::Get().Reset(); }
  test::NpcWorld world;
};

TEST_F(NpcMemoriesTest, TheDamageTableSumsPerInstanceAndANewcomerTakesTheLowestSlot) {
  DamageTable table;
  zyn::Instance* eight[DamageTable::kSlots];
  for (uint32_t i = 0; i < DamageTable::kSlots; ++i) {
    eight[i] = &Someone(100 + i);
    // The amounts rise with the slot, from 10 in slot 0, so slot 0 is the lowest and the one a
    // newcomer displaces. Slot 3 starts at 13 and reaches 18 with the 5 added below.
    table.Add(eight[i], 10.0f + static_cast<float>(i));
  }
  table.Add(eight[3], 5.0f);
  EXPECT_EQ(table.Get(eight[3]), 18.0f);
  EXPECT_EQ(table.IndexOf(eight[3]), 3u);

  zyn::Instance& ninth = Someone(200);
  EXPECT_EQ(table.IndexOf(&ninth), DamageTable::kAbsent);
  table.Add(&ninth, 4.0f);
  EXPECT_EQ(table.IndexOf(&ninth), 0u) << "slot 0 held the lowest amount";
  EXPECT_EQ(table.Get(&ninth), 4.0f) << "starts from its own amount";
  EXPECT_EQ(table.Get(eight[0]), 0.0f) << "the displaced instance is forgotten";

  table.Add(&ninth, -4.0f);
  EXPECT_FALSE(table.slots[0].handle.IsSet()) << "a sum of 0 or less lets go of its instance";

  DamageTable other;
  other.Add(eight[5], 1.0f);
  other.Add(&ninth, 2.0f);
  // Instances are matched by handle, not by slot: the sixth has 15 and gains 1. The ninth was let
  // go above, so it takes the free slot 0 with 2 and displaces nobody.
  table.Merge(other);
  EXPECT_EQ(table.Get(eight[5]), 16.0f);
  EXPECT_EQ(table.Get(&ninth), 2.0f);
  EXPECT_EQ(table.Get(eight[1]), 11.0f) << "the other table's empty slots push nothing out";
}

TEST_F(NpcMemoriesTest, AFifthAttackerReplacesTheOldestAndAKnownOneIsUpdatedInPlace) {
  NpcAttackers memory;
  zyn::Instance* four[NpcAttackers::kAttackerSlots];
  for (uint32_t i = 0; i < NpcAttackers::kAttackerSlots; ++i) {
    // Each attacker gets its own time, so the oldest and the latest are never tied. The return
    // value follows the last argument, true for 1 and false for 0, but the attacker is recorded
    // either way.
    world.clock.now += 100;
    four[i] = &Someone(100 + i);
    EXPECT_EQ(memory.RecordAttacker(four[i], 10, i % 2 == 0 ? 1.0f : 0.0f), i % 2 == 0);
  }
  EXPECT_EQ(memory.LatestAttackerSlot(), &memory.attackers[3]);
  world.clock.now += 100;
  // The value is replaced and not summed, so 10 becomes 30. The time is renewed as well, which
  // makes slot 2 the latest and leaves slot 0 the oldest for the fifth attacker to replace.
  memory.RecordAttacker(four[2], 30, 1.0f);
  EXPECT_EQ(memory.FindAttackerSlot(four[2]), &memory.attackers[2]);
  EXPECT_EQ(memory.attackers[2].value, 30.0f);
  EXPECT_EQ(memory.LatestAttackerSlot(), &memory.attackers[2]);

  world.clock.now += 100;
  zyn::Instance& fifth = Someone(200);
  memory.RecordAttacker(&fifth, 5, 0.0f);
  EXPECT_EQ(memory.FindAttackerSlot(&fifth), &memory.attackers[0]) << "slot 0 was the oldest";
  EXPECT_EQ(memory.FindAttackerSlot(four[0]), nullptr);
  EXPECT_EQ(NpcAttackers().LatestAttackerSlot(), nullptr);
}

TEST_F(NpcMemoriesTest, AReactionAfterExpiryWaitsForItsEntryThenReArms) {
  NpcAttackers memory;
  zyn::Instance& shooter = Someone(100);
  zyn::Instance& other = Someone(101);
  // The last argument is a length in thirtieths of a second: 30 gives 1000 ms and 60 gives 2000.
  // An instance without an entry reacts at once. After that kReactAfterExpiry waits for the
  // expiry, and reacts again in the very millisecond it is reached.
  EXPECT_TRUE(memory.RegisterReaction(&shooter, NpcAttackers::kReactAfterExpiry, false, false, 30));
  EXPECT_EQ(memory.reactions[0].expiry, world.clock.now + 1000);
  EXPECT_FALSE(memory.RegisterReaction(&shooter, NpcAttackers::kReactAfterExpiry, false, false, 30));
  EXPECT_TRUE(memory.RegisterReaction(&shooter, NpcAttackers::kReactAlways, false, false, 30));
  EXPECT_FALSE(memory.RegisterReaction(&shooter, 3, false, false, 30));
  world.clock.now += 1000;
  EXPECT_TRUE(memory.RegisterReaction(&shooter, NpcAttackers::kReactAfterExpiry, false, false, 60));
  EXPECT_EQ(memory.reactions[0].expiry, world.clock.now + 2000);

  EXPECT_TRUE(memory.RegisterReaction(&other, 3, true, true, 30));
  EXPECT_EQ(memory.lastReaction, other.handle);
  EXPECT_EQ(memory.previousReaction, shooter.handle);
  // The entry made just above holds both flags, which allows one more reaction in a mode that
  // otherwise refuses a known instance. That reaction uses up flag A, so the next call fails.
  EXPECT_TRUE(memory.RegisterReaction(&other, 3, false, false, 30)) << "both flags held: flag A is cleared once";
  EXPECT_FALSE(memory.reactions[1].flagA);
  EXPECT_FALSE(memory.RegisterReaction(&other, 3, false, false, 30));

  // Entries 0 and 1 belong to the shooter and the other, so this fills the rest. Once full, a
  // newcomer is refused even with kReactAlways; no entry is displaced, unlike in the attacker
  // slots.
  for (uint32_t i = 2; i < NpcAttackers::kReactionEntries; ++i)
    EXPECT_TRUE(memory.RegisterReaction(&Someone(200 + i), 3, false, false, 30));
  EXPECT_FALSE(memory.RegisterReaction(&Someone(300), NpcAttackers::kReactAlways, false, false, 30)) << "full";
}

TEST_F(NpcMemoriesTest, TheRecentThreatRingReusesAgedOrRepeatedEntriesAndOverwritesItsFirstWhenFull) {
  RecentThreats& ring = RecentThreats::Get();
  zyn::Instance& first = Someone(100);
  ring.Note(&first);
  ring.Note(&first);
  EXPECT_EQ(ring.used, 1u) << "the same instance again reuses its entry";
  for (uint32_t i = 1; i < RecentThreats::kEntries; ++i) {
    world.clock.now += 10;
    ring.Note(&Someone(100 + i));
  }
  EXPECT_EQ(ring.used, RecentThreats::kEntries);
  world.clock.now += 10;
  zyn::Instance& late = Someone(300);
  ring.Note(&late);
  EXPECT_EQ(ring.entries[0].handle, late.handle) << "full and nothing aged: entry 0 is overwritten";

  // Entry 0 was overwritten just now and is exactly as old as the limit, while entry 1 is older.
  // That entry 1 is the one reused shows that an entry must be older than the limit to count as
  // aged.
  world.clock.now += RecentThreats::kDefaultAgeLimitMs;
  zyn::Instance& aged = Someone(301);
  ring.Note(&aged);
  EXPECT_EQ(ring.entries[1].handle, aged.handle) << "the first aged-out entry is reused";
  EXPECT_EQ(ring.used, RecentThreats::kEntries);
}

}  // namespace
