/*
 * Checks who may engage an object and when. Each engaged object has a record that holds its
 * claimants, active or waiting, and its attack channels with their holders and cooldowns. Requests
 * create records and claimants, while releases, timeouts and vanished instances take them away
 * again. The order of calls matters, because one claimant's request can change what the next is
 * told. Times are shell milliseconds, and the cooldown values below count from 10000.
 */
#include <gtest/gtest.h>

#include "game/npc/NpcCombatAnswers.h"
#include "game/player/combat/CombatNpcs.h"
#include "tests/game/npc/conductor/ConductorFixture.h"

namespace test {
namespace {

using EngagementRecordsTest = ConductorTest;

TEST_F(EngagementRecordsTest, JoiningClaimantsWaitAndActivateOnlyBelowMaxActive) {
  packer::ConductorSettingsSource source;
  source.maxActive = 2;
  Use(source);
  zyn::Instance& player = Add(1);
  zyn::Instance& a = Add(11);
  zyn::Instance& b = Add(12);
  zyn::Instance& c = Add(13);
  // The last argument tells joining (true) from asking to become active (false). A joiner of a
  // record that already exists only waits, even while an active place is free.
  EXPECT_TRUE(conductor.RequestEngagement(&a, &player, true)) << "the first joiner of a new record is active";
  EXPECT_FALSE(conductor.RequestEngagement(&b, &player, true)) << "later joiners wait";
  EXPECT_TRUE(conductor.IsWaiting(&b, &player));
  EXPECT_FALSE(conductor.RequestEngagement(&c, &player, true));
  EXPECT_EQ(conductor.CountWaiting(&player), 2u);
  // With a active and a maximum of two, b gets the second place, so c is refused and stays
  // waiting.
  EXPECT_TRUE(conductor.RequestEngagement(&b, &player, false)) << "one active, max two";
  EXPECT_FALSE(conductor.RequestEngagement(&c, &player, false)) << "two active already";
  EXPECT_FALSE(conductor.TryActivateOn(&c, &player));
  EXPECT_TRUE(conductor.TryActivateOn(&a, &player)) << "already active";
  // Room means active places: three claimants are far from filling the record, but both active
  // places are taken.
  EXPECT_FALSE(conductor.HasClaimantRoom(&player));
  EXPECT_TRUE(conductor.HasClaimantRoom(&Add(2))) << "an object without a record has room";
}

TEST_F(EngagementRecordsTest, AskingOnANewObjectCreatesTheRecordWaitingThenActivates) {
  zyn::Instance& player = Add(1);
  zyn::Instance& squad = Add(11);
  // Unlike joining, asking on a new object first adds the claimant as waiting and answers false;
  // the same call again then activates it.
  EXPECT_FALSE(conductor.RequestEngagement(&squad, &player, false));
  EXPECT_TRUE(conductor.IsWaiting(&squad, &player));
  EXPECT_TRUE(conductor.RequestEngagement(&squad, &player, false)) << "no settings: one may be active";
  EXPECT_FALSE(conductor.IsWaiting(&squad, &player));
}

TEST_F(EngagementRecordsTest, ActiveClaimantsLapseAfterTheTimeoutWaitingOnesStay) {
  zyn::Instance& player = Add(1);
  zyn::Instance& a = Add(11);
  zyn::Instance& b = Add(12);
  zyn::Instance& c = Add(13);
  ASSERT_TRUE(conductor.RequestEngagement(&a, &player, true));
  ASSERT_FALSE(conductor.RequestEngagement(&b, &player, true));
  ASSERT_FALSE(conductor.RequestEngagement(&c, &player, true));
  // The limit is 8000 ms and has to be exceeded: at 8000 a still fills the one active place, at
  // 8001 it has lapsed and b takes over.
  shell.now += 8000;
  EXPECT_FALSE(conductor.RequestEngagement(&b, &player, false)) << "exactly the timeout: still active";
  shell.now += 1;
  EXPECT_TRUE(conductor.RequestEngagement(&b, &player, false)) << "the silent active one has lapsed";
  uint32_t count = 0;
  const EngagementClaimant* claimants = conductor.GetClaimants(&player, &count);
  ASSERT_EQ(count, 2u);
  // Of the three, b and c are left; c has asked for nothing since it joined and is kept because it
  // waits.
  for (uint32_t i = 0; i < count; ++i) EXPECT_NE(claimants[i].claimant, a.handle);
  EXPECT_TRUE(conductor.IsWaiting(&c, &player)) << "waiting claimants never lapse";
}

TEST_F(EngagementRecordsTest, AClaimantEngagesOneObjectAtATimeAndStaleOnesAreDropped) {
  packer::ConductorSettingsSource source;
  // Three active places, so that no refusal here can come from the maximum.
  source.maxActive = 3;
  Use(source);
  zyn::Instance& first = Add(1);
  zyn::Instance& second = Add(2);
  zyn::Instance& squad = Add(11);
  zyn::Instance& gone = Add(12);
  ASSERT_TRUE(conductor.RequestEngagement(&squad, &first, true));
  ASSERT_FALSE(conductor.RequestEngagement(&gone, &first, true));
  // Engaging the second object takes the squad off the first, which is left with one waiting
  // claimant.
  ASSERT_TRUE(conductor.RequestEngagement(&squad, &second, true));
  EXPECT_EQ(conductor.FindClaimant(&squad, conductor.FindRecord(&first)), -1) << "moved to the second object";
  Forget(gone);
  EXPECT_EQ(conductor.CountWaiting(&first), 0u) << "a removed instance is no claimant";
  Forget(first);
  // The second object's record was made after the first's and now has index 0, so an index from
  // FindRecord must not be kept across a call that may drop records.
  EXPECT_EQ(conductor.FindRecord(&second), 0) << "the dead object's record went first";
  EXPECT_EQ(conductor.RecordCount(), 1u);
}

TEST_F(EngagementRecordsTest, EightRecordsAndEightClaimantsAreTheLimits) {
  zyn::Instance& squad = Add(11);
  for (uint32_t i = 0; i < BattleConductor::kMaxRecords; ++i)
    EXPECT_TRUE(conductor.RequestEngagement(&Add(100 + i), &Add(200 + i), true));
  EXPECT_EQ(conductor.AddRecord(&Add(400)), -1) << "a ninth record is refused, never written past the table";
  EXPECT_FALSE(conductor.RequestEngagement(&squad, &Add(401), true));
  EXPECT_EQ(conductor.RecordCount(), BattleConductor::kMaxRecords);
  // The table is full, so it is emptied before the limit on claimants is tried on a single object.
  conductor.Reset();
  zyn::Instance& player = Add(1);
  for (uint32_t i = 0; i < EngagementRecord::kMaxClaimants; ++i) conductor.RequestEngagement(&Add(300 + i), &player, true);
  EXPECT_FALSE(conductor.RequestEngagement(&squad, &player, true));
  // A false answer could also mean waiting; -1 shows that the ninth claimant was not added at all.
  EXPECT_EQ(conductor.FindClaimant(&squad, conductor.FindRecord(&player)), -1);
}

TEST_F(EngagementRecordsTest, CooldownsRunOnTheChannelItsLinksAndEveryChannelForTheGlobalDuration) {
  Use(Channels());
  zyn::Instance& player = Add(1);
  ASSERT_EQ(conductor.AddRecord(&player), 0);
  // A negative duration asks for the defined one. Channel 3 runs 2 s to 12000, its link 4 runs 1 s
  // to 11000, and the global 0.5 s takes the other channels to 10500 without shortening these two.
  conductor.SetCooldowns(&player, 3, -1.0f, -1.0f, false, false);
  EXPECT_EQ(Channel(player, 3).cooldownEnd, 12000u);
  EXPECT_EQ(Channel(player, 4).cooldownEnd, 11000u) << "linked: its own duration";
  EXPECT_EQ(Channel(player, 0).cooldownEnd, 10500u) << "global";
  conductor.SetCooldowns(&player, 20, 1.0f, 4.0f, false, false);
  EXPECT_EQ(Channel(player, 3).cooldownEnd, 14000u) << "an unknown channel still applies the global duration";
  conductor.SetCooldowns(&player, 20, -1.0f, 4.0f, false, false);
  EXPECT_EQ(Channel(player, 3).cooldownEnd, 14000u) << "no definition and no duration: nothing";
  // Overwriting with zero seconds writes 0, not the current time.
  conductor.SetCooldowns(&player, 4, 0.0f, 0.0f, true, true);
  EXPECT_EQ(Channel(player, 4).cooldownEnd, 0u) << "overwrite clears";
  // Zero means success here, so a channel that is not shared has to give something else.
  EXPECT_NE(conductor.SetCooldownsShared(&player, 3, 1.0f, 0.0f, false), 0) << "not shared";
  // Channel 5 has a defined duration of 3 s, so it ends at 10000 + 3000.
  EXPECT_EQ(conductor.SetCooldownsShared(&player, 5, -1.0f, 0.0f, false), 0);
  EXPECT_EQ(Channel(player, 5).cooldownEnd, 13000u);
}

TEST_F(EngagementRecordsTest, ARecordWithoutClaimantsLivesWhileAnUnheldCooldownRuns) {
  Use(Channels());
  zyn::Instance& player = Add(1);
  zyn::Instance& other = Add(2);
  ASSERT_EQ(conductor.AddRecord(&player), 0);
  conductor.SetCooldowns(&player, 4, -1.0f, 0.0f, true, false);
  // Looking up an object without a record gives -1, and dead records are dropped before the count
  // is read.
  EXPECT_EQ(conductor.FindRecord(&other), -1);
  EXPECT_EQ(conductor.RecordCount(), 1u) << "channel 4 cools down until 11000";
  // A cooldown is over at its end time itself, so at 11000 nothing keeps the record any longer.
  shell.now = 11000;
  EXPECT_EQ(conductor.FindRecord(&other), -1);
  EXPECT_EQ(conductor.RecordCount(), 0u);
}

TEST_F(EngagementRecordsTest, ReleasingGivesTheChannelBackAndFreesAGoneHoldersChannels) {
  Use(Channels());
  zyn::Instance& player = Add(1);
  zyn::Instance& npc = Add(11);
  zyn::Instance& other = Add(12);
  // The request creates the record and makes the NPC a claimant as well as the holder of channel
  // 3.
  ASSERT_TRUE(conductor.RequestAttackChannel(&npc, &player, 3, AttackChannelMode::kTakeAndHold, false, 0.0f));
  conductor.RequestEngagement(&other, &player, true);  // keeps the record once the NPC is gone
  conductor.SetCooldowns(&player, 3, -1.0f, 0.0f, true, false);
  conductor.ReleaseChannel(&other, &player, 3);
  EXPECT_EQ(Channel(player, 3).holder, npc.handle) << "only its holder gives it back";
  // The cooldowns set above, up to 12000 and 11000, are cut back to the present, 10000.
  conductor.ReleaseChannel(&npc, &player, 3);
  EXPECT_EQ(Channel(player, 3).holder, (zyn::InstanceHandle{0, 0}));
  EXPECT_EQ(Channel(player, 3).flags, 0u);
  EXPECT_EQ(Channel(player, 3).cooldownEnd, 10000u) << "its cooldown ends now";
  EXPECT_EQ(Channel(player, 4).cooldownEnd, 10000u) << "and its linked one's";
  // Granted at once, since a cooldown that ends now no longer blocks the channel.
  ASSERT_TRUE(conductor.RequestAttackChannel(&npc, &player, 4, AttackChannelMode::kTakeAndHold, false, 0.0f));
  // The null object and the key -1 name no particular record or channel: the NPC's hold on channel
  // 4 and its claim are found without them.
  EXPECT_EQ(conductor.ReleaseInstance(&npc, nullptr, -1), 1u);
  EXPECT_EQ(Channel(player, 4).flags & CooldownChannel::kHeld, 0u);
  EXPECT_EQ(conductor.FindClaimant(&npc, conductor.FindRecord(&player)), -1);
  conductor.ReleaseInstance(&npc, &player, 99);  // a key past the channels touches none
}

TEST_F(EngagementRecordsTest, AnInstanceThatGoesLeavesItsClaimsChannelsAndAssaultSlot) {
  // Has to come first, because the call to ForgetInstance below goes through the service installed
  // here.
  InstallNpcCombatAnswers();
  Use(Channels());
  zyn::Instance& player = Add(1);
  zyn::Instance& npc = Add(11);
  zyn::Instance& other = Add(12);
  ASSERT_TRUE(conductor.RequestAttackChannel(&npc, &player, 4, AttackChannelMode::kTakeAndHold, false, 0.0f));
  // A second claimant keeps the record alive, so channel 4 can still be read after the NPC is
  // forgotten.
  conductor.RequestEngagement(&other, &player, true);
  ASSERT_TRUE(conductor.TryAddAssaulter(&npc));
  // This one call has to clear all three: the claim, the held channel and the assault slot, which
  // is counted apart from the records.
  zyn::GetCombatNpcs().ForgetInstance(npc);
  EXPECT_EQ(conductor.FindClaimant(&npc, conductor.FindRecord(&player)), -1);
  EXPECT_EQ(Channel(player, 4).flags & CooldownChannel::kHeld, 0u);
  EXPECT_EQ(conductor.AssaulterCount(), 0u);
}

}  // namespace
}  // namespace test
