/*
 * Checks who may take an attack channel on a target, through RequestAttackChannel, SetCooldowns
 * and AllowsAttackKind. A request can be turned down by the channel's definition, a linked
 * channel, a running cooldown, a holder that may not be displaced, a spared player, or the target
 * itself when it is queried. Holders and cooldown ends sit in the target's engagement record,
 * which the tests read back through Channel(). That record exists only after an attacker has been
 * enrolled, so tests that inspect or cool a channel first take one or request an engagement.
 */
#include <gtest/gtest.h>

#include "tests/game/npc/conductor/ConductorFixture.h"

namespace test {
namespace {

// The target refuses channel 6 to everyone and records who asked.
uintptr_t RefuseChannelSix(zyn::Instance*, uint32_t queryId) {
  // The query data is an untyped pointer, so the id has to match before the cast. Other queries
  // get 0, which refuses nothing.
  if (queryId != BattleConductor::kRefuseAttackQuery) return 0;
  const auto* query = static_cast<const BattleConductor::AttackQuery*>(zyn::Instance::QueryData());
  return query != nullptr && query->channel == 6 ? 1 : 0;
}

class AttackChannelsTest : public ConductorTest {
 protected:
  // Extends the channels of Channels(). 6 is open by definition, so a refusal there comes from the
  // target; 7 refuses outright; 8 is open itself but linked to 7; 9 has a global cooldown of 2 s
  // that outlasts its own 1.5 s.
  AttackChannelsTest() {
    packer::ConductorSettingsSource source = Channels();
    source.channels.push_back({6, 0, 1.0f, 0.0f, {}});
    source.channels.push_back({7, CooldownChannelDef::kRefused, 0.0f, 0.0f, {}});
    source.channels.push_back({8, 0, 0.0f, 0.0f, {7}});
    source.channels.push_back({9, 0, 1.5f, 2.0f, {}});
    Use(source);
  }
  // The duration of -1 leaves the cooldown times to the channel's definition.
  bool Ask(zyn::Instance& attacker, int32_t channel, AttackChannelMode mode, bool takeOver = false) {
    return conductor.RequestAttackChannel(&attacker, &target, channel, mode, takeOver, -1.0f);
  }
  zyn::Instance& target = instances.Add(1, nullptr, &RefuseChannelSix);
  zyn::Instance& near = Add(11, {100, 0, 0, 0});
  zyn::Instance& far = Add(12, {251, 0, 0, 0});
};

TEST_F(AttackChannelsTest, AskingOnlyMakesNoRecordAsksNoTargetAndChangesNoChannel) {
  EXPECT_TRUE(Ask(near, 3, AttackChannelMode::kAskOnly));
  EXPECT_TRUE(Ask(near, 6, AttackChannelMode::kAskOnly)) << "the target is not asked";
  EXPECT_EQ(conductor.RecordCount(), 0u);
  // The refusal does not undo the enrolment, so a false answer does not mean that nothing changed.
  EXPECT_FALSE(Ask(near, 6, AttackChannelMode::kTakeAndHold)) << "taking asks the target";
  EXPECT_EQ(conductor.RecordCount(), 1u) << "taking enrols the attacker first";
}

TEST_F(AttackChannelsTest, RefusedCoolingAndLinkedChannelsRefuse) {
  // Taking channel 4 gives the target a record in which the cooldown below can be kept. As near is
  // the holder itself, its own hold does not refuse it later.
  ASSERT_TRUE(Ask(near, 4, AttackChannelMode::kTakeAndHold));
  EXPECT_FALSE(Ask(near, 7, AttackChannelMode::kAskOnly)) << "its definition refuses";
  EXPECT_FALSE(Ask(near, 8, AttackChannelMode::kAskOnly)) << "a linked channel's definition refuses";
  conductor.SetCooldowns(&target, 4, -1.0f, 0.0f, true, false);
  EXPECT_FALSE(Ask(near, 4, AttackChannelMode::kAskOnly)) << "cooling down";
  EXPECT_FALSE(Ask(near, 3, AttackChannelMode::kAskOnly)) << "its linked channel 4 cools down";
  // Channel 4 uses its own 1 s, from 10000 to 11000 ms, and is open again at exactly 11000.
  // Channel 3 also links key 40, which has no definition and does not block it.
  shell.now += 1000;
  EXPECT_TRUE(Ask(near, 3, AttackChannelMode::kAskOnly));
}

TEST_F(AttackChannelsTest, AHeldChannelIsTakenOverOnlyWhenAllowedAndItsHolderIsFarOff) {
  // far stands 151 units farther from the target than near.
  ASSERT_TRUE(Ask(far, 4, AttackChannelMode::kTakeAndHold, false));
  EXPECT_FALSE(Ask(near, 4, AttackChannelMode::kAskOnly)) << "no take-over allowed";
  ASSERT_TRUE(Ask(far, 9, AttackChannelMode::kTakeAndHold, true));
  // Permission to displace comes from the holder's request: far allowed it when it took channel 9,
  // while near passes no take-over here. The flags are then replaced, so near's hold is not open
  // to take-over.
  EXPECT_TRUE(Ask(near, 9, AttackChannelMode::kTakeAndHold));
  EXPECT_EQ(Channel(target, 9).holder, near.handle);
  EXPECT_EQ(Channel(target, 9).flags, CooldownChannel::kHeld);
  // Exactly 150 units farther is not far enough.
  zyn::Instance& exactly = Add(14, {250, 0, 0, 0});
  // 250 - 100 = 150, and the holder must be more than 150 units farther away than the one asking.
  ASSERT_TRUE(conductor.RequestAttackChannel(&exactly, &target, 3, AttackChannelMode::kTakeAndHold, true, -1.0f));
  EXPECT_FALSE(Ask(near, 3, AttackChannelMode::kAskOnly));
  Forget(exactly);
  EXPECT_TRUE(Ask(near, 3, AttackChannelMode::kAskOnly)) << "a gone holder holds nothing";
  // A stale holder's flag is gone after a request that only asked.
  EXPECT_EQ(Channel(target, 3).flags & CooldownChannel::kHeld, 0u);
}

TEST_F(AttackChannelsTest, TakingAnUnsharedChannelBrieflyStartsItsCooldownAndKeepsTheHolder) {
  ASSERT_TRUE(Ask(near, 9, AttackChannelMode::kTakeBriefly));
  EXPECT_EQ(Channel(target, 9).holder, (zyn::InstanceHandle{0, 0}));
  // 10000 + 2000 = 12000 beats 10000 + 1500 = 11500. Channel 0, which has no definition, gets the
  // global end as well.
  EXPECT_EQ(Channel(target, 9).cooldownEnd, 12000u) << "the global 2 s is later than its own 1.5 s";
  EXPECT_EQ(Channel(target, 0).cooldownEnd, 12000u) << "the global duration on every channel";
  // Without this step the global cooldown would still refuse channel 5.
  shell.now += 2000;
  ASSERT_TRUE(Ask(near, 5, AttackChannelMode::kTakeBriefly, true)) << "a shared channel is taken";
  EXPECT_EQ(Channel(target, 5).holder, near.handle);
  // A brief take of a shared channel records the holder but does not set kHeld.
  EXPECT_EQ(Channel(target, 5).flags, CooldownChannel::kTakeOverAllowed);
}

TEST_F(AttackChannelsTest, PlayersAreSparedWhileAttacksOnThemAreOffAndBadKeysTouchNothing) {
  target.flags |= zyn::Instance::kPlayerFlag;
  conductor.controlFlags &= static_cast<uint8_t>(~BattleConductor::kAttacksOnPlayers);
  EXPECT_FALSE(Ask(near, 3, AttackChannelMode::kAskOnly));
  conductor.controlFlags |= BattleConductor::kAttacksOnPlayers;
  EXPECT_TRUE(Ask(near, 3, AttackChannelMode::kAskOnly));
  target.flags &= static_cast<uint16_t>(~zyn::Instance::kPlayerFlag);
  for (const int32_t key : {-1, 17, 40, 127}) {
    EXPECT_TRUE(Ask(near, key, AttackChannelMode::kTakeAndHold)) << key << ": no definition, nothing to refuse";
    conductor.SetCooldowns(&target, key, 5.0f, -1.0f, true, false);
    conductor.ReleaseChannel(&near, &target, key);
  }
  // A stray write from the loop above would show here as 10000 + 5000 = 15000 in the channel it
  // hit.
  for (uint32_t key = 0; key < EngagementRecord::kChannels; ++key)
    EXPECT_EQ(Channel(target, static_cast<int32_t>(key)).cooldownEnd, 0u) << key;
  EXPECT_FALSE(conductor.RequestAttackChannel(&near, nullptr, 3, AttackChannelMode::kTakeAndHold, false, 0.0f));
}

TEST_F(AttackChannelsTest, ResetForgetsRecordsAndAllowsAttacksOnPlayersAgain) {
  ASSERT_TRUE(Ask(near, 3, AttackChannelMode::kTakeAndHold));
  // Cleared first, so that both bits found afterwards must come from the reset.
  conductor.controlFlags = 0;
  conductor.Reset();
  EXPECT_EQ(conductor.RecordCount(), 0u);
  EXPECT_EQ(conductor.controlFlags, BattleConductor::kAttacksOnPlayers | BattleConductor::kIntensityEnabled)
      << "the reset also enables the battle intensity";
  EXPECT_EQ(conductor.Settings(), nullptr) << "the level names no settings";
}

TEST_F(AttackChannelsTest, AnAttackKindIsBarredOnlyByARefusedDefinitionOrASparedPlayer) {
  struct Case {
    int32_t kind;
    bool allowed;
    const char* why;
  };
  const Case cases[] = {
      {4, true, "an open channel"},
      {7, false, "its definition refuses"},
      {8, false, "a linked channel's definition refuses"},
      {30, true, "no definition restricts it"},
  };
  for (const Case& c : cases) EXPECT_EQ(conductor.AllowsAttackKind(&target, c.kind), c.allowed) << c.why;
  // The engagement gives the target a record, so the cooldown set next is real and the two answers
  // can differ: the kind stays allowed while the request for the channel is refused.
  ASSERT_TRUE(conductor.RequestEngagement(&near, &target, true));
  conductor.SetCooldowns(&target, 4, -1.0f, 0.0f, true, false);
  EXPECT_TRUE(conductor.AllowsAttackKind(&target, 4)) << "a cooldown is the channel request's business";
  EXPECT_FALSE(Ask(near, 4, AttackChannelMode::kAskOnly));
  EXPECT_FALSE(conductor.AllowsAttackKind(nullptr, 4));

  target.flags |= zyn::Instance::kPlayerFlag;
  conductor.controlFlags &= static_cast<uint8_t>(~BattleConductor::kAttacksOnPlayers);
  EXPECT_FALSE(conductor.AllowsAttackKind(&target, 4));
  EXPECT_FALSE(conductor.AllowsTarget(target));
  conductor.controlFlags |= BattleConductor::kAttacksOnPlayers;
  EXPECT_TRUE(conductor.AllowsAttackKind(&target, 4));
  EXPECT_TRUE(conductor.AllowsTarget(target));
  target.flags &= static_cast<uint16_t>(~zyn::Instance::kPlayerFlag);
  EXPECT_TRUE(conductor.AllowsTarget(near)) << "an instance without NPC or state control";
}

}  // namespace
}  // namespace test
