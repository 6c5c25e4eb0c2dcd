// Script bridge nodes: reading and writing members of an instance's script object by name,
// and calling its functions with converted arguments, with the failures each reports.

#include <gtest/gtest.h>

#include <cstring>

#include "engine/script/values/ScriptValue.h"
#include "tests/game/actiongraph/ScriptedGraphFixture.h"

namespace scripted {
namespace {

using nodetest::Record;
using zyn::AGValue;

// Must match the number in the "type door 8110" line of the text below, since Scripted looks the
// type up by it.
constexpr uint32_t kDoorType = 8110;

// A door class: members of each kind, and functions of two and three parameters.
std::string DoorTypes() {
  // The tests read count at offset 28 and label at offset 36 as raw words, so moving a member here
  // means changing those reads too. The method myfunc returns its first argument plus 10, and
  // three exists because its third parameter is one more than the call node accepts.
  return R"(
type door 8110
  package game "code/game/script/game/game"
  base 8102
  membersize 48
  member bool open 24 = false
  member int count 28 = 3
  member float speed 32
  member string label 36 = "oak"
  member object@8102 other 40
  method myfunc
    arg int a 4
    arg float b 8
    result int
    local.w 0
    local.w 4
    int 10
    iadd
    store.w
    ret
  endmethod
  method three
    arg int a 4
    arg int b 8
    arg int c 12
    result int
    ret
  endmethod
end
)";
}

class ScriptBridgeNodesTest : public ScriptedGraphTest {
 protected:
  ScriptBridgeNodesTest() : ScriptedGraphTest(DoorTypes()) {}

  // The node of the type on instance 4010, named by the record.
  void BuildBridge(int16_t type, const char* name, uint32_t inputs, uint32_t outputs) {
    // A test builds several nodes in turn, so the last graph goes first and its recorded outputs
    // are cleared; each check then sees one node's outputs. The helper returns void because
    // ASSERT_NE can be used only in such a function.
    if (graph != nullptr) runtime.DestroyGraph(graph);
    graph = nullptr;
    Clear();
    ASSERT_NE(Build(type, Record().U32(0, 4010).Text(4, name), inputs, outputs), nullptr);
  }
  static uint32_t Word(const zyn::ScriptObject* object, uint32_t offset) {
    // Offsets count from the start of the member block, as in the member lines of the type text.
    return zyn::LoadWord(object->Members() + offset);
  }
};

TEST_F(ScriptBridgeNodesTest, GetSendsEachKindAndABoolsBranchFirst) {
  zyn::Instance& door = world.Add(4010);
  zyn::ScriptObject* object = Scripted(door, kDoorType);
  ASSERT_NE(object, nullptr);
  // The type declares the member as "open"; the upper-case spelling still has to find it.
  BuildBridge(519, "OPEN", 3, 4);
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{3, 1, 0})) << "false: output 3 before the value and done";
  EXPECT_EQ(On(1)[0].kind, AGValue::kBool);

  struct Case {
    const char* member;
    uint32_t kind;
    uint32_t word;
    const char* text;
  };
  // The expected values are the defaults from the type text. The word of the string case is not
  // compared, because a string member is checked by its text.
  const Case cases[] = {
      {"count", AGValue::kInt, 3, nullptr},
      {"Label", AGValue::kString, 0, "oak"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    BuildBridge(519, c.member, 3, 4);
    Write(0, AGValue::Signal());
    Drain();
    ASSERT_EQ(Outputs(), (std::vector<uint32_t>{1, 0}));
    EXPECT_EQ(On(1)[0].kind, c.kind);
    if (c.text != nullptr) EXPECT_STREQ(On(1)[0].string->Text(), c.text);
    else EXPECT_EQ(On(1)[0].words[0], c.word);
  }

  // An object reference of another class (and empty): no value, done still fires.
  BuildBridge(519, "other", 3, 4);
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
  // No such member, or a write of the id alone: nothing.
  BuildBridge(519, "missing", 3, 4);
  Write(0, AGValue::Signal());
  Write(1, AGValue::Unsigned(4010));
  Drain();
  Write(1, AGValue::Unsigned(4010));
  Drain();
  // Nothing was cleared between the two drains, so this covers both the signal on the missing
  // member and the id written without a signal.
  EXPECT_TRUE(sent.empty());
}

TEST_F(ScriptBridgeNodesTest, SetConvertsToTheMembersKindAndLeavesUnknownMembersAlone) {
  zyn::Instance& door = world.Add(4010);
  zyn::ScriptObject* object = Scripted(door, kDoorType);
  ASSERT_NE(object, nullptr);
  BuildBridge(520, "count", 4, 1);
  // The float is cut, not rounded, on its way into the int member: 7.9 gives 7, not 8.
  Write(3, AGValue::Float(7.9f));
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(Word(object, 28), 7u);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));

  BuildBridge(520, "label", 4, 1);
  Write(3, AGValue::Int(12));
  Write(0, AGValue::Signal());
  Drain();
  // A string member's word is a 32-bit pointer to its text, so the int 12 has to arrive as the
  // text "12".
  EXPECT_STREQ(zyn::Ptr32<const char>::FromWord(Word(object, 36)).Get(), "12");

  BuildBridge(520, "nothing", 4, 1);
  Write(3, AGValue::Int(1));
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(object->GetMemberValue("nothing").tag, zyn::ScriptTaggedValue::kMissing) << "nothing is created";
}

TEST_F(ScriptBridgeNodesTest, CallLowerCasesTheNameConvertsArgumentsAndReportsFailures) {
  zyn::Instance& door = world.Add(4010);
  ASSERT_NE(Scripted(door, kDoorType), nullptr);
  BuildBridge(521, "MyFunc", 5, 3);
  Write(3, AGValue::Float(5.6f));
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{2, 0}));
  // 5.6 becomes 5 and myfunc adds 10, giving 15; rounding would give 16.
  EXPECT_EQ(On(2)[0].AsInt(), 15) << "the first argument converted to int";
  // The lower-cased name is stored back in the node's input 2. The null test turns an unset input
  // into a failed comparison instead of a crash.
  EXPECT_EQ(Node().inputs[2].member != nullptr ? std::string((*static_cast<zyn::AGRCString**>(Node().inputs[2].member))->Text()) : "",
            "myfunc");

  BuildBridge(521, "three", 5, 3);
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1})) << "more than two parameters";

  BuildBridge(521, "nosuch", 5, 3);
  Write(0, AGValue::Signal());
  Drain();
  // Output 1, which reports the other two failures, stays quiet here as well.
  EXPECT_TRUE(sent.empty()) << "a missing function is silent";

  world.Add(4011);
  BuildBridge(521, "myfunc", 5, 3);
  // The id written to input 1 replaces the record's 4010. The same call would succeed on 4010, so
  // the failure shows that the written instance was used.
  Write(1, AGValue::Unsigned(4011));
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1})) << "no script object";
}

}  // namespace
}  // namespace scripted
