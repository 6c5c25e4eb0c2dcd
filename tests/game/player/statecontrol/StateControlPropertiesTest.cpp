// State properties: the property pass, its tags and precedence, keep and leader values, and
// the conversions of values to integers, floats and truth values.

#include <gtest/gtest.h>

#include <cstring>

#include "tests/game/player/statecontrol/StateControlRig.h"

namespace state_control_properties_test {

using packer::BoolValue;
using packer::Condition;
using packer::FloatValue;
using packer::IntValue;
using packer::StateControlDefinitionSource;
using packer::StateSource;
using test::Log;

// Entry 40, so kGo is switched by ScriptedConditions()[0] and kGo + 1 by ScriptedConditions()[1].
constexpr int16_t kGo = test::kScripted;
constexpr int16_t kPlain = 30;     // an entry with the base DoNothing on-set handler
constexpr int16_t kReacting = 20;  // a recording on-set handler

// Ignores the reader's result and starts from -1, so an entry without a value shows as -1; a value
// of type 0 shows as 0.
int32_t IntOf(const zyn::StateControl& sc, int16_t id) {
  int32_t v = -1;
  sc.GetPropertyInt(id, &v);
  return v;
}

// Default state 0 (the root), child 1 of it, grandchild 2 of 1; transitions to 2 and back to 0.
StateControlDefinitionSource Family() {
  StateControlDefinitionSource d;
  d.states = {StateSource{.transitions = {0}}, StateSource{.parent = 0}, StateSource{.parent = 1, .transitions = {1}}};
  // State 0 lists only transition 0 and state 2 only transition 1, so setting slot 0 moves the
  // control from 0 to 2 and it stays there while slot 1 is false.
  d.transitions = {{.target = 2, .conditions = {Condition(kGo, 0)}}, {.target = 0, .conditions = {Condition(kGo + 1, 0)}}};
  return d;
}

// With state 2 current, entry 20 has a value in both state 2 and its parent 1, while entry 30 has
// one only in state 1. The pass gives 20 the child's 2 and lets 30 inherit the parent's 1.
TEST(StateControlProperties, TheMostSpecificStateWinsAndItsAncestorsHandlerIsNotCalled) {
  test::StateControlRig rig;
  StateControlDefinitionSource d = Family();
  d.states[1].values = {IntValue(kReacting, 1), IntValue(kPlain, 1)};
  d.states[2].values = {IntValue(kReacting, 2)};
  zyn::StateControl& sc = rig.Make(rig.Load({d}), 0);
  sc.Start();
  // Start has run a pass of its own; clearing leaves only the records of the update.
  rig.log.clear();
  test::ScriptedConditions()[0] = true;
  sc.Update();
  EXPECT_EQ(IntOf(sc, kReacting), 2);
  EXPECT_EQ(IntOf(sc, kPlain), 1);
  EXPECT_EQ(rig.log, (Log{"onset 20"})) << "the child's value only";
}

TEST(StateControlProperties, TheDefaultStatesValueIsSetOnceUnlessItsEntryReacts) {
  test::StateControlRig rig;
  StateControlDefinitionSource d = Family();
  d.states[0].values = {IntValue(kPlain, 7), IntValue(kReacting, 8)};
  zyn::StateControl& sc = rig.Make(rig.Load({d}), 0);
  sc.Start();
  EXPECT_EQ(IntOf(sc, kPlain), 7);
  // Entry 30 was set as well, but its handler does nothing and so logs nothing.
  EXPECT_EQ(rig.log, (Log{"onset 20"}));
  // A writer outside the pass replaces the plain entry's value; the default state's next
  // pass only renews the tag, so the forced value stays.
  const zyn::StateControlValue forced{kPlain, zyn::StateControlValue::kInt, 99, 0, 0};
  sc.SetProperty(&forced, nullptr, 0, false);
  EXPECT_EQ(IntOf(sc, kPlain), 99) << "tag 0 always writes";
  // Marks the entry as already set by the default state, which is the case where a later pass
  // leaves the value alone.
  sc.Entry(kPlain).setByDefault = 1;
  rig.log.clear();
  test::ScriptedConditions()[0] = true;
  // Moves to state 2. State 0 is still its ancestor through state 1, so the default state's values
  // take part in this pass again.
  sc.Update();
  EXPECT_EQ(IntOf(sc, kPlain), 99);
  EXPECT_EQ(rig.log, (Log{"onset 20"})) << "an entry that reacts hears the default state in every pass";
}

TEST(StateControlProperties, KeepRunsTheHandlerButKeepsTheValueAndLeaderValuesFollowTheLeader) {
  test::StateControlRig rig;
  StateControlDefinitionSource leaderDef;
  leaderDef.states = {StateSource{.values = {IntValue(kReacting, 5), IntValue(kPlain, 6)}}};
  StateControlDefinitionSource followerDef;
  // State 0 gives entry 20 the value 1. State 1 then asks to keep entry 20 and to take entry 30
  // from the leader.
  followerDef.states = {StateSource{.values = {IntValue(kReacting, 1)}, .transitions = {0}},
                        StateSource{.values = {packer::TypedValue(kReacting, zyn::StateControlValue::kKeep),
                                               packer::TypedValue(kPlain, zyn::StateControlValue::kFromLeader)}}};
  followerDef.transitions = {{.target = 1, .conditions = {Condition(kGo, 0)}}};
  // The follower's definition is placed twice, so the control with a leader and the one without
  // each run on their own copy.
  const test::PlacedDefinitions& defs = rig.Load({leaderDef, followerDef, followerDef});
  zyn::StateControl& leader = rig.Make(defs, 0);
  zyn::StateControl& follower = rig.Make(defs, 1);
  zyn::StateControl& alone = rig.Make(defs, 2);
  follower.SetLeader(&leader);
  leader.Start();
  follower.Start();
  alone.Start();
  rig.log.clear();
  // Both controls test the same scripted entry, so one switch moves both.
  test::ScriptedConditions()[0] = true;
  follower.Update();
  alone.Update();
  EXPECT_EQ(rig.log, (Log{"onset 20", "onset 20"})) << "keep still runs the on-set handler";
  // Still the 1 from state 0, not the leader's 5.
  EXPECT_EQ(IntOf(follower, kReacting), 1);
  // Compares pointers: the follower's entry refers to the leader's own value record, not to an
  // equal one.
  EXPECT_EQ(follower.Entry(kPlain).value, leader.Entry(kPlain).value);
  EXPECT_EQ(alone.Entry(kPlain).value->type, zyn::StateControlValue::kFromLeader)
      << "without a leader the record itself is stored";
}

TEST(StateControlProperties, AFollowersPassRunsWithItsLeadersAtNegativeDepths) {
  test::StateControlRig rig;
  StateControlDefinitionSource d = Family();
  d.states[0].values = {IntValue(kReacting, 3)};
  const test::PlacedDefinitions& defs = rig.Load({d, d});
  zyn::StateControl& leader = rig.Make(defs, 0);
  zyn::StateControl& follower = rig.Make(defs, 1);
  leader.SetFollower(&follower);
  leader.Start();
  follower.Start();
  rig.log.clear();
  // Only the leader is asked to apply its properties, yet two on-set records follow, one for each
  // control. Entry 20 reacts, so the default state's value is heard again although Start already
  // set it.
  leader.ApplyProperties();
  EXPECT_EQ(follower.propertyDepth, -1);
  EXPECT_EQ(rig.log, (Log{"onset 20", "onset 20"}));
}

TEST(StateControlProperties, ThePassTagSkipsZeroWhenItWraps) {
  test::StateControlRig rig;
  zyn::StateControl& sc = rig.Make(rig.Load({Family()}), 0);
  // The next tag would be 65536, which wraps to 0 in 16 bits. Tag 0 means "always write", so a
  // pass carrying it would lose its precedence; the counter goes on to 1 instead.
  zyn::PropertyPassTagCounter() = 65535;
  sc.Start();
  EXPECT_EQ(zyn::PropertyPassTagCounter(), 1);
}

// The float's bit pattern as a payload word, copied with memcpy because a pointer cast would break
// the aliasing rules. 2.5f gives 0x40200000.
uint32_t Word(float f) {
  uint32_t w;
  std::memcpy(&w, &f, sizeof w);
  return w;
}

TEST(StateControlProperties, ValuesConvertByType) {
  const zyn::StateControlScriptValue scripts[] = {{1, 7}, {3, Word(2.5f)}, {4, Word(-0.0f)}, {5, 1}, {9, 4}};
  struct Case {
    uint16_t type;
    uint32_t payload;
    int32_t asInt;
    float asFloat;
    bool asBool;
  };
  // Type 19 looks at the low byte only, so 0x100 is false and 0. Floats are cut toward zero, -2.7
  // to -2, and are not true even when non-zero. Payload 9 is true under type 36 but false under
  // 37.
  const Case cases[] = {
      {0, 5, 0, 0.0f, false},          {19, 1, 1, 0.0f, true},          {19, 0x100, 0, 0.0f, false},
      {32, Word(-2.7f), -2, -2.7f, false}, {33, Word(4.2f), 4, 4.2f, false}, {36, 9, 9, 9.0f, true},
      {37, 9, 9, 9.0f, false},         {71, 3, 3, 0.0f, false},         {16, 12, 12, 0.0f, false},
  };
  for (const Case& c : cases) {
    const zyn::StateControlValue v{1, c.type, c.payload, 0, 0};
    EXPECT_EQ(zyn::StateControlValue::ToInt(&v, nullptr), c.asInt) << c.type;
    EXPECT_FLOAT_EQ(zyn::StateControlValue::ToFloat(&v, nullptr), c.asFloat) << c.type;
    EXPECT_EQ(zyn::StateControlValue::ToBool(&v, nullptr), c.asBool) << c.type;
  }
  EXPECT_FLOAT_EQ(zyn::StateControlValue::ScriptValueToFloat(&scripts[0], false), 7.0f);
  // With the flag set, an integer script value is not converted and reads 0, while a float script
  // value on the next line still reads 2.5.
  EXPECT_FLOAT_EQ(zyn::StateControlValue::ScriptValueToFloat(&scripts[0], true), 0.0f);
  EXPECT_FLOAT_EQ(zyn::StateControlValue::ScriptValueToFloat(&scripts[1], true), 2.5f);
  EXPECT_FLOAT_EQ(zyn::StateControlValue::ScriptValueToFloat(&scripts[3], false), 1.0f);
  EXPECT_FLOAT_EQ(zyn::StateControlValue::ScriptValueToFloat(&scripts[4], false), 0.0f);
}

TEST(StateControlProperties, ScriptValuesAndTheEntryReadersFollowTheTable) {
  test::StateControlRig rig;
  StateControlDefinitionSource d = Family();
  // Entry 32 reads true although -0.0 equals 0, since its word is 0x80000000. Entry 34, of a type
  // without a float reading, still gives its raw 4 as an integer. The plain float of entry 35 is
  // false, unlike the script float of entry 31.
  d.states[0].values = {packer::ScriptValue(31, 3, Word(2.5f)), packer::ScriptValue(32, 4, Word(-0.0f)),
                        packer::ScriptValue(33, 5, 1),          packer::ScriptValue(34, 9, 4),
                        FloatValue(35, 1.5f),                   BoolValue(36, true),
                        packer::TypedValue(37, 0)};
  zyn::StateControl& sc = rig.Make(rig.Load({d}), 0);
  sc.Start();
  struct Case {
    int16_t entry;
    int32_t asInt;
    float asFloat;
    bool asBool;
  };
  const Case cases[] = {{31, 2, 2.5f, true}, {32, 0, -0.0f, true}, {33, 1, 1.0f, true}, {34, 4, 0.0f, true},
                        {35, 1, 1.5f, false}, {36, 1, 0.0f, true}};
  for (const Case& c : cases) {
    // Neither -1 nor -1.0f is expected by any case, so a reader that succeeds without writing its
    // integer or float is caught.
    int32_t i = -1;
    float f = -1.0f;
    uint8_t b = 7;
    EXPECT_TRUE(sc.GetPropertyInt(c.entry, &i));
    EXPECT_TRUE(sc.GetPropertyFloat(c.entry, &f));
    EXPECT_TRUE(sc.GetPropertyBool(c.entry, &b));
    EXPECT_EQ(i, c.asInt) << c.entry;
    // This comparison takes -0.0 and 0.0 as equal, so the sign of entry 32 is not tested.
    EXPECT_FLOAT_EQ(f, c.asFloat) << c.entry;
    EXPECT_EQ(b != 0, c.asBool) << c.entry;
  }
  int32_t i = -1;
  EXPECT_FALSE(sc.GetPropertyInt(37, &i)) << "a value of type 0 is no value";
  EXPECT_EQ(i, 0) << "but writes 0";
  // The call above wrote 0, so the marker has to be set again before the untouched entry 38 is
  // read.
  i = -1;
  EXPECT_FALSE(sc.GetPropertyInt(38, &i));
  EXPECT_EQ(i, -1) << "no value leaves the output as it was";
}

TEST(StateControlProperties, ConditionOperandsReadLiteralsAndObjectDataValues) {
  test::StateControlRig rig;
  zyn::StateControl& sc = rig.Make(rig.Load({Family()}), 0);
  // The operand is an index into this table: 1 picks the float 2.75, read as 2 or 2.75, and 9 lies
  // beyond its three records, for which the owner side returns null.
  rig.ownerSide.dataValues = {{1, 12}, {3, Word(2.75f)}, {5, 1}};
  zyn::StateControlCondition c{};
  c.operandKind = zyn::StateControlCondition::kDataValue;
  c.operand = 1;
  EXPECT_EQ(c.Selector(), 1000);
  EXPECT_EQ(zyn::StateControlCondition::OperandInt(&c, &sc), 2);
  EXPECT_FLOAT_EQ(zyn::StateControlCondition::OperandFloat(&c, &sc), 2.75f);
  c.operand = 9;
  EXPECT_EQ(zyn::StateControlCondition::OperandInt(&c, &sc), 0) << "outside the table";
  c.operandKind = zyn::StateControlCondition::kLiteral;
  // Stored as 0xFFFFFFFC. The reader has to take it as signed, or the result would be 4294967292
  // instead of -4.
  c.operand = static_cast<uint32_t>(-4);
  EXPECT_EQ(c.Selector(), 1001);
  EXPECT_FLOAT_EQ(zyn::StateControlCondition::OperandFloat(&c, &sc), -4.0f);
}

}  // namespace state_control_properties_test
