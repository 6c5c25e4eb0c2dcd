// Instance nodes: inputs delivered to the bound instance as events and script calls, inputs
// missed while the instance did not exist re-sent at its birth, the script's node methods by
// activation, and the id-input node moving between table entries.

#include <gtest/gtest.h>

#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "game/actiongraph/AGInstanceNodes.h"
#include "tests/engine/instance/uber/UberCompositeFixture.h"
#include "tests/game/actiongraph/ScriptedGraphFixture.h"

namespace scripted {
namespace {

using nodetest::Record;
using zyn::AGValue;

constexpr int kStart = 0, kDetach = 1, kInput = 2, kUpdate = 3, kDeferred = 4;

class InstanceNodesTest : public ScriptedGraphTest {
 protected:
  // Inputs: 0 signal "go", 1 int "count" (default 5, set), 2 int "level" (default 9, not set).
  std::vector<packer::GraphPortSource> DoorInputs() {
    return {Port("go", zyn::kGraphTypeSignal), Port("count", zyn::kGraphTypeInt, 5, true),
            Port("level", zyn::kGraphTypeInt, 9)};
  }
  std::vector<std::string> Heard() const {
    std::vector<std::string> out;
    for (const HeardInput& heard : heard_)
      out.push_back(std::to_string(heard.input) + ":" + std::to_string(heard.value.kind) + ":" +
                    std::to_string(heard.value.words[0]));
    return out;
  }
  std::vector<HeardInput> heard_;
};

TEST_F(InstanceNodesTest, InputsReachTheInstanceAsEventsAndScriptCalls) {
  zyn::Instance& door = world.Add(4010);
  zyn::ScriptObject* script = Scripted(door);
  ASSERT_NE(script, nullptr);
  InputEvents events(door, &heard_);
  packer::ActionGraphSource source;
  source.nodes.push_back(InstanceNode(4010, DoorInputs(), {Port("opened", 0)}));
  ASSERT_NE(BuildSource(source, 3, 1), nullptr);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"1:3:5"})) << "start: only the defaults marked set";
  EXPECT_EQ(Calls(script, kStart), 1);

  Write(0, AGValue::Signal());
  Write(2, AGValue::Int(4));
  Drain();
  EXPECT_EQ(Heard(), (std::vector<std::string>{"1:3:5", "0:1:0", "2:3:4"})) << "a signal input carries a signal";
  EXPECT_EQ(Calls(script, kInput), 1);

  Node().StartUpdates();
  Frame();
  EXPECT_EQ(Calls(script, kUpdate), 1);
  runtime.HoldInstanceOutputs(&door);
  Drain();
  EXPECT_EQ(Calls(script, kDeferred), 1);

  runtime.DestroyGraph(graph);
  graph = nullptr;
  EXPECT_EQ(Calls(script, kDetach), 1) << "the script hears the node go";
  EXPECT_TRUE(runtime.BoundNodes(4010, 0).empty());
}

TEST_F(InstanceNodesTest, InputsWrittenBeforeTheInstanceIsBornAreSentAtItsBirth) {
  packer::ActionGraphSource source;
  source.nodes.push_back(InstanceNode(4020, DoorInputs(), {}));
  ASSERT_NE(BuildSource(source, 3, 0), nullptr);
  Write(0, AGValue::Signal());
  Write(2, AGValue::Int(6));
  Drain();
  auto& node = static_cast<zyn::AGInstanceNode&>(Node());
  EXPECT_EQ(node.MissedInputs(), 0b101u);

  zyn::Instance& gate = world.Add(4020);
  InputEvents events(gate, &heard_);
  runtime.OnInstanceBorn(4020, gate);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"1:3:5", "2:3:6"}))
      << "the set default and the missed int; the missed signal is not re-sent";
  EXPECT_EQ(node.MissedInputs(), 0b101u) << "missed inputs are never cleared";
}

TEST_F(InstanceNodesTest, WritingTheIdInputMovesTheNodeToTheNewIdsEntry) {
  world.Add(4030);
  world.Add(4031);
  // Object id 77 at +0, the filter off, id 4030 at +16; no described ports: input 0 is the id.
  packer::ActionGraphSource source;
  source.nodes.push_back(Described(92, Record().U16(0, 77).U32(16, 4030).Size(48), 12, 20, 36, 44, {},
                                   {Port("done", 0)}));
  ASSERT_NE(BuildSource(source, 1, 1), nullptr);
  auto& node = static_cast<zyn::AGInstanceNodeWithInstanceID&>(Node());
  EXPECT_EQ(node.inputCount, 1u);
  EXPECT_EQ(node.BoundId(), 4030u);
  Write(0, AGValue::Unsigned(4031));
  Drain();
  EXPECT_EQ(node.BoundId(), 4031u);
  EXPECT_TRUE(runtime.BoundNodes(4030, 0).empty());
  EXPECT_EQ(runtime.BoundNodes(4031, 0).size(), 1u);

  // An id that names no live instance: the node leaves the table and polls until it is born.
  Write(0, AGValue::Unsigned(4032));
  Drain();
  EXPECT_EQ(node.BoundId(), 0u);
  world.Add(4032);
  Frame();
  EXPECT_EQ(node.BoundId(), 4032u);
}

TEST_F(InstanceNodesTest, ObjectNodesBindToTheGraphsOwner) {
  zyn::Instance& crate = world.Add(4040);
  ownerId = 4040;
  packer::ActionGraphSource source;
  source.nodes.push_back(Described(196, Record().Size(16), 0, 4, 8, 12, {}, {Port("hit", 0)}));
  ASSERT_NE(BuildSource(source, 0, 1), nullptr);
  EXPECT_EQ(static_cast<zyn::AGObjectNode&>(Node()).BoundId(), 4040u);
  runtime.SendInstanceOutput(&crate, "hit", AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
}

// A composite of three sections (ids 700 to 702) beside a plain instance, every one of them
// logging the input events it hears.
class SectionNodeTest : public InstanceNodesTest {
 protected:
  static constexpr uint32_t kComposite = 4060;
  static constexpr uint32_t kPlain = 4061;

  SectionNodeTest() {
    zyn::Instance& composite = world.Add(kComposite);
    data_.familyRecord = &zyn::uber_fixture::FreshData().record;
    composite.objectData = &data_;
    composite.objectRecord = data_.familyRecord;
    new zyn::UberObjectComposite(composite, false);
    world.Add(kPlain);
    for (uint32_t id : {kComposite, kPlain, 700u, 701u, 702u}) {
      const zyn::Instance* instance = zyn::FindInstanceByIntroID(id);
      EXPECT_NE(instance, nullptr) << id;
      if (instance != nullptr) listeners_.push_back(std::make_unique<InputEvents>(*instance, &heard_));
    }
  }
  ~SectionNodeTest() override {
    if (graph != nullptr) runtime.DestroyGraph(graph);
    graph = nullptr;
    listeners_.clear();
    zyn::RemoveAllInstances();
    zyn::HealthForwardingSlot().Install(savedForwarding_);
  }
  // Which instances heard which inputs: "id:input".
  std::vector<std::string> Hearers() const {
    std::vector<std::string> out;
    for (const HeardInput& heard : heard_) out.push_back(std::to_string(heard.instance) + ":" + std::to_string(heard.input));
    return out;
  }

  zyn::HealthForwarding& savedForwarding_ = zyn::HealthForwardingSlot().Get();
  zyn::ObjectData data_;
  zyn::uber_fixture::CountingIds ids_;
  zyn::ScopedService<zyn::InstanceBirthSteps> useIds_{zyn::InstanceBirthStepsSlot(), ids_};
  std::vector<std::unique_ptr<InputEvents>> listeners_;
};

// A section node bound to a composite, or to one of its sections, addresses the section of
// its index from its first activation on; without such a section, or bound to an instance
// that is no composite, or with no section index at all, it addresses nothing.
TEST_F(SectionNodeTest, ASectionNodeDeliversToTheSectionOfItsIndex) {
  struct Case {
    uint32_t bound;
    int32_t section;
    std::vector<std::string> heard;  // at start, then after input 2 is written
  };
  const Case cases[] = {
      {kComposite, 2, {"702:1", "702:2"}}, {700, 2, {"702:1", "702:2"}}, {702, 0, {"700:1", "700:2"}},
      {kComposite, 3, {}},                  {kPlain, 1, {}},             {kComposite, -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.bound) + " section " + std::to_string(c.section));
    heard_.clear();
    if (graph != nullptr) runtime.DestroyGraph(graph);
    graph = nullptr;
    packer::ActionGraphSource source;
    source.nodes.push_back(Described(94, Record().U32(0, c.bound).I32(4, c.section).Size(40), 8, 12, 28, 36, DoorInputs(), {}));
    ASSERT_NE(BuildSource(source, 3, 0), nullptr);
    Write(2, AGValue::Int(4));
    Drain();
    EXPECT_EQ(Hearers(), c.heard);
  }
}

}  // namespace
}  // namespace scripted
