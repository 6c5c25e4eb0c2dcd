// State-control nodes: a condition answered true, false or refused for an entry beyond the
// table, on the controller the data names (other numbers mean controller 0); a property sent
// by its type, or the missing output, with the done output last; an NPC's own controller; nothing
// for a character without that controller or for no character.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/player/statecontrol/StateControl.h"
#include "game/player/statecontrol/StateControlRecords.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/game/player/melee/FakeMeleeNpcs.h"
#include "tests/game/player/statecontrol/StateControlRig.h"

namespace nodetest {
namespace state_control_nodes {

using zyn::AGValue;

constexpr uint32_t kCharacterId = 4242;  // the rig's owner
constexpr uint32_t kMissingId = 99;
constexpr int16_t kTestedEntry = 300;
constexpr int16_t kBoolEntry = 250;
constexpr int16_t kFloatEntry = 251;
constexpr int16_t kIntEntry = 252;
constexpr int16_t kLooseEntry = 253;

// Holds when the condition's operand is not zero.
bool OperandHolds(zyn::StateControl*, zyn::StateControlConditionCache*, const zyn::StateControlCondition* c) {
  return c->operand != 0;
}
// Ignores its operand, so a controller with this handler answers false even for operand 1. That is
// how the cases tell controller 2 from controller 0.
bool NeverHolds(zyn::StateControl*, zyn::StateControlConditionCache*, const zyn::StateControlCondition*) {
  return false;
}

// Builds two controllers from one definition and places them at indexes 0 and 2 of the owner,
// leaving 1 empty. Both know the same entries and differ only in the condition handler of entry
// 300, so the answer shows which controller was asked.
class StateControlNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  StateControlNodesTest() {
    packer::StateControlDefinitionSource definition;
    // The single state gives values to entries 250 to 252. Entry 253 gets none, which leaves it
    // free for a test to hang its own value on.
    definition.states = {packer::StateSource{.values = {packer::BoolValue(kBoolEntry, true),
                                                        packer::FloatValue(kFloatEntry, 2.5f),
                                                        packer::IntValue(kIntEntry, -7)}}};
    const test::PlacedDefinitions& defs = rig.Load({definition});
    first = &rig.Make(defs, 0);
    second = &rig.Make(defs, 0);
    first->Start();
    second->Start();
    first->OwnHandlers(kTestedEntry).condition = &OperandHolds;
    second->OwnHandlers(kTestedEntry).condition = &NeverHolds;
    rig.ownerSide.controllers[0] = first;
    rig.ownerSide.controllers[2] = second;
  }

  // Lays out the record: controller at byte 0, character at 4, and from byte 8 the condition with
  // its kind, entry (12) and operand (16). The literal kind goes with an operand held in the
  // record itself.
  static Record ConditionRecord(int32_t controller, uint32_t character, int16_t entry, uint32_t operand) {
    Record record = Record().I32(0, controller).U32(4, character).I32(8, zyn::StateControlCondition::kLiteral);
    return record.U16(12, static_cast<uint16_t>(entry)).U32(16, operand).Size(28);
  }
  void Test() {
    Write(0, AGValue::Signal());
    Drain();
  }

  test::StateControlRig rig;
  zyn::StateControl* first = nullptr;
  zyn::StateControl* second = nullptr;
};

// Output 1 is the true branch and output 2 the false one; output 0 follows with the result as a
// bool. An entry beyond the table still takes the false branch, while a missing controller or
// character sends nothing at all.
TEST_F(StateControlNodesTest, AConditionFiresItsBranchThenItsResult) {
  struct Case {
    int32_t controller;
    uint32_t character;
    int16_t entry;
    uint32_t operand;
    std::vector<uint32_t> outputs;
    bool result;
  };
  const Case cases[] = {
      {0, kCharacterId, kTestedEntry, 1, {1, 0}, true},
      {0, kCharacterId, kTestedEntry, 0, {2, 0}, false},
      {7, kCharacterId, kTestedEntry, 1, {1, 0}, true},    // beyond 1-3: controller 0
      {0, kCharacterId, 800, 1, {2, 0}, false},            // beyond the entry table
      {2, kCharacterId, kTestedEntry, 1, {2, 0}, false},   // controller 2's entry never holds
      {1, kCharacterId, kTestedEntry, 1, {}, false},       // no controller 1
      {0, kMissingId, kTestedEntry, 1, {}, false},         // no character
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.controller << " " << c.character << " " << c.entry << " " << c.operand);
    Rebuild(169, ConditionRecord(c.controller, c.character, c.entry, c.operand), 2, 3);
    Test();
    EXPECT_EQ(Outputs(), c.outputs);
    // Without outputs there is no first value on output 0 to index.
    if (!c.outputs.empty()) {
      // Only the low byte of the word is compared; the other bytes of a bool value are not
      // checked.
      EXPECT_EQ((On(0)[0].words[0] & 0xFF) != 0, c.result);
    }
  }
}

TEST_F(StateControlNodesTest, APropertyIsSentByItsTypeAndAMissingOneSaysSo) {
  // Both values live on the stack and the entry keeps only their address, so the test sets the
  // pointer back to null before they go out of scope.
  zyn::StateControlValue unsent = {kLooseEntry, 89, 5, 0, 0};
  zyn::StateControlValue other = {kLooseEntry, zyn::StateControlValue::kEnum, 0x1234, 0, 0};
  // Rebuilds the graph for each entry, so the returned outputs belong to this one read.
  const auto read = [this](uint32_t entry) {
    Rebuild(170, Record().I32(0, 0).U32(4, kCharacterId).U32(8, entry), 2, 3);
    Test();
    return Outputs();
  };
  // The value goes out on output 1 before the done signal on output 0.
  EXPECT_EQ(read(kBoolEntry), (std::vector<uint32_t>{1, 0}));
  EXPECT_EQ(On(1)[0].kind, AGValue::kBool);
  EXPECT_NE(On(1)[0].words[0] & 0xFF, 0u);
  EXPECT_EQ(read(kFloatEntry), (std::vector<uint32_t>{1, 0}));
  EXPECT_EQ(On(1)[0].kind, AGValue::kFloat);
  EXPECT_FLOAT_EQ(On(1)[0].AsFloat(), 2.5f);
  EXPECT_EQ(read(kIntEntry), (std::vector<uint32_t>{1, 0}));
  EXPECT_EQ(On(1)[0].kind, AGValue::kInt);
  EXPECT_EQ(On(1)[0].AsInt(), -7);
  first->Entry(kLooseEntry).value = &unsent;
  // An unsupported type is neither sent nor reported missing: only the done output fires.
  EXPECT_EQ(read(kLooseEntry), (std::vector<uint32_t>{0})) << "type 89 is not sent";
  first->Entry(kLooseEntry).value = &other;
  // An enum value arrives as an unsigned number holding the raw word.
  EXPECT_EQ(read(kLooseEntry), (std::vector<uint32_t>{1, 0}));
  EXPECT_EQ(On(1)[0].kind, AGValue::kUnsigned);
  EXPECT_EQ(On(1)[0].words[0], 0x1234u);
  first->Entry(kLooseEntry).value = nullptr;
  // A null value pointer takes the missing output, 2, and then the done output.
  EXPECT_EQ(read(kLooseEntry), (std::vector<uint32_t>{2, 0}));
  EXPECT_EQ(read(5000), (std::vector<uint32_t>{2, 0})) << "an entry beyond the table is missing";

  Rebuild(170, Record().I32(0, 1).U32(4, kCharacterId).U32(8, kBoolEntry), 2, 3);
  Test();
  // Without a controller not even the done output fires, unlike a property that is merely missing.
  EXPECT_TRUE(Outputs().empty()) << "no controller 1";
}

TEST_F(StateControlNodesTest, AnNpcIsAskedForItsOwnControllerButAPlayerIsNot) {
  constexpr uint32_t kGuardId = 4243;
  constexpr uint32_t kHeroId = 4244;
  test::FakeMeleeNpcs npcs;
  zyn::ScopedService<zyn::MeleeNpcs> useNpcs(zyn::MeleeNpcsSlot(), npcs);
  zyn::Instance& guard = rig.world.Add(kGuardId);
  zyn::Instance& hero = rig.world.Add(kHeroId);
  hero.flags |= zyn::Instance::kPlayerFlag;
  // Both characters are offered the same controller here, so the player flag alone makes the
  // difference between them.
  npcs.controls[&guard] = first;
  npcs.controls[&hero] = first;
  rig.ownerSide.controllers[0] = nullptr;  // the owner answers no one now
  // The guard reaches the first controller, whose condition holds for operand 1, giving outputs 1
  // and 0. The hero's offer is not used, and with the owner's controller 0 gone nothing is sent.
  for (const auto& [character, outputs] : {std::pair{kGuardId, std::vector<uint32_t>{1, 0}},
                                           std::pair{kHeroId, std::vector<uint32_t>{}}}) {
    SCOPED_TRACE(character);
    Rebuild(169, ConditionRecord(0, character, kTestedEntry, 1), 2, 3);
    Test();
    EXPECT_EQ(Outputs(), outputs);
  }
}

}  // namespace state_control_nodes
}  // namespace nodetest
