/*
 * Runs the nodes that pass, hold, count or route values through an action graph. As in the value
 * node tests, Rebuild makes one node from its data, Write feeds its inputs and Drain runs the
 * queued work; Frame adds an update pass for nodes that wait. Where Drain stands matters: values
 * written before the same Drain reach the node together, while a Drain between them makes them
 * separate arrivals, and many expected results depend on that. The last test goes further and lets
 * the world's trigger pass drive a node through real volumes, groups and listener lists.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/instance/Instance.h"
#include "engine/world/triggers/TriggerFrameSets.h"
#include "engine/world/triggers/TriggerLinks.h"
#include "engine/world/triggers/TriggerPass.h"
#include "engine/world/triggers/TriggerRegistry.h"
#include "engine/world/triggers/TriggerWorld.h"
#include "game/actiongraph/nodes/world/MiscTriggerGroupNode.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/support/InstanceFixtures.h"

namespace nodetest {
namespace {

using zyn::AGValue;

class FlowNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  std::vector<int32_t> Ints(uint32_t output) const {
    std::vector<int32_t> out;
    for (const AGValue& v : On(output)) out.push_back(v.AsInt());
    return out;
  }
};

TEST_F(FlowNodesTest, GatesPassBlockAndRouteByTheirCondition) {
  struct Case {
    int16_t type;
    Record record;
    uint32_t inputs;
    uint32_t outputs;
    std::vector<std::pair<uint32_t, AGValue>> writes;
    std::vector<uint32_t> expectedOutputs;
  };
  // For 204, input 1 carries the value, byte 0 is the starting block and byte 1 turns its meaning
  // round, so 1 and 1 let the value pass. Writing the block on input 0 sends nothing by itself.
  // For 206, byte 0 chooses the output: 1 gives output 0, and 0 gives output 1. 207 goes the other
  // way, with two value inputs and one output, so two writes end in one send.
  const Case cases[] = {
      {213, Record(), 1, 1, {{0, AGValue::Int(1)}}, {0}},
      {204, Record().U8(0, 0).U8(1, 0), 2, 1, {{1, AGValue::Int(1)}}, {0}},  // not blocked
      {204, Record().U8(0, 1).U8(1, 0), 2, 1, {{1, AGValue::Int(1)}}, {}},   // blocked
      {204, Record().U8(0, 1).U8(1, 1), 2, 1, {{1, AGValue::Int(1)}}, {0}},  // inverted
      {204, Record().U8(0, 0).U8(1, 0), 2, 1, {{0, AGValue::Bool(true)}}, {}},  // the block alone
      {206, Record().U8(0, 1), 2, 2, {{1, AGValue::Int(1)}}, {0}},
      {206, Record().U8(0, 0), 2, 2, {{1, AGValue::Int(1)}}, {1}},
      {207, Record().U8(0, 1), 3, 1, {{1, AGValue::Int(1)}, {2, AGValue::Int(2)}}, {0}},
      {214, Record(), 2, 1, {{0, AGValue::Int(1)}, {1, AGValue::Int(1)}}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.writes.size());
    Rebuild(c.type, c.record, c.inputs, c.outputs);
    for (const auto& [input, value] : c.writes) Write(input, value);
    Drain();
    // Two sends to one recorder in one pass show as one: count the route node's values apart.
    if (c.type == 214) {
      ASSERT_FALSE(On(0).empty());
      EXPECT_EQ(On(0).back().words[0], 0u) << "true first, then false";
      continue;
    }
    EXPECT_EQ(Outputs(), c.expectedOutputs);
  }
}

TEST_F(FlowNodesTest, AnyNodeSendsTheHighestWrittenOrQueuesEachInTurn) {
  // With byte 4 at 0 one value leaves for each activation. Inputs 1 and 3 were both written, so 30
  // from input 3 is sent and 10 is dropped.
  Rebuild(203, Record().I32(0, 4).U8(4, 0), 4, 1);
  Write(1, AGValue::Int(10));
  Write(3, AGValue::Int(30));
  Drain();
  EXPECT_EQ(Ints(0), (std::vector<int32_t>{30}));

  // With byte 4 at 1 nothing is dropped. The queue runs from the highest input down, so 20 from
  // input 2 leaves before 10 from input 0.
  Rebuild(203, Record().I32(0, 4).U8(4, 1), 4, 1);
  Write(0, AGValue::Int(10));
  Write(2, AGValue::Int(20));
  Drain();
  EXPECT_EQ(Ints(0), (std::vector<int32_t>{20, 10})) << "one value per deferred activation";
}

TEST_F(FlowNodesTest, CountsBeyondTheMaskOrTheRoomLeaveTheNodeWithoutPorts) {
  struct Case {
    int16_t type;
    int32_t count;
    uint32_t expectedInputs;
  };
  // Type 203 has one input per count, up to the 32 bits of its mask. Type 209 has two more than
  // its count, so 9 gives 11 and 10 is already too many, while -2 would come to 0 inputs and -3 to
  // fewer than none.
  const Case cases[] = {
      {203, 32, 32}, {203, 33, 0}, {203, -1, 0}, {209, 9, 11}, {209, 10, 0}, {209, -3, 0}, {209, -2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.count);
    Rebuild(c.type, Record().I32(0, c.count).U8(4, 0), 0, 0);
    EXPECT_EQ(Node().inputCount, c.expectedInputs);
  }
}

TEST_F(FlowNodesTest, HoldUntilAllSendsOnceEveryInputArrivedWithinTheFrameWhenAsked) {
  // A count of 1 means three inputs and three outputs. With byte 4 at 0 the inputs may arrive at
  // different times.
  Rebuild(209, Record().I32(0, 1).U8(4, 0), 3, 3);
  Write(0, AGValue::Int(1));
  Write(2, AGValue::Int(3));
  Drain();
  EXPECT_TRUE(sent.empty());
  Write(1, AGValue::Int(2));
  Drain();
  // The values leave in port order, although input 1 was the last to arrive.
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 1, 2}));

  // With byte 4 at 1 the inputs must all arrive within one frame.
  Rebuild(209, Record().I32(0, 1).U8(4, 1), 3, 3);
  Write(0, AGValue::Int(1));
  Write(2, AGValue::Int(3));
  Drain();
  Frame();  // an update pass between: the first two are forgotten
  Write(1, AGValue::Int(2));
  Drain();
  EXPECT_TRUE(sent.empty());
}

TEST_F(FlowNodesTest, HoldSendsTheLastValueAfterTheInputWorkRanOut) {
  Rebuild(208, Record(), 3, 3);
  // Both writes come before the Drain, so the node still holds the 1 when the 2 replaces it. Input
  // and output numbers correspond.
  Write(1, AGValue::Int(1));
  Write(1, AGValue::Int(2));
  Drain();
  EXPECT_EQ(Ints(1), (std::vector<int32_t>{2}));
}

TEST_F(FlowNodesTest, OnceLetsOneValueThroughUntilReset) {
  struct Case {
    uint8_t initiallyFired;
    std::vector<std::pair<uint32_t, int32_t>> writes;  // input 1 is the reset
    std::vector<int32_t> expected;
  };
  // A node that starts as fired lets nothing through until its reset. In the last case the reset
  // admits 3, which uses up the one pass, so 4 is stopped again.
  const Case cases[] = {
      {0, {{0, 1}, {0, 2}}, {1}},
      {1, {{0, 1}, {0, 2}}, {}},
      {1, {{1, 0}, {0, 3}, {0, 4}}, {3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.initiallyFired));
    Rebuild(211, Record().U8(0, 0).U8(3, c.initiallyFired), 2, 1);
    for (const auto& [input, value] : c.writes) {
      Write(input, input == 1 ? AGValue::Signal() : AGValue::Int(value));
      Drain();
    }
    EXPECT_EQ(Ints(0), c.expected);
  }
  // A reset and a value together let the value through.
  Rebuild(211, Record().U8(3, 1), 2, 1);
  // No Drain between the two writes, so they arrive together. The reset has to count first
  // although it was written second, or the 5 would be stopped.
  Write(0, AGValue::Int(5));
  Write(1, AGValue::Signal());
  Drain();
  EXPECT_EQ(Ints(0), (std::vector<int32_t>{5}));
}

TEST_F(FlowNodesTest, PersistentOnceKeepsItsStateInTheStoreAndUpdatesTheCheckpoint) {
  // Byte 0 keeps the fired state in the persistent store, and bytes 1 and 2 ask for an update of
  // checkpoint 7.
  Rebuild(211, Record().U8(0, 1).U8(1, 1).U8(2, 7), 2, 1);
  Write(0, AGValue::Int(1));
  Drain();
  Write(0, AGValue::Int(2));
  Drain();
  EXPECT_EQ(Ints(0), (std::vector<int32_t>{1}));
  // One update for two writes: the value that was stopped changes no state and leaves the
  // checkpoint alone.
  EXPECT_EQ(services.checkpoints, (std::vector<uint8_t>{7}));
  Write(1, AGValue::Signal());
  Drain();
  Write(0, AGValue::Int(3));
  Drain();
  // The list still holds the 1 from before the reset. The 2 is missing because it came while the
  // node had already fired.
  EXPECT_EQ(Ints(0), (std::vector<int32_t>{1, 3}));
}

TEST_F(FlowNodesTest, InputSwitchFillsSixteenOutputsThenDropsOrWraps) {
  for (uint8_t wrap : {0, 1}) {
    SCOPED_TRACE(int(wrap));
    Rebuild(215, Record().U8(1, wrap), 3, 16);
    // Seventeen values are one more than the sixteen outputs. The last one shows the difference:
    // it is dropped without wrapping, or lands on output 0 with it.
    for (int i = 0; i < 17; ++i) {
      Write(0, AGValue::Int(i));
      Drain();
    }
    std::vector<uint32_t> expected;
    for (uint32_t o = 0; o < 16; ++o) expected.push_back(o);
    if (wrap != 0) expected.push_back(0);
    EXPECT_EQ(Outputs(), expected);
    Clear();
    // The reset is tested from two states. Without wrapping the node had run out of outputs, and
    // with wrapping its next output would have been 1, so output 0 proves the reset both times.
    Write(1, AGValue::Signal());
    Drain();
    Write(0, AGValue::Int(99));
    Drain();
    EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0})) << "a reset starts again at output 0";
  }
}

TEST_F(FlowNodesTest, PreviousSendsTheValueBeforeTheCurrentOne) {
  Rebuild(317, Record(), 1, 1);
  for (int32_t v : {1, 2, 3}) {
    Write(0, AGValue::Int(v));
    Drain();
  }
  // The first value has none before it and sends nothing, so three writes give two sends.
  EXPECT_EQ(Ints(0), (std::vector<int32_t>{1, 2}));
}

TEST_F(FlowNodesTest, TriggerNextFrameWaitsAWholeStepWhenAsked) {
  struct Case {
    uint8_t wait;
    float scale;
    int expectedFrame;
  };
  // When asked to wait, the node adds up the time scale of each frame until it has a whole step:
  // 0.4, 0.8, 1.2 fires in the third frame, and 1.0 in the first. Without the wait it fires in the
  // first frame at any of these scales.
  const Case cases[] = {{1, 0.4f, 3}, {1, 1.0f, 1}, {0, 0.4f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    services.scale = c.scale;
    Rebuild(327, Record().U8(0, 0).U8(1, c.wait), 2, 2);
    Write(1, AGValue::Int(8));
    Write(0, AGValue::Signal());
    Drain();
    int fired = 0;
    // The limit of six frames ends the loop for a node that does not fire; fired then stays 0 and
    // the comparison below fails.
    for (int frame = 1; frame <= 6 && fired == 0; ++frame) {
      Frame();
      if (!On(0).empty()) fired = frame;
    }
    EXPECT_EQ(fired, c.expectedFrame);
    EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 1}));
    // The value written before the trigger is kept during the wait and leaves on output 1, after
    // the trigger on output 0.
    EXPECT_EQ(Ints(1), (std::vector<int32_t>{8}));
  }
}

TEST_F(FlowNodesTest, TriggerGroupEventsLeaveOnePerDeferredActivationByTheirPair) {
  using zyn::MiscTriggerGroupNode;
  struct Case {
    uint8_t firstPair;
    uint8_t secondPair;
    std::vector<uint32_t> expected;
  };
  // The flagged pair uses outputs 0 and 1 for enter and leave, the filtered pair 2 and 3. A pair
  // that is switched off drops its events, so {1, 0} keeps just the first two of the four.
  const Case cases[] = {{1, 1, {0, 1, 2, 3}}, {1, 0, {0, 1}}, {0, 1, {2, 3}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.firstPair) << int(c.secondPair));
    Rebuild(326, Record().U16(0, 3).U16(4, 2).U32(8, 0xABCD).U8(12, c.firstPair).U8(13, c.secondPair), 2, 4);
    auto& node = static_cast<MiscTriggerGroupNode&>(Node());
    EXPECT_EQ(node.FilterKey(), 0xABCDu);
    // All four events come in before the Drain, so the node has to queue them and send one per
    // activation, in the order they came.
    node.OnGroupEvent(11, MiscTriggerGroupNode::kFlaggedEnter);
    node.OnGroupEvent(12, MiscTriggerGroupNode::kFlaggedLeave);
    node.OnGroupEvent(13, MiscTriggerGroupNode::kFilteredEnter);
    node.OnGroupEvent(14, MiscTriggerGroupNode::kFilteredLeave);
    Drain();
    EXPECT_EQ(Outputs(), c.expected);
    Clear();
    node.OnGroupEvent(15, MiscTriggerGroupNode::kFlaggedEnter);  // the arrays start again
    Drain();
    // The event is a flagged one, so it comes out when the first pair is on and is dropped
    // otherwise.
    EXPECT_EQ(Outputs().size(), c.firstPair != 0 ? 1u : 0u);
  }
}

// A world whose instances' script types are a table and whose player-class instances a set;
// no players, offline, no script objects.
class GroupTriggerWorld final : public zyn::TriggerWorld {
 public:
  uint32_t PlayerCount() override { return 0; }
  zyn::Instance* PlayerInstance(uint32_t) override { return nullptr; }
  bool PlayerOutOfPlay(uint32_t) override { return false; }
  bool PlayerHidden(uint32_t) override { return false; }
  int32_t PlayerTeam(uint32_t) override { return 0; }
  bool IsNetworkGame() override { return false; }
  bool IsOwnedHere(zyn::Instance&) override { return true; }
  bool IsReplicaCopy(zyn::Instance&) override { return false; }
  bool IsPlayerClass(zyn::Instance& instance) override { return playerClass.count(&instance) != 0; }
  uint32_t ScriptHandle(zyn::Instance&) override { return 0; }
  bool HasScriptComponent(zyn::Instance& instance) override { return types.count(&instance) != 0; }
  bool ScriptTypeMatches(zyn::Instance& instance, uint32_t key) override {
    // The count check must come first: operator[] would add a missing instance with type 0, and
    // HasScriptComponent would answer true for it from then on.
    return types.count(&instance) != 0 && types[&instance] == key;
  }
  bool IsHandleLive(uint32_t) override { return false; }
  void RaisePlaneEvent(zyn::TriggerPlane&, uint32_t, zyn::Instance&) override {}
  void RaiseVolumeEvent(uint32_t, uint32_t, uint32_t, uint32_t) override {}
  void SendListenerEvent(void*, const char*, uint32_t) override {}

  // Keyed by address, so the entries hold as long as the instances they name stay where they are.
  std::map<zyn::Instance*, uint32_t> types;
  std::set<zyn::Instance*> playerClass;
};

// The trigger tables are the world's: each test of them starts and ends with them empty.
class TriggerTables {
 public:
  TriggerTables() { Clear(); }
  ~TriggerTables() { Clear(); }
  // A copy would clear the shared tables when it was destroyed, in the middle of a test.
  TriggerTables(const TriggerTables&) = delete;
  TriggerTables& operator=(const TriggerTables&) = delete;

 private:
  static void Clear() {
    zyn::ClearTriggerRegistries();
    zyn::ClearTriggerGroups();
    zyn::ClearTriggerFrameSets();
    zyn::ResetTriggerLinkPool();
  }
};

TEST_F(FlowNodesTest, TriggerGroupNodeHearsTheWorldsPassUntilDestroyed) {
  constexpr uint32_t kBandits = 0x55;
  TriggerTables tables;
  ::test::InstanceWorld instances;
  GroupTriggerWorld world;
  zyn::ScopedService<zyn::TriggerWorld> useWorld(zyn::TriggerWorldSlot(), world);
  Rebuild(326, Record().U16(0, 3).U16(4, 2).U32(8, kBandits).U8(12, 1).U8(13, 1), 2, 4);
  // Started: the node listens under (object-list index 3, group 2) for the bandits' group.
  const uint32_t key = zyn::TriggerListenerKey(3, 2);
  const zyn::TriggerListenerList* list = zyn::FindTriggerListenerList(key);
  // Starting the node was enough to put it in the list; no volume or instance exists yet.
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->pairs.size(), 1u);
  EXPECT_EQ(list->pairs[0].groupKey, kBandits);
  ASSERT_NE(zyn::FindTriggerGroup(kBandits), nullptr);

  zyn::Instance& gate = instances.Add(1);
  zyn::TriggerVolume volume;
  volume.owner = &gate;
  volume.shape = zyn::TriggerVolume::kSphere;
  volume.radius = 3.0f;
  volume.flags = zyn::TriggerVolume::kTestsMembers | zyn::TriggerVolume::kTestedMembers;
  // The link between volume and node: the volume reports to the listeners filed under this key,
  // the same one the node built from its list index and group.
  volume.listenerKey = key;
  ASSERT_GE(zyn::RegisterTriggerVolume(&volume), 0);
  // A bandit, a player-class bandit (a mount) and a farmer, which is of another type.
  zyn::Instance& bandit = instances.Add(21);
  zyn::Instance& mount = instances.Add(22);
  zyn::Instance& farmer = instances.Add(23);
  world.types = {{&bandit, kBandits}, {&mount, kBandits}, {&farmer, 0x66}};
  world.playerClass.insert(&mount);
  // Sets both ends of the step, because the pass tells entering from leaving by comparing the
  // previous position with the current one.
  const auto move = [](zyn::Instance& instance, float from, float to) {
    instance.previousPosition = {from, 0.0f, 0.0f, 0.0f};
    instance.position = {to, 0.0f, 0.0f, 0.0f};
  };
  zyn::UpdateWorldInstances();  // builds the group, settles the pass's first frame
  // From x = 10, outside the radius of 3, to the centre. The farmer makes the same move and must
  // cause no event, as its type is not in the node's group.
  for (zyn::Instance* each : {&bandit, &mount, &farmer}) move(*each, 10.0f, 0.0f);
  zyn::UpdateWorldInstances();
  Drain();
  // The mount enters on the flagged pair (output 0), the bandit on the filtered pair (2).
  EXPECT_EQ(On(0).size(), 1u);
  EXPECT_EQ(On(2).size(), 1u);
  // The counts above are checked without ending the test, so this guards the indexing when one of
  // them is wrong.
  if (On(0).size() == 1 && On(2).size() == 1) {
    EXPECT_EQ(On(0)[0].AsInt(), 22);
    EXPECT_EQ(On(2)[0].AsInt(), 21);
  }
  EXPECT_TRUE(On(1).empty() && On(3).empty());
  Clear();
  for (zyn::Instance* each : {&bandit, &mount, &farmer}) move(*each, 0.0f, 10.0f);
  zyn::UpdateWorldInstances();
  Drain();
  // Mount and bandit leave in the same pass and the order of their events is not fixed, so the
  // outputs are compared without regard to order: 1 for the mount, 3 for the bandit.
  std::multiset<uint32_t> outputs;
  for (uint32_t output : Outputs()) outputs.insert(output);
  EXPECT_EQ(outputs, (std::multiset<uint32_t>{1, 3}));

  // Destroyed: it leaves the list, and the group goes with its last listener.
  runtime.DestroyGraph(graph);
  graph = nullptr;
  // Looked up again because the earlier pointer refers to a list that is now gone.
  EXPECT_EQ(zyn::FindTriggerListenerList(key), nullptr);
  EXPECT_EQ(zyn::FindTriggerGroup(kBandits), nullptr);
}

}  // namespace
}  // namespace nodetest
