/*
 * Runs single action graph nodes that hold, store, compare or look up values. A test lays out the
 * node's data by byte offset in a Record, has Rebuild make a graph around it, writes to its
 * inputs, lets Drain run the queued work, then checks which outputs were sent to, in what order
 * and with which values. Rebuild starts with no recorded sends, but global variables and
 * persistent values outlive the node, so several tests read back through a second node what the
 * first one stored. Some tests destroy the graph by hand, because their local instances and
 * services would otherwise go before the fixture's graph does.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/anim/graph/components/AnimBuiltInValues.h"
#include "engine/anim/graph/components/AnimatedComponentArray.h"
#include "engine/anim/graph/components/NamedValueComponent.h"
#include "engine/core/statics/Service.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/core/variables/VariableTable.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceNetObjects.h"
#include "game/actiongraph/ActionGraphData.h"
#include "game/actiongraph/ActionGraphInstance.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "tests/support/IndexedUnit.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/QuietServices.h"

namespace nodetest {
namespace {

using zyn::AGValue;

class DataNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  // GoogleTest makes a new fixture for each test, so global variables set by one test are gone in
  // the next, while they last across the Rebuild calls within a test.
  DataNodesTest() { zyn::CreateGlobalVariableTable(); }
  // The graph goes before the variable table, so no node outlives the table it reads and writes.
  // Tests that have already destroyed their graph leave the pointer null, which skips the first
  // step.
  ~DataNodesTest() override {
    if (graph != nullptr) runtime.DestroyGraph(graph);
    graph = nullptr;
    zyn::DestroyGlobalVariableTable();
  }
  // Gives the bit pattern of a float, since node data holds its values as 32-bit words: 1.0f
  // becomes 0x3F800000, not 1.
  static uint32_t Word(float f) {
    uint32_t w;
    memcpy(&w, &f, 4);
    return w;
  }
  // An array or selector of int elements 10, 20, 30 ...
  static Record Elements(int32_t count) {
    // The count sits at offset 0 and a zero word at 4. The elements follow from 8 in steps of 16
    // bytes, so three of them start at 8, 24 and 40.
    Record record = Record().I32(0, count).I32(4, 0);
    for (int32_t i = 0; i < count; ++i) record.Value(8 + 16 * i, zyn::kGraphTypeInt, uint32_t(10 * (i + 1)));
    return record;
  }
  // A value without a string and a string without text both come back as "", so a comparison with
  // "" accepts either.
  std::string TextOf(const AGValue& value) const {
    return value.string != nullptr && value.string->Text() != nullptr ? value.string->Text() : "";
  }
};

TEST_F(DataNodesTest, ArraySendsTheElementOfAOneBasedIndex) {
  struct Case {
    int32_t index;
    std::vector<int32_t> expected;
  };
  // Three elements make 1 to 3 the valid indices. The values 0, 4 and -1 must send nothing at all,
  // rather than the nearest element.
  const Case cases[] = {{0, {}}, {4, {}}, {-1, {}}, {3, {30}}, {1, {10}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    // Rebuild takes the node type, its data and the numbers of inputs and outputs. A new node for
    // each index also empties the record of sends, so On(0) holds this case's values alone.
    Rebuild(41, Elements(3), 5, 1);
    Write(0, AGValue::Int(c.index));
    Drain();
    std::vector<int32_t> got;
    for (const AGValue& v : On(0)) got.push_back(v.AsInt());
    EXPECT_EQ(got, c.expected);
  }
}

TEST_F(DataNodesTest, ArrayShuffleReordersItsElementsForGood) {
  Rebuild(41, Elements(5), 7, 1);
  // The shuffle input comes after the index and the elements: with five elements that is input 6
  // of 7.
  Write(6, AGValue::Signal());
  Drain();
  std::vector<int32_t> order;
  for (int32_t i = 1; i <= 5; ++i) {
    Write(0, AGValue::Int(i));
    Drain();
    // Sends pile up over the loop, so the latest one answers the index just written.
    order.push_back(On(0).back().AsInt());
  }
  // The shuffled order is not fixed, so the test sorts the five reads and expects 10 to 50 once
  // each. An element lost or doubled by the shuffle would show here.
  std::vector<int32_t> sorted = order;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int32_t>{10, 20, 30, 40, 50})) << "a permutation";
}

TEST_F(DataNodesTest, SelectorRoutesByIndex) {
  Rebuild(43, Elements(3), 4, 3);
  // The index counts from one and the outputs from zero: index 2 sends the second element, 20, on
  // output 1.
  Write(0, AGValue::Int(2));
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1}));
  EXPECT_EQ(On(1)[0].AsInt(), 20);
}

TEST_F(DataNodesTest, CountsAboveTenOrTailsOutsideTheDataGetNoPorts) {
  // Eleven elements is one above the limit of ten. A refused node is recognised by its input count
  // of 0.
  Rebuild(41, Elements(11), 0, 0);
  EXPECT_EQ(Node().inputCount, 0u);
  // Three elements need 8 + 3 * 16 = 56 bytes, but the data ends at 40.
  Rebuild(41, Record().I32(0, 3).I32(4, 0).Size(8 + 2 * 16), 0, 0);  // the third record is missing
  EXPECT_EQ(Node().inputCount, 0u);
  // Two value records would just fit, as 168 + 2 * 16 = 200, yet the node is still refused. The
  // full layout has room for ten of them whatever the count says, and ends at 328.
  Rebuild(42, Record().I32(0, 2).Size(200), 0, 0);  // the value records are cut short
  EXPECT_EQ(Node().inputCount, 0u);
}

TEST_F(DataNodesTest, TableMatchesKeysAsValuesCompare) {
  struct Case {
    AGValue lookup;
    std::vector<int32_t> expected;
  };
  // Keys: float 1.0005, int 1, bool true (1), string "gate"; values 100, 200, 300, 400.
  Record record = Record().I32(0, 4);
  // Key records start at 4 and lie 16 bytes apart, at 4, 20, 36 and 52. The value records form a
  // block of their own from 168, and a key and its value share the same position in their blocks.
  record.Value(4, zyn::kGraphTypeFloat, Word(1.0005f)).Value(20, zyn::kGraphTypeInt, 1);
  // The string key's word lies eight bytes into its record, at 60. Value lays the record down
  // first, then Text puts the reference to "gate" into that word.
  record.Value(36, zyn::kGraphTypeBool, 1).Value(52, zyn::kGraphTypeString, 0).Text(52 + 8, "gate");
  for (int i = 0; i < 4; ++i) record.Value(168 + 16 * i, zyn::kGraphTypeInt, uint32_t(100 * (i + 1)));
  record.Size(168 + 160);
  // The first matching key wins. Int 1 equals the second key exactly, but the float 1.0005 before
  // it is just 0.0005 away, so the answer is 100 and not 200. Bool true stops at the same float,
  // before it gets to its own kind in third place. Strings must match in letter case.
  const Case cases[] = {
      {AGValue::Int(1), {100}},              // an int matches a float within 0.001
      {AGValue::Bool(true), {100}},          // true matches a float near 1.0
      {AGValue::Int(2), {}},
      {AGValue::String("gate"), {400}},
      {AGValue::String("Gate"), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lookup.kind);
    Rebuild(42, record, 5, 1);
    Write(0, c.lookup);
    Drain();
    std::vector<int32_t> got;
    for (const AGValue& v : On(0)) got.push_back(v.AsInt());
    EXPECT_EQ(got, c.expected);
  }
  // The lookups are released after the loop above has written the last of them. A copy is used
  // because the cases are const.
  for (const Case& c : cases) {
    AGValue copy = c.lookup;
    copy.Release();
  }
}

TEST_F(DataNodesTest, StringsSetJoinAndCompare) {
  // Nothing is written to this node: built with byte 4 set to 1, it has sent its text by the time
  // Rebuild returns.
  Rebuild(524, Record().Text(0, "harbour").U8(4, 1), 2, 1);
  ASSERT_EQ(On(0).size(), 1u);
  EXPECT_EQ(TextOf(On(0)[0]), "harbour");

  struct Join {
    size_t a, b;
    bool sent;
  };
  // The joined text may be 512 characters long: 300 + 212 is sent whole, while 300 + 213 = 513
  // sends nothing, rather than a shortened text.
  for (const Join& j : {Join{300, 212, true}, Join{300, 213, false}}) {
    SCOPED_TRACE(j.b);
    Rebuild(523, Record().Text(0, std::string(j.a, 'a')).Text(4, std::string(j.b, 'b')), 3, 1);
    Write(0, AGValue::Signal());
    Drain();
    ASSERT_EQ(On(0).size(), j.sent ? 1u : 0u);
    if (j.sent) {
      EXPECT_EQ(TextOf(On(0)[0]).size(), 512u);
    }
  }

  // The two texts differ in letter case alone, so the byte at 8 decides the result. Output 0 is
  // sent to first either way, followed by 1 for equal texts or 2 for different ones.
  for (uint8_t ignoreCase : {1, 0}) {
    Rebuild(522, Record().Text(0, "Abc").Text(4, "aBC").U8(8, ignoreCase), 4, 3);
    Write(0, AGValue::Signal());
    Drain();
    EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, ignoreCase != 0 ? 1u : 2u}));
  }
}

TEST_F(DataNodesTest, TextReferencesOutsideTheBlockReadAsEmpty) {
  // The word names an address far outside the graph's block.
  Rebuild(524, Record().U32(0, 0x10).U8(4, 1), 2, 1);
  // The node still sends its value; the reference it can't follow costs the text, not the send.
  ASSERT_EQ(On(0).size(), 1u);
  EXPECT_EQ(TextOf(On(0)[0]), "");
}

TEST_F(DataNodesTest, TheParachuteVariableAlsoSetsTheRemapDevicesFlag) {
  struct Case {
    const char* name;
    uint8_t value;
    std::vector<bool> expected;  // the parachute-disabled values handed on
  };
  // The flag handed on is the reverse of the variable: enabled 1 gives disabled false, and 0 gives
  // true. Other names, including the same one in lower case, hand nothing on.
  const Case cases[] = {
      {"Controllable_Parachute_Enabled", 1, {false}},
      {"Controllable_Parachute_Enabled", 0, {true}},
      {"controllable_parachute_enabled", 0, {}},  // exact letter case only
      {"ag_test_flag", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The services outlive the node, so Rebuild does not empty this list.
    services.parachuteDisabled.clear();
    // In this node's data the word at 0 picks the scope, 0 for global and 2 for an instance, and
    // the word at 4 the kind, here 0 for bool. The name is at 8, the value at 12 and, for the
    // instance scope, the instance id at 16.
    Rebuild(322, Record().I32(0, 0).I32(4, 0).Text(8, c.name).U8(12, c.value).Size(20), 4, 1);
    Write(0, AGValue::Signal());
    Drain();
    EXPECT_EQ(services.parachuteDisabled, c.expected);
    // The done output fires whether or not a flag was handed on.
    EXPECT_EQ(On(0).size(), 1u);
  }
}

TEST_F(DataNodesTest, NamedValuesAreSetReadAndCleared) {
  // Global int: set 42, then read it back.
  Rebuild(322, Record().I32(0, 0).I32(4, 1).Text(8, "ag_test_count").I32(12, 42).Size(20), 4, 1);
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(On(0).size(), 1u);
  // Reading the variable directly proves the write by itself, without relying on the reading node
  // tested next.
  EXPECT_EQ(zyn::VariableRef("global.ag_test_count").GetInt(), 42);

  // The reading node has its name at 12, not at 8 as the writing node does; its word at 8 is the
  // animation flag.
  Rebuild(311, Record().I32(0, 0).I32(4, 1).Text(12, "ag_test_count").Size(20), 3, 2);
  Write(0, AGValue::Signal());
  Drain();
  // The value leaves on output 1 before done on output 0, so whatever done starts can already rely
  // on the value.
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1, 0}));
  EXPECT_EQ(On(1)[0].AsInt(), 42);

  Rebuild(311, Record().I32(0, 0).I32(4, 1).Text(12, "ag_test_missing").Size(20), 3, 2);
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(On(1).at(0).AsInt(), 0) << "a missing int reads 0, then done";

  // Rotation (0, 0, 0) is stored as the identity quaternion.
  Rebuild(323, Record().I32(0, 0).I32(4, 4).Text(8, "ag_test_turn").Size(28), 4, 1);
  Write(0, AGValue::Signal());
  Drain();
  const zyn::Vector4 q = zyn::VariableRef("global.ag_test_turn").GetQuaternion();
  // Copying the zeros straight into the variable would leave w at 0, so a w of 1 shows that the
  // angles were converted.
  EXPECT_FLOAT_EQ(q.w, 1.0f);
  EXPECT_FLOAT_EQ(q.x, 0.0f);

  // A bool read fires true or false after the value.
  Rebuild(322, Record().I32(0, 0).I32(4, 0).Text(8, "ag_test_flag").U8(12, 1).Size(20), 4, 1);
  Write(0, AGValue::Signal());
  Drain();
  Rebuild(311, Record().I32(0, 0).I32(4, 0).Text(12, "ag_test_flag").Size(20), 3, 4);
  Write(0, AGValue::Signal());
  Drain();
  // Value on 1, then the true branch on 2, and done on 0 last.
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1, 2, 0}));
}

// Built-in sources under which the instance uses a source override.
class OverridingSources final : public zyn::AnimBuiltInSources {
 public:
  void TimeScaleFactors(float* first, float* second) const override { *first = *second = 1.0f; }
  bool LastDamage(const zyn::Instance*, zyn::AnimDamageView*) const override { return false; }
  // This is the answer the test below reads back, as the int 1.
  bool UsesSourceOverride(const zyn::Instance*) const override { return true; }
};

// An instance's computed animation values answer by the name their component was last given:
// a read with the animation flag names itself first; one without leaves the component as it was.
TEST_F(DataNodesTest, AnAnimationValueReadNamesItselfToTheInstancesAnimatedComponent) {
  ::test::InstanceWorld instances;
  zyn::Instance& deer = instances.Add(61);
  zyn::AnimatedComponents().Construct("AnimatedComponentArray");
  zyn::AnimatedComponent* animated = zyn::CreateAnimatedComponent(deer, zyn::Skeleton(nullptr, 0));
  ASSERT_NE(animated, nullptr);
  OverridingSources sources;
  // Declared after the sources, so at the end of the test the service slot lets go of them before
  // they are destroyed.
  zyn::ScopedService<zyn::AnimBuiltInSources> useSources(zyn::AnimBuiltInSourcesSlot(), sources);
  // Scope 2 with id 61 aims the read at the deer. The flag at 8 is left open, and each case fills
  // it in on its own copy of the record.
  const Record read = Record().I32(0, 2).I32(4, 1).Text(12, "instance_isusingsourceinstanceoverride").U32(16, 61);
  struct Case {
    int32_t animationFlag;
    int32_t expected;
  };
  // -1: the integer getter asked under the float name the component read last.
  for (const Case c : {Case{1, 1}, Case{0, -1}}) {
    SCOPED_TRACE(c.animationFlag);
    // Makes the component remember a float name before each case. Otherwise the second case would
    // still find the name that the first one left behind and answer 1 instead of -1.
    animated->GetNamedValue(zyn::AnimBuiltInName(0), zyn::TypedValue::kFloat);
    Rebuild(311, Record(read).I32(8, c.animationFlag), 3, 2);
    Write(0, AGValue::Signal());
    Drain();
    ASSERT_EQ(On(1).size(), 1u);
    EXPECT_EQ(On(1)[0].AsInt(), c.expected);
  }
  // The order matters: the graph goes first, then the deer's components, all while the deer and
  // the sources still exist.
  runtime.DestroyGraph(graph);
  graph = nullptr;
  zyn::DestroyAnimatedComponent(deer);
  zyn::RemoveNamedValueComponent(deer);
}

TEST_F(DataNodesTest, InstanceScopedValuesOfAMissingInstanceAreDropped) {
  // Instance 99 is never added. The write is dropped whole, so not even the done output fires.
  Rebuild(322, Record().I32(0, 2).I32(4, 1).Text(8, "ag_test_count").I32(12, 5).U32(16, 99), 4, 1);
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_TRUE(sent.empty());
  Rebuild(311, Record().I32(0, 2).I32(4, 1).Text(12, "ag_test_count").U32(16, 99), 3, 2);
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_TRUE(sent.empty());
  // This node has its instance id at 4, right after the scope, and the name at 8.
  Rebuild(305, Record().I32(0, 2).U32(4, 99).Text(8, "ag_test_count"), 3, 1);
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_TRUE(sent.empty());
  // For persistent values scope 1 means per instance, with the id at 24. The read and the write
  // arrive together, and neither gets an answer.
  Rebuild(315, Record().I32(0, 1).U16(4, 78).I32(8, 1).U32(24, 99).Size(28), 3, 1);
  Write(0, AGValue::Signal());
  Write(1, AGValue::Int(3));
  Drain();
  EXPECT_TRUE(sent.empty()) << "a per-instance value without its instance";
}

TEST_F(DataNodesTest, PersistentGlobalValuesKeepWhatWasWritten) {
  // A persistent value has a number for its name, here 77 at offset 4, its kind at 8 and its
  // default at 16. Input 0 reads and input 1 writes.
  Rebuild(315, Record().I32(0, 0).U16(4, 77).I32(8, 1).U32(16, 5).Size(28), 3, 1);
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(On(0).at(0).AsInt(), 5) << "the default";
  // A write also sends the new value on, so the 9 follows the 5 already recorded for output 0.
  Write(1, AGValue::Int(9));
  Drain();
  EXPECT_EQ(On(0).back().AsInt(), 9);
  // The new node has the same default, 5, so a 9 can come only from the store.
  Rebuild(315, Record().I32(0, 0).U16(4, 77).I32(8, 1).U32(16, 5).Size(28), 3, 1);
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(On(0).at(0).AsInt(), 9) << "a second node of the name reads the stored value";
}

// A network manager online or offline that records the values sent to other stations.
class RecordingNetManager final : public ::test::QuietNetManager {
 public:
  // Notes the send and passes nothing on. The unnamed 64-bit argument is not recorded, so no case
  // checks it.
  void SetPersistentNodeValue(uint32_t netHandle, uint64_t, uint32_t ownerId, uint32_t value) override {
    sends.push_back({netHandle, ownerId, value});
  }
  struct Send {
    uint32_t netHandle, ownerId, value;
    bool operator==(const Send&) const = default;
  };
  bool offline = false;
  std::vector<Send> sends;

 protected:
  // The offline switch works through this answer: with the layer inactive, the node has to treat
  // the game as offline.
  bool IsComLayerActive() const override { return !offline; }
};

// Replicated objects by handle, some of them mastered here.
class ScriptedNetObjects final : public zyn::InstanceNetObjects {
 public:
  zyn::NetInstance* Find(uint32_t handle) override {
    // Only compared with null: any address names an object.
    return objects.count(handle) != 0 ? reinterpret_cast<zyn::NetInstance*>(this) : nullptr;
  }
  bool IsMasterCopy(uint32_t handle) override { return masters.count(handle) != 0; }
  void LetGo(uint32_t, zyn::Instance&) override {}
  bool FindPlayerNetActive(zyn::Instance&, uint32_t, bool&) override { return false; }
  bool FindNpcNetActive(zyn::Instance&, bool&) override { return false; }
  bool IsBodyActive(zyn::Instance&) override { return false; }
  // The two sets answer separately, so a handle can name an object that is not mastered here,
  // which is the replica case.
  std::set<uint32_t> objects;
  std::set<uint32_t> masters;
};

TEST_F(DataNodesTest, PersistentWritesAreStoredWhereTheNetworkAllowsAndSentFromTheMaster) {
  constexpr uint32_t kCrate = 31, kOwner = 30, kCrateNet = 5, kOwnerNet = 6;
  using Send = RecordingNetManager::Send;
  struct Case {
    const char* name;
    bool offline;
    uint32_t crateNet, ownerNet;
    bool player, object, master;
    bool stored;
    std::vector<Send> sends;
  };
  // Being stored and being sent are separate results. Offline, or with no object behind the
  // crate's handle, the value is stored and stays local. A player, a replica or an owner without a
  // handle gets neither. The settled master gets both, and its send holds the crate's net handle
  // 5, the owner's instance id 30 and the value 7.
  const Case cases[] = {
      {"offline: stored at once", true, kCrateNet, kOwnerNet, false, true, false, true, {}},
      {"no replicated object", false, 0, 0, false, false, false, true, {}},
      {"an owner without one", false, kCrateNet, 0, false, true, true, false, {}},
      {"a player", false, kCrateNet, kOwnerNet, true, true, true, false, {}},
      {"a handle that names no object", false, kCrateNet, kOwnerNet, false, false, false, true, {}},
      {"the settled master", false, kCrateNet, kOwnerNet, false, true, true, true, {{kCrateNet, kOwner, 7}}},
      {"a replica", false, kCrateNet, kOwnerNet, false, true, false, false, {}},
  };
  // Stored values outlast a case, so each one takes a new name, 91 to 97. With a shared name, a 7
  // stored earlier would turn up in a case that expects 0.
  uint16_t name = 90;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ::test::InstanceWorld instances;
    zyn::Instance& owner = instances.Add(kOwner);
    zyn::Instance& crate = instances.Add(kCrate);
    owner.netHandle = c.ownerNet;
    crate.netHandle = c.crateNet;
    if (c.player) crate.flags |= zyn::Instance::kPlayerFlag;
    RecordingNetManager net;
    net.offline = c.offline;
    ScriptedNetObjects objects;
    if (c.object) objects.objects.insert(kCrateNet);
    if (c.master) objects.masters.insert(kCrateNet);
    ::test::ScopedNetManager useNet{net};
    zyn::ScopedService<zyn::InstanceNetObjects> useObjects(zyn::InstanceNetObjectsSlot(), objects);
    Rebuild(315, Record().I32(0, 1).U16(4, ++name).I32(8, 1).U32(24, kCrate).Size(28), 3, 1);
    // A rebuilt graph has no owner, so the owner is set by hand before the write needs it.
    graph->ownerInstanceId = kOwner;
    Write(1, AGValue::Int(7));
    Drain();
    EXPECT_EQ(On(0).size(), c.stored ? 1u : 0u);
    EXPECT_EQ(net.sends, c.sends);
    // Drops the send made by the write, so the one value counted below is the answer to the read.
    Clear();
    Write(0, AGValue::Signal());
    Drain();
    ASSERT_EQ(On(0).size(), 1u);
    EXPECT_EQ(On(0)[0].AsInt(), c.stored ? 7 : 0) << "what the store holds";
    // The instances, network manager and object table belong to this pass of the loop, so the
    // graph must go before they do.
    runtime.DestroyGraph(graph);
    graph = nullptr;
  }
}

TEST_F(DataNodesTest, APersistentValueFromAnotherStationIsStoredAndSentOn) {
  ::test::InstanceWorld instances;
  instances.Add(41);
  // The bytes at 20 and 21 ask for an update of checkpoint 3 when the value is stored.
  Rebuild(315, Record().I32(0, 1).U16(4, 88).I32(8, 1).U8(20, 1).U8(21, 3).U32(24, 41).Size(28), 3, 1);
  zyn::AGNetSyncArgument sync{graph, 12};
  // The argument travels as an integer that holds the address of sync, the graph and its value 12.
  Node().Activate(zyn::kActivateNetSync, reinterpret_cast<uintptr_t>(&sync));
  Drain();
  ASSERT_EQ(On(0).size(), 1u);
  EXPECT_EQ(On(0)[0].AsInt(), 12);
  EXPECT_EQ(services.checkpoints, std::vector<uint8_t>{3});
  Node().Activate(zyn::kActivateNetSync, 0);  // no argument: nothing
  Clear();
  Write(0, AGValue::Signal());
  Drain();
  ASSERT_EQ(On(0).size(), 1u);
  EXPECT_EQ(On(0)[0].AsInt(), 12);
  runtime.DestroyGraph(graph);
  graph = nullptr;
}

// A value from another station names the graph of its replicated instance: a per-instance node
// with no instance of its own and no graph owner takes that graph's owner and keeps to it.
TEST_F(DataNodesTest, APersistentValueFromAnotherStationTakesItsGraphsOwnerWhenTheNodeHasNone) {
  constexpr uint32_t kCrate = 43;
  ::test::InstanceWorld instances;
  instances.Add(kCrate);
  zyn::ActionGraphInstance* crateGraph = OtherGraph(kCrate);
  ASSERT_NE(crateGraph, nullptr);
  Rebuild(315, Record().I32(0, 1).U16(4, 89).I32(8, 1).Size(28), 3, 1);
  // Makes sure that neither the node nor its graph names an instance, which leaves the sync
  // argument as the one source for it.
  ASSERT_EQ(graph->ownerInstanceId, 0u);
  zyn::AGNetSyncArgument sync{crateGraph, 17};
  Node().Activate(zyn::kActivateNetSync, reinterpret_cast<uintptr_t>(&sync));
  Drain();
  ASSERT_EQ(On(0).size(), 1u);
  EXPECT_EQ(On(0)[0].AsInt(), 17);
  Clear();
  Write(0, AGValue::Signal());
  Drain();
  ASSERT_EQ(On(0).size(), 1u) << "bound to the crate from now on";
  EXPECT_EQ(On(0)[0].AsInt(), 17);
  // A node naming the crate itself reads what was stored for it.
  Rebuild(315, Record().I32(0, 1).U16(4, 89).I32(8, 1).U32(24, kCrate).Size(28), 3, 1);
  // A value that was never stored would read 0, so 17 shows it was filed under the crate and not
  // under the graph that received it.
  Write(0, AGValue::Signal());
  Drain();
  ASSERT_EQ(On(0).size(), 1u);
  EXPECT_EQ(On(0)[0].AsInt(), 17);
}

// A per-instance value that was never stored starts from its placement record's persistent
// default of the same name and kind, else 0.
TEST_F(DataNodesTest, PerInstanceValuesStartFromTheirPlacementsDefaults) {
  constexpr uint32_t kLantern = 52;
  packer::IntroSource lantern = {7, kLantern, -1};
  // An entry is a name, a kind and a word. Name 120 appears twice, as int 42 and as float 9.0, so
  // a lookup by name alone would give one of its two cases the wrong entry.
  lantern.persistentDefaults = {{120, 1, 42}, {121, 2, Word(2.5f)}, {122, 0, 1}, {120, 2, Word(9.0f)}};
  packer::UnitSource source;
  source.unitId = 20;
  source.intros = {lantern};
  ::test::IndexedUnit unit(source);
  ASSERT_NE(unit.runtime, nullptr);
  zyn::StreamUnit& slot = zyn::GetStreamUnits()[5];
  unit.LoadInto(slot, 20);
  ::test::InstanceWorld instances;
  instances.Add(kLantern);
  struct Case {
    const char* what;
    uint16_t name;
    int32_t type;
    uint32_t expected;  // the value's word
  };
  const Case cases[] = {
      {"an int", 120, 1, 42},
      {"the float entry of the same name", 120, 2, Word(9.0f)},
      {"a float", 121, 2, Word(2.5f)},
      {"a bool", 122, 0, 1},
      {"a name without an entry", 123, 1, 0},
      {"an entry of another kind only", 121, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rebuild(315, Record().I32(0, 1).U16(4, c.name).I32(8, c.type).U32(24, kLantern).Size(28), 3, 1);
    Write(0, AGValue::Signal());
    Drain();
    ASSERT_EQ(On(0).size(), 1u);
    // Comparing the raw word covers all kinds alike: the float 9.0 has to come back as 0x41100000.
    EXPECT_EQ(On(0)[0].words[0], c.expected);
  }
  // A stored value wins over the default from then on.
  Rebuild(315, Record().I32(0, 1).U16(4, 120).I32(8, 1).U32(24, kLantern).Size(28), 3, 1);
  // Up to here the values were just read. This write puts 5 in the store, and the next node must
  // then answer 5 and not the default 42.
  Write(1, AGValue::Int(5));
  Drain();
  Rebuild(315, Record().I32(0, 1).U16(4, 120).I32(8, 1).U32(24, kLantern).Size(28), 3, 1);
  Write(0, AGValue::Signal());
  Drain();
  ASSERT_EQ(On(0).size(), 1u);
  EXPECT_EQ(On(0)[0].AsInt(), 5);
  runtime.DestroyGraph(graph);
  graph = nullptr;
  // The slot belongs to a table shared with other tests, so it is emptied while the unit loaded
  // into it still exists.
  slot = zyn::StreamUnit{};
}

// The text form names a data word that points at a text; the node reads it as written.
TEST_F(DataNodesTest, TheGraphTextFormPlacesTextsThatNodeDataReferences) {
  packer::ActionGraphSource source;
  std::string error;
  // The five data numbers are bytes: four for the word at 0, then the 1 at offset 4 that the
  // string node above also had. "text 0" makes the word at offset 0 refer to the text.
  ASSERT_TRUE(packer::ParseActionGraphText("node 524 data 0 0 0 0 1 text 0 harbour\n", source, &error)) << error;
  ASSERT_EQ(source.nodes.size(), 1u);
  ASSERT_NE(BuildSource(source, 2, 1), nullptr);
  ASSERT_EQ(On(0).size(), 1u);
  EXPECT_EQ(TextOf(On(0)[0]), "harbour");
}

}  // namespace
}  // namespace nodetest
