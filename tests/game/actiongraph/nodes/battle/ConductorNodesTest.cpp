// The battle-conductor nodes over a small world of NPCs: the conductor's switches and limits,
// its settings put back without an output, the wave target, members listed one a activation,
// counts and despawns by group, forced awareness, suppression, the closest and farthest NPC,
// cover given to the nearer NPC (or to nobody after another group's individual), and the
// status reports given out one a frame.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/events/ActionGraphValue.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/InstanceArray.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/ForcedAwarenessList.h"
#include "game/npc/NpcStatusEvent.h"
#include "game/npc/markers/UnitMarkers.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "tests/game/actiongraph/nodes/npc/NpcNodeFixture.h"
#include "tests/game/npc/UnitAiFixture.h"

namespace nodetest {
namespace battle_conductor_nodes {

using zyn::AGValue;

// The node types that Build and Rebuild take as their first argument. The two numbers after the
// record are how many inputs and outputs the node gets.
constexpr int16_t kChangeSettings = 1, kStatus = 2, kGetNumIndividuals = 6, kAttacksOnPlayer = 7,
                  kCallForHelp = 8, kDespawnNpcs = 9, kForceAwareness = 11, kGroupMembers = 12, kClosestEnemy = 13,
                  kGetDynamicDifficulty = 14, kSetDynamicDifficulty = 15, kGameDifficulty = 16, kTypeCount = 17,
                  kGroupUseCover = 18, kBroadcastSound = 19, kWaveTarget = 25, kAssaultAttackers = 26,
                  kSuppression = 27;

class ConductorNodesTest : public NpcNodeTest {
 protected:
  // The forced-awareness list is game-wide and outlives the fixture, so it is emptied here to keep
  // one test's records out of the next.
  ~ConductorNodesTest() override { ForcedAwarenessList::Clear(); }
  /// An NPC of the world's definition in the spawn group.
  NpcComponent* Member(uint32_t id, float x, int32_t group) {
    NpcComponent* npc = world.Spawn(id, {x, 0, 0, 0});
    EXPECT_NE(npc, nullptr);
    npc->spawnGroupId = group;
    // All members point at the one heardData, so a single write to its objectId changes the type
    // of all of them at once.
    npc->instance->objectData = &heardData;
    return npc;
  }
  // Reads the first word of each value sent on an output, which is where an instance id sits.
  std::vector<uint32_t> UnsignedOn(uint32_t output) const {
    std::vector<uint32_t> values;
    for (const AGValue& value : On(output)) values.push_back(value.words[0]);
    return values;
  }
  static zyn::Instance* ById(uint32_t id) { return zyn::FindInstanceByIntroID(id); }
  BattleConductor& conductor = BattleConductor::Get();
};

// For both switches input 1 forbids and input 0 allows. Forbidding comes first, so that allowing
// is seen to make a change and not just to find the flag already set.
TEST_F(ConductorNodesTest, SwitchesAttacksCallsForHelpAndTheDynamicDifficulty) {
  Build(kAttacksOnPlayer, Record(), 2, 0);
  Signals({1});
  EXPECT_EQ(conductor.controlFlags & BattleConductor::kAttacksOnPlayers, 0);
  Signals({0});
  EXPECT_NE(conductor.controlFlags & BattleConductor::kAttacksOnPlayers, 0);

  Rebuild(kCallForHelp, Record(), 2, 0);
  Signals({1});
  EXPECT_FALSE(conductor.IsLiveAfterHold(owner->instance->handle)) << "forbidden: no call for help may start";
  // Moving the clock far on shows that the ban is no timed hold that runs out by itself.
  world.clock.now += 3600000;
  EXPECT_FALSE(conductor.IsLiveAfterHold(owner->instance->handle)) << "however late it gets";
  Signals({0});
  EXPECT_TRUE(conductor.IsLiveAfterHold(owner->instance->handle)) << "allowed again at once";

  Rebuild(kSetDynamicDifficulty, Record().F32(4, 0.5f), 2, 1);
  Signals({0});
  EXPECT_FLOAT_EQ(conductor.dynamicDifficulty, 0.5f);
  ASSERT_EQ(On(0).size(), 1u);
  EXPECT_FLOAT_EQ(On(0)[0].AsFloat(), 0.5f);
  // A new node of another type reads the 0.5 back, so the value is kept in the conductor and not
  // in the node that set it.
  Rebuild(kGetDynamicDifficulty, Record(), 1, 1);
  Signals({0});
  ASSERT_EQ(On(0).size(), 1u);
  EXPECT_FLOAT_EQ(On(0)[0].AsFloat(), 0.5f);
  conductor.Reset();
  EXPECT_FLOAT_EQ(conductor.dynamicDifficulty, BattleConductor::kDefaultDynamicDifficulty);
}

TEST_F(ConductorNodesTest, TheAssaultLimitIsHeldToZeroToEight) {
  struct Case {
    int32_t data;
    uint8_t stored;
  };
  // The number has to be limited before it is narrowed to eight bits: -3 must end as 0, whereas a
  // plain cast to uint8_t would make it 253. The output fires even when the number was changed.
  for (const Case& c : {Case{12, 8}, Case{-3, 0}, Case{5, 5}}) {
    Rebuild(kAssaultAttackers, Record().I32(4, c.data), 1, 1);
    Signals({0});
    EXPECT_EQ(conductor.AssaultLimit(), c.stored) << c.data;
    EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0})) << c.data;
  }
}

// Output 0 carries the number and a second output then fires for the difficulty itself, which for
// difficulty 1 is output 2.
TEST_F(ConductorNodesTest, TheGameDifficultyIsSentThenItsOwnOutputFires) {
  zyn::PlayerProfile& profile = zyn::PlayerProfileManager::GetCurrentProfile();
  // The current profile is shared beyond this test, so its difficulty is kept here and put back at
  // the end.
  const int32_t before = profile.GetDifficulty();
  profile.SetDifficulty(1);
  Build(kGameDifficulty, Record(), 1, 4);
  Signals({0});
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 2}));
  ASSERT_FALSE(On(0).empty());
  EXPECT_EQ(On(0)[0].AsInt(), 1);
  profile.SetDifficulty(before);
}

// The flag is set before Build, so that building alone has to clear it, and set again before the
// signal, so that input 0 is tested separately.
TEST_F(ConductorNodesTest, SettingsGoBackToTheLevelsWithoutAnOutput) {
  conductor.controlFlags |= BattleConductor::kExplicitSettings;
  ASSERT_NE(Build(kChangeSettings, Record().U32(4, 0), 1, 0), nullptr);
  EXPECT_EQ(conductor.controlFlags & BattleConductor::kExplicitSettings, 0) << "at start the level's settings again";
  conductor.controlFlags |= BattleConductor::kExplicitSettings;
  Signals({0});
  EXPECT_EQ(conductor.controlFlags & BattleConductor::kExplicitSettings, 0) << "and on input 0";
  EXPECT_EQ(conductor.Settings(), nullptr);
  EXPECT_TRUE(sent.empty());
}

TEST_F(ConductorNodesTest, TheWaveTargetIsAnInstancesPositionUntilCleared) {
  Build(kWaveTarget, Record().U32(0, 999999), 3, 1);
  Signals({0});
  EXPECT_FALSE(conductor.HasWaveTarget()) << "an instance that does not resolve sets nothing";
  EXPECT_TRUE(sent.empty());
  // The id on input 1 takes the place of the record's 999999, and the target becomes the position
  // of the other NPC, at x 500.
  Write(1, AGValue::Unsigned(kOtherId));
  Signals({0});
  EXPECT_TRUE(conductor.HasWaveTarget());
  EXPECT_FLOAT_EQ(conductor.WaveTarget().x, 500.0f);
  // Clearing also sets the stored position back to zero and fires the output. The two outputs
  // expected below are the set and the clear, as the unresolved id fired none.
  Signals({2});
  EXPECT_FALSE(conductor.HasWaveTarget());
  EXPECT_FLOAT_EQ(conductor.WaveTarget().x, 0.0f);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 0}));
}

// The member of group 3 is spawned after the third of group 2, so the node has to pass over it and
// go on: the ids sent are 7200 to 7204, without 7300.
TEST_F(ConductorNodesTest, FiveMembersOfAGroupAreSentOverFiveActivations) {
  std::vector<uint32_t> expected;
  for (uint32_t i = 0; i < 5; ++i) {
    Member(7200 + i, 100.0f * static_cast<float>(i), 2);
    expected.push_back(7200 + i);
    if (i == 2) Member(7300, 0.0f, 3);  // another group between them
  }
  Build(kGroupMembers, Record().I32(4, 2).Size(10), 2, 1);
  Signals({0});
  EXPECT_EQ(UnsignedOn(0), expected) << "one on the input, the rest deferred, in the list's order";

  Clear();
  // The number on input 1 replaces the record's group. The eight are the five members, the one of
  // group 3, the owner and the other NPC.
  Write(1, AGValue::Int(-1));
  Signals({0});
  EXPECT_EQ(On(0).size(), 8u) << "a negative filter lists every live individual, the crate's owner too";
}

TEST_F(ConductorNodesTest, CountsAndTypeCountsFollowTheirFilters) {
  Member(7200, 0.0f, 2);
  Member(7201, 0.0f, 2)->dead = true;
  // Set after the spawns, this reaches all four NPCs through the object data they share. The
  // second count takes any group and finds three of them, as the dead member is left out.
  heardData.objectId = 77;
  Build(kGetNumIndividuals, Record().I32(4, 2).U8(8, 1).U8(12, 1), 2, 1);
  Signals({0});
  ASSERT_EQ(On(0).size(), 1u);
  EXPECT_EQ(On(0)[0].AsInt(), 1) << "group 2, not dead";

  Rebuild(kTypeCount, Record().I32(0, -1).U16(8, 77), 3, 1);
  Signals({0});
  ASSERT_EQ(On(0).size(), 1u);
  EXPECT_EQ(On(0)[0].AsInt(), 3) << "the owner, the other and the live member: the dead one is not counted";
}

// The number sent is how many NPCs the order reached. With byte 16 left at zero, the two members
// are only marked with despawnRequested.
TEST_F(ConductorNodesTest, DespawnsSendTheGroupAwayOrRemoveItAtOnce) {
  NpcComponent* a = Member(7200, 0.0f, 2);
  NpcComponent* b = Member(7201, 0.0f, 2);
  Build(kDespawnNpcs, Record().I32(4, 2).Size(17), 2, 1);
  Signals({0});
  ASSERT_EQ(On(0).size(), 1u);
  EXPECT_EQ(On(0)[0].AsInt(), 2);
  EXPECT_TRUE(a->despawnRequested && b->despawnRequested);
  EXPECT_FALSE(owner->despawnRequested) << "another group";

  // Byte 16 asks for removal at once. Group 9 is empty, and the node still sends its count, 0,
  // instead of staying silent.
  Rebuild(kDespawnNpcs, Record().I32(4, 9).U8(16, 1).Size(17), 2, 1);
  Signals({0});
  ASSERT_EQ(On(0).size(), 1u);
  EXPECT_EQ(On(0)[0].AsInt(), 0) << "nobody of group 9";
}

// Input 0 works on the game-wide list and input 3 on each NPC's own list, while the bool on input
// 2 chooses between adding and removing. A second add of the same instance leaves one record.
TEST_F(ConductorNodesTest, AwarenessIsForcedOnTheGameWideListAndOnEveryNpc) {
  Build(kForceAwareness, Record().U32(4, kCrateId).U8(8, 1), 4, 1);
  Signals({0});
  ASSERT_EQ(ForcedAwarenessList::Records().Count(), 1u);
  Signals({0});
  EXPECT_EQ(ForcedAwarenessList::Records().Count(), 1u) << "listed once";
  Signals({3});
  EXPECT_EQ(owner->levelOrders.forcedAwareness.Count(), 1u);
  EXPECT_EQ(other->levelOrders.forcedAwareness.Count(), 1u);
  Write(2, AGValue::Bool(false));
  // Both inputs are signalled together and share one output, which is why four outputs are
  // expected in all and not five.
  Signals({0, 3});
  EXPECT_EQ(ForcedAwarenessList::Records().Count(), 0u);
  EXPECT_EQ(owner->levelOrders.forcedAwareness.Count(), 0u);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 0, 0, 0})) << "each activation fires";
}

// The 2 at the start of the record is the group, not the mode: the mode comes from the input, and
// input 1 sets mode 1. Input 3 then hands the crate as target to group 2 only.
TEST_F(ConductorNodesTest, SuppressionModesAndTargetsReachTheGroup) {
  Member(7200, 0.0f, 2);
  // The owner is outside group 2, so finding it cleared shows that a change of mode is not limited
  // to the node's group.
  owner->suppressed = true;
  Build(kSuppression, Record().I32(0, 2).U32(20, kCrateId).Size(24), 6, 1);
  Signals({1});
  EXPECT_EQ(conductor.suppressionMode, 1u);
  EXPECT_FALSE(owner->suppressed) << "a new mode clears every individual's suppression";
  Signals({3});
  NpcComponent* member = GetInstanceNpcComponent(ById(7200));
  ASSERT_NE(member, nullptr);
  EXPECT_EQ(member->levelOrders.suppressionTarget, ById(kCrateId)->handle);
  EXPECT_EQ(owner->levelOrders.suppressionTarget, (zyn::InstanceHandle{0, 0})) << "another group";
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 0}));
}

// Seen from the point, the owner is at 0, the member at 300 and the other at 500. The smallest
// distance of 100 rules out the owner, so closest gives 300 and farthest gives the other. Output 0
// carries the id, output 1 the distance, and output 2 means that nothing was found.
TEST_F(ConductorNodesTest, TheClosestAndFarthestNpcBeyondTheSmallestDistance) {
  Member(7200, 300.0f, 2);
  // The reference is the point (0, 0, 0): the harness connects every input. Limits 10000, 100.
  const Record record = Record().F32(36, 10000.0f).F32(40, 100.0f).I32(8, -1).Size(53);
  Build(kClosestEnemy, record, 8, 3);
  Signals({2});
  EXPECT_EQ(UnsignedOn(0), (std::vector<uint32_t>{7200})) << "the owner at the point is within the smallest";
  ASSERT_EQ(On(1).size(), 1u);
  EXPECT_FLOAT_EQ(On(1)[0].AsFloat(), 300.0f);
  Clear();
  Signals({5});
  EXPECT_EQ(UnsignedOn(0), (std::vector<uint32_t>{kOtherId})) << "farthest";

  // The NPCs are still in the world after the reset, but the search goes through the conductor's
  // individuals, and that list is now empty.
  conductor.Reset();
  Clear();
  Signals({2});
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{2})) << "no individuals: nothing found";
}

// Loads a unit with a single cover point at x 450, so that two NPCs have to compete for it: the
// owner stands at 0, 450 away, and the other at 500, 50 away.
class ConductorCoverTest : public ConductorNodesTest {
 protected:
  ConductorCoverTest() { unit.Load(3); }
  /// One cover entry: unit 12, point 0, and the room the data keeps for its assignment.
  Record CoverRecord(int32_t group) const { return Record().I32(0, group).U32(8, 1).Words(12, {12, 0, 0, 0, 0}); }
  ::test::AiUnit unit{12, "cover 450 0 0 2\n"};
};

// Group -1 takes in both NPCs. The owner gets the point first and loses it when the other turns
// out to be nearer, so the result does not depend on who was asked first.
TEST_F(ConductorCoverTest, TwoNpcsAndOneFreePointGiveItToTheNearer) {
  Build(kGroupUseCover, CoverRecord(-1), 3, 1);
  Signals({0});
  EXPECT_EQ(other->GuardedPoint(), (NpcCoverRef{12, 0})) << "the other stands 50 from the point";
  EXPECT_FALSE(owner->GuardedPoint().IsSet()) << "the owner, 450 away, was displaced and found no other point";
  EXPECT_TRUE(sent.empty()) << "its output is never fired";
}

// The other is in the wanted group and near the point, yet gets no order: the owner comes first in
// the list, and its different group ends the whole order instead of being skipped.
TEST_F(ConductorCoverTest, AFirstIndividualOfAnotherGroupOrdersNobody) {
  other->spawnGroupId = 2;
  owner->spawnGroupId = 3;
  Build(kGroupUseCover, CoverRecord(2), 3, 1);
  Signals({0});
  EXPECT_FALSE(other->GuardedPoint().IsSet());
  EXPECT_FALSE(owner->GuardedPoint().IsSet());
}

// Reports 1 and 9 wait in the node and leave one per frame, on outputs 2 and 8. Report 13 is sent
// last but comes out first, on output 10, because it does not wait for a frame.
TEST_F(ConductorNodesTest, StatusReportsAreGivenOutOneAFrameAndTheIntensityAtOnce) {
  Build(kStatus, Record().I32(4, -1).U8(8, 1).Size(17), 3, 11);
  zyn::EventManager& events = *zyn::GetEventManager();
  const auto report = [&](int32_t code, zyn::Instance* about) {
    // A report about nobody carries a zero handle, as the intensity report does.
    const zyn::NpcStatusPayload status = {code, 0, about != nullptr ? about->handle : zyn::InstanceHandle{0, 0}, {0, 0}};
    events.Send(zyn::kNpcStatusEvent, about, sizeof status, &status, 0);
  };
  report(1, owner->instance);
  report(9, other->instance);
  report(13, nullptr);
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{10})) << "the peak at once";
  Clear();
  Frame();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{2})) << "the kill first";
  Frame();
  EXPECT_EQ(UnsignedOn(8), (std::vector<uint32_t>{kOtherId}));
  Clear();
  Frame();
  EXPECT_TRUE(sent.empty());

  // Input 1 switches the node off before the next report is sent, so the report is not stored and
  // the following frame has nothing to give out.
  Signals({1});
  report(1, owner->instance);
  Frame();
  EXPECT_TRUE(sent.empty()) << "disabled, it hears nothing";
}

TEST_F(ConductorNodesTest, AnAlarmSoundReachesTheConductorWithItsSource) {
  Build(kBroadcastSound, Record().U32(4, kCrateId).I32(8, 2).F32(12, 800.0f).Size(28), 7, 1);
  Signals({0});
  EXPECT_EQ(conductor.RecentAlarm(0).source, ById(kCrateId)->handle);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
  // An id on input 1 replaces the record's source. This one resolves to no instance, and the node
  // then fires no output, so a missing output tells the graph that no sound was made.
  Write(1, AGValue::Unsigned(999999));
  Clear();
  Signals({0});
  EXPECT_TRUE(sent.empty()) << "no source: nothing";
}

}  // namespace battle_conductor_nodes
}  // namespace nodetest
