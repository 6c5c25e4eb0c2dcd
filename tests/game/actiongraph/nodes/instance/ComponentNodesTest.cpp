// Component nodes: nothing without a script object (even for kinds the script does not
// handle), component tests by kind, switches handed to the script by name or made on the
// component arrays, and the linked instances of a component's properties.

#include <gtest/gtest.h>

#include <vector>

#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "engine/script/values/ScriptValue.h"
#include "tests/game/actiongraph/ScriptedGraphFixture.h"
#include "tests/game/actiongraph/nodes/instance/ObjectScriptTypes.h"

namespace scripted {
namespace component_nodes {

using nodetest::Record;
using zyn::AGValue;

// Builds a graph of one node from a byte record and its input and output counts, fires input 0 and
// compares the outputs that were sent with an expected list. Calls into the script are seen
// through counters in the lever's own member memory, so a test can tell a call that reached the
// script from a mere report on an output. The health tests fire one graph before and after adding
// the component, so they depend on the node looking it up anew at each firing.
constexpr uint32_t kLeverId = 4020;
constexpr uint32_t kBareId = 4021;
constexpr uint32_t kHitterId = 4022;

class ComponentNodesTest : public ScriptedGraphTest {
 protected:
  ComponentNodesTest() : ScriptedGraphTest(objectscript::LeverTypes()) {}

  zyn::ScriptObject* Lever() {
    zyn::Instance& lever = world.Add(kLeverId);
    return Scripted(lever, objectscript::kLeverType);
  }
  void Fire() {
    Write(0, AGValue::Signal());
    Drain();
  }
  // Loads the counter at the offset of this method index in the object's members; the cast makes
  // it signed so that it compares cleanly with plain int literals.
  static int32_t Calls(const zyn::ScriptObject* object, uint32_t method) {
    return static_cast<int32_t>(zyn::LoadWord(object->Members() + objectscript::CountOffset(method)));
  }
};

TEST_F(ComponentNodesTest, WithoutAScriptObjectNothingIsTestedOrSwitched) {
  world.Add(kBareId);
  struct Case {
    int16_t type;
    uint32_t outputs;
  };
  // The three types differ in their output count, so it travels with the type; the kind in the
  // record is 3 throughout.
  for (const Case& c : {Case{450, 3}, Case{444, 1}, Case{440, 1}}) {
    SCOPED_TRACE(c.type);
    Rebuild(c.type, Record().U32(0, kBareId).I32(4, 3).Size(12), 2, c.outputs);
    Fire();
    EXPECT_TRUE(sent.empty());
  }
}

TEST_F(ComponentNodesTest, TheTestAnswersByKindWithTheBoolFirst) {
  ASSERT_NE(Lever(), nullptr);
  struct Case {
    int32_t kind;
    bool has;
  };
  // The lever has no component of these kinds; kind 0 goes to a script query it lacks, and an
  // NPC component no instance has yet.
  for (const Case& c : {Case{0, false}, Case{3, false}, Case{4, false}, Case{8, false}, Case{99, false}}) {
    SCOPED_TRACE(c.kind);
    Rebuild(450, Record().U32(0, kLeverId).I32(4, c.kind), 2, 3);
    Fire();
    // Output 2 carries the bool and goes first, then output 0 for yes or 1 for no; with no
    // component found, every row expects {2, 1}.
    EXPECT_EQ(Outputs(), (std::vector<uint32_t>{2, c.has ? 0u : 1u}));
  }
}

TEST_F(ComponentNodesTest, ScriptKindsGoToTheNamedMethodsAndEveryKindReports) {
  zyn::ScriptObject* lever = Lever();
  ASSERT_NE(lever, nullptr);
  // The same lever serves the whole test, so its counters add up across rebuilds: enabling kind 0
  // is counted under method 0, disabling kind 1 under method 1.
  Rebuild(444, Record().U32(0, kLeverId).I32(4, 0).U32(8, 0), 2, 1);
  Fire();
  EXPECT_EQ(Calls(lever, 0), 1) << "enable kind 0";
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
  Rebuild(440, Record().U32(0, kLeverId).I32(4, 1), 2, 1);
  Fire();
  EXPECT_EQ(Calls(lever, 1), 1) << "disable kind 1";
  for (int32_t kind : {4, 5, 42}) {
    SCOPED_TRACE(kind);
    Rebuild(440, Record().U32(0, kLeverId).I32(4, kind), 2, 1);
    Fire();
    EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0})) << "a kind with nothing to switch still reports";
  }
}

TEST_F(ComponentNodesTest, HealthPropertiesNameTheLastHitterOrNone) {
  ASSERT_NE(Lever(), nullptr);
  world.Add(kHitterId);
  Rebuild(449, Record().U32(0, 4).U32(4, kLeverId), 2, 4);
  Fire();
  EXPECT_TRUE(sent.empty()) << "no health component";
  zyn::HealthComponent* health = zyn::CreateHealthComponent(*zyn::FindInstanceByIntroID(kLeverId), nullptr);
  // The graph is kept and fired again, so only the new component can explain the change from
  // silence to outputs 0, 2 and 3.
  ASSERT_NE(health, nullptr);
  Fire();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 2, 3}));
  Clear();
  // With a source known, output 1 takes the place of output 2 and carries the hitter's id.
  health->lastDamage.SetSourceInstance(zyn::FindInstanceByIntroID(kHitterId));
  Fire();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 1, 3}));
  EXPECT_EQ(On(1)[0].words[0], kHitterId);
  zyn::RemoveHealthComponent(*zyn::FindInstanceByIntroID(kLeverId));  // the array outlives the test
}

TEST_F(ComponentNodesTest, TheHealthNodeHandsItsFlagToTheScriptOfAnInstanceWithHealth) {
  zyn::ScriptObject* lever = Lever();
  ASSERT_NE(lever, nullptr);
  constexpr uint32_t kHealthFlag = 5;
  // Ties the index to the method's name: if the lever's table were reordered, the counter read
  // below would belong to another method.
  ASSERT_STREQ(objectscript::kLeverMethods[kHealthFlag], "GraphHealthFlag");
  // Word 0 is the node's mode, here 9, and the byte at 8 is the flag handed to the script.
  Rebuild(90, Record().U32(0, 9).U32(4, kLeverId).U8(8, 1).Size(52), 3, 1);
  Fire();
  EXPECT_EQ(Calls(lever, kHealthFlag), 0) << "no health component";
  EXPECT_TRUE(sent.empty());
  ASSERT_NE(zyn::CreateHealthComponent(*zyn::FindInstanceByIntroID(kLeverId), nullptr), nullptr);
  Fire();
  EXPECT_EQ(Calls(lever, kHealthFlag), 1);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
  zyn::RemoveHealthComponent(*zyn::FindInstanceByIntroID(kLeverId));  // the array outlives the test
}

}  // namespace component_nodes
}  // namespace scripted
