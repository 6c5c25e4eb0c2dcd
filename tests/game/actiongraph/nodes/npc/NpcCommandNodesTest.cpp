// The NPC command nodes: targets, flee and look-at, target offsets, awareness, waypoint sets
// and cover points that do not exist, guard mode on a network client, despawn refused while
// seen, threats sent, broadcast or dropped, calls for help, and the refusals of the held-object
// and puppet nodes.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventMessages.h"
#include "game/components/neighbours/ThreatStimulus.h"
#include "tests/game/actiongraph/nodes/npc/NpcNodeFixture.h"

namespace nodetest {
namespace npc_command_nodes {

using zyn::AGValue;

// Builds one command node at a time over a packed settings record, drives it through written
// inputs, and checks both what the owner NPC now holds and which outputs fired. Signal only writes
// an input and the node acts on it at Drain, so inputs written together are judged in one run.
// Fired outputs pile up until Clear or Rebuild, which is why several tests expect {0, 0} after two
// runs. The NPCs keep their state across a Rebuild within a test.
class NpcCommandNodesTest : public NpcNodeTest {};

TEST_F(NpcCommandNodesTest, ForcedCombatFleeAndNextAttackTargetsAreSetAndCleared) {
  Build(267, Record().U32(8, kOtherId).Size(17), 5, 1);
  Signal(0);
  Drain();
  EXPECT_EQ(owner->GetForcedTarget(), other->instance);
  // Input 4 turns the same start signal into a clear: the record still names the other NPC, yet
  // the forced target becomes null, and output 0 fires for the clear as well.
  Write(4, AGValue::Bool(true));
  Signal(0);
  Drain();
  EXPECT_EQ(owner->GetForcedTarget(), nullptr);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 0}));

  Rebuild(268, Record().U32(8, kOtherId).Size(13), 4, 1);
  Signal(0);
  Drain();
  EXPECT_EQ(owner->GetForcedFleeTarget(), other->instance);

  Rebuild(253, Record().U32(8, kOtherId).U8(12, 1).Size(14), 5, 1);
  Signal(0);
  Drain();
  EXPECT_EQ(owner->GetForcedNextAttackTarget(), other->instance);
  EXPECT_TRUE(owner->levelOrders.nextAttackFlag);
}

TEST_F(NpcCommandNodesTest, LookAtTakesTheSelectorOfTheDataAndClears) {
  Build(273, Record().U32(8, kOtherId).U8(16, 1).U8(18, 2).I32(20, 7), 4, 1);
  Signal(0);
  Drain();
  EXPECT_EQ(owner->lookAtTarget, other->instance->handle);
  // The 7 lands in slot 0 while slot 1 reads -1, so the selector decides which of the two slots
  // gets the value.
  EXPECT_EQ(owner->lookAtValues[0], 7) << "selector 2";
  EXPECT_EQ(owner->lookAtValues[1], -1);
  Signal(3);
  Drain();
  EXPECT_EQ(owner->lookAtTarget, (zyn::InstanceHandle{0, 0}));
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 0}));
}

TEST_F(NpcCommandNodesTest, TheTargetOffsetKeepsTheMaximumAtLeastTheMinimumAndClearWins) {
  // The record asks for minimum 5 and maximum 2. The maximum is raised to 5; the minimum is not
  // lowered to 2.
  Build(278, Record().F32(8, 5).F32(12, 2).F32(16, 1).U8(28, 1), 9, 2);
  Signal(0);
  Drain();
  EXPECT_EQ(owner->levelOrders.targetOffset.minimum, 5.0f);
  EXPECT_EQ(owner->levelOrders.targetOffset.maximum, 5.0f);
  EXPECT_EQ(owner->levelOrders.targetOffset.settings[0], 1.0f);
  EXPECT_TRUE(owner->levelOrders.targetOffset.flag);
  Clear();
  // Set and clear are both written before the single run, so only output 1 fires and the maximum
  // drops from 5 to 0.
  Signals({0, 1});
  EXPECT_EQ(owner->levelOrders.targetOffset.maximum, 0.0f);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1}));
}

TEST_F(NpcCommandNodesTest, ForcedAwarenessAddsAndRemovesTheInstance) {
  Build(269, Record().U32(8, kOtherId).U8(13, 1).Size(14), 5, 1);
  Signal(0);
  Drain();
  EXPECT_EQ(owner->levelOrders.forcedAwareness.Count(), 1u);
  // The instance stays the same and only the add-or-remove input changes, so the count must fall
  // from 1 to 0 instead of growing.
  Write(3, AGValue::Bool(false));
  Signal(0);
  Drain();
  EXPECT_EQ(owner->levelOrders.forcedAwareness.Count(), 0u);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 0}));
}

TEST_F(NpcCommandNodesTest, AWaypointSetTheUnitDoesNotHaveStopsTheSetTheNpcFollows) {
  // The NPC has to follow a set beforehand; otherwise the failed start would have nothing to stop
  // and output 0 would prove nothing.
  owner->markers.waypointSet = {3, 1};
  Build(280, Record().U16(16, 9).U16(18, 4).I32(24, -1), 4, 3);
  Signal(0);
  Drain();
  EXPECT_LT(owner->GetWaypointSet().index, 0);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
  Clear();
  Signal(3);
  Drain();
  EXPECT_TRUE(Outputs().empty()) << "nothing followed, nothing started";
}

TEST_F(NpcCommandNodesTest, ACoverPointThatIsAlreadyTheNextFiresNothing) {
  Build(274, Record().U16(8, 9).I32(12, 4).Size(17), 2, 1);
  Signal(0);
  Drain();
  EXPECT_TRUE(Outputs().empty()) << "no point, and none was next";
  // With a next cover set by hand, the same unresolved point now changes something: the reference
  // is cleared and output 0 fires. The output reports a change, not a request.
  owner->coverRefs[NpcComponent::kApproachedCover] = {2, 2};
  Signal(0);
  Drain();
  EXPECT_FALSE(owner->coverRefs[NpcComponent::kApproachedCover].IsSet());
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
}

TEST_F(NpcCommandNodesTest, GuardModeReleasesOfflineAndDoesNothingOnAClient) {
  owner->coverCheckActive = true;
  station.SetClient();
  Build(272, Record().U8(28, 1).Size(44), 7, 1);
  // Release and start are asked for together, and on a client neither may touch the guard state or
  // fire.
  Signals({2, 0});
  EXPECT_TRUE(owner->IsGuarding());
  EXPECT_TRUE(Outputs().empty());

  // The node is not rebuilt, so the role must be read when the node runs, not when it is built.
  station.SetOffline();
  Signals({2});
  EXPECT_FALSE(owner->IsGuarding());
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
  Clear();
  Signals({0});
  EXPECT_TRUE(Outputs().empty()) << "a point the unit does not have";
}

TEST_F(NpcCommandNodesTest, DespawnIsRefusedWhileSeenAndCancelled) {
  Build(244, Record().U8(20, 1), 3, 2);
  ASSERT_FALSE(owner->IsDespawnable());
  Signal(0);
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1}));
  EXPECT_FALSE(owner->despawnRequested);

  // The byte at offset 20 is now zero, so the request goes through although nothing has made the
  // owner despawnable since the first half. Input 2 then withdraws that request.
  Rebuild(244, Record().Size(21), 3, 2);
  Signal(0);
  Drain();
  EXPECT_TRUE(owner->despawnRequested);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
  Signal(2);
  Drain();
  EXPECT_FALSE(owner->despawnRequested);
}

TEST_F(NpcCommandNodesTest, NothingHeldAndAPuppetStartWithoutARequestAreRefused) {
  Build(245, Record().Size(8), 2, 3);
  Signal(0);
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1}));

  Rebuild(264, Record().Size(32), 4, 4);
  Signal(0);
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{3}));
  EXPECT_FALSE(owner->levelOrders.puppet);
}

// Every "threatenNpc" sent anywhere, with the instance it was sent with, heard as the NPCs'
// threat records hear it.
class ThreatEar final : public zyn::EventListener {
 public:
  // Registering for instance 0 with the global flag is meant to catch threats whichever instance
  // they are sent with, so a misdirected one shows up too.
  ThreatEar() {
    global = 1;
    Register(zyn::MakeEventId(kThreatenNpcEvent), 0, nullptr, kUnsetUserWord, kUnsetUserWord, kRegistered | kImmediate);
  }
  void HandleEvent(zyn::EventId id, zyn::Msg* msg) override {
    if (id != eventId) return;
    // The payload is copied by value, so the tests can read it after the message has been handled.
    heard.push_back(*static_cast<const ThreatStimulus*>(msg->GetPayload()));
    senders.push_back(msg->instanceId);
  }
  std::vector<ThreatStimulus> heard;
  std::vector<uint32_t> senders;
};

TEST_F(NpcCommandNodesTest, AThreatGoesToItsNpcOrIsBroadcastWithARadiusAndElseNowhere) {
  ThreatEar ear;
  Build(283, Record().U32(8, kCrateId).F32(24, 3).F32(28, 0).U8(32, 1).U8(38, 1).Size(44), 6, 1);
  Signal(0);
  Drain();
  EXPECT_TRUE(ear.heard.empty()) << "no NPC and radius 0";
  EXPECT_TRUE(Outputs().empty());

  // Only the radius changes from 0 to 400, and that alone turns the dropped threat into a
  // broadcast.
  Write(5, AGValue::Float(400));
  Signal(0);
  Drain();
  ASSERT_EQ(ear.heard.size(), 1u);
  // This reference points into the vector and may dangle once another threat is recorded, so read
  // it only before the next send.
  const ThreatStimulus& broadcast = ear.heard[0];
  EXPECT_EQ(broadcast.source, zyn::FindInstanceByIntroID(kCrateId));
  EXPECT_EQ(ear.senders[0], kCrateId) << "broadcast from the threat's source";
  EXPECT_EQ(broadcast.outerRadius, 400.0f);
  EXPECT_EQ(broadcast.amount, 3.0f);
  EXPECT_EQ(broadcast.radiusLimit, 1);
  EXPECT_EQ(broadcast.toLevel, 1);
  EXPECT_EQ(broadcast.distanceFalloff, 1);
  EXPECT_EQ(broadcast.hasPosition, 0);

  // The radius of 400 is still in place, but a named NPC takes precedence: the threat goes to it
  // and the radius limit is off.
  Write(1, AGValue::Unsigned(kOtherId));
  Write(3, AGValue::Vector(1, 2, 3));
  Signal(0);
  Drain();
  ASSERT_EQ(ear.heard.size(), 2u);
  EXPECT_EQ(ear.heard[1].radiusLimit, 0) << "sent to its NPC";
  EXPECT_EQ(ear.heard[1].hasPosition, 1);
  EXPECT_EQ(ear.heard[1].position.y, 2.0f);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 0}));

  // Naming an instance that is no NPC drops the threat. It does not fall back to a broadcast, even
  // with the radius still at 400, so the count stays at 2.
  Write(1, AGValue::Unsigned(kCrateId));
  Signal(0);
  Drain();
  EXPECT_EQ(ear.heard.size(), 2u) << "the threatened instance must be an NPC";
}

TEST_F(NpcCommandNodesTest, ACallForHelpRemembersAndTargetsTheInstance) {
  Build(241, Record().U32(8, 9999).Size(13), 3, 1);
  Signal(0);
  Drain();
  EXPECT_TRUE(Outputs().empty()) << "the instance must resolve";

  Write(2, AGValue::Unsigned(kOtherId));
  Signal(0);
  Drain();
  // One call has three effects on the owner: the instance becomes its target, enters its sense
  // memory, and the time for the next call is set.
  EXPECT_EQ(owner->GetTarget(), other->instance);
  EXPECT_NE(owner->senses.FindEntry(other->instance, 1, 0), nullptr);
  EXPECT_GT(owner->levelOrders.nextCallForHelpMs, 0u);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
}

TEST_F(NpcCommandNodesTest, AnObjectWithoutAUseIsRefusedAndTheUsesPhasesGoOutOneAFrame) {
  Build(285, Record().U32(8, kCrateId).Size(40), 9, 4);
  Signal(0);
  Drain();
  EXPECT_TRUE(Outputs().empty()) << "the crate offers no use, and nothing was in use";
  EXPECT_EQ(owner->FirstUsedObject(), nullptr);

  zyn::Instance* crate = zyn::FindInstanceByIntroID(kCrateId);
  // The node passes on these phases although its own request was refused above. Of the four
  // reports only the two sent by the owner about the crate count, and the third frame shows that
  // nothing follows them.
  SendNpcStatus(owner->instance, 16, crate);
  SendNpcStatus(owner->instance, 14, crate);
  SendNpcStatus(owner->instance, 15, other->instance);  // another object's phase
  SendNpcStatus(other->instance, 15, crate);            // another NPC's
  Frames(3);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1, 3}));
}

}  // namespace npc_command_nodes
}  // namespace nodetest
