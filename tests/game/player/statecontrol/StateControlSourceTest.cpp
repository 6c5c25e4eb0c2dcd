// The readable source form of state-control definitions: it packs to the same bytes as the
// writer's records, and a mistake names its line.

#include <gtest/gtest.h>

#include "engine/core/events/EventId.h"
#include "tests/game/player/statecontrol/StateControlRig.h"
#include "tools/packer/objects/StateControlWriter.h"

namespace state_control_source_test {

using namespace packer;

// Checks the text form of state-control definitions from three sides. The sample below and the
// records of Expected() describe the same two definitions; both are packed, and their bytes and
// pointers must match, so a change to one needs the same change to the other. Texts with one fault
// each pin the exact error message and its line number. A last test parses state names, places the
// packed result through the rig and reads them back with StateControlData.
constexpr const char* kSource = R"(
# a walk that waits for the animation's end, and a jump on an event
definition default=0 layer=2 graphon=evGraphOn graphoff=0x20
state name=walking anim=0:12
  entries 5 156
  transitions 0
  events 0
  value 26 float 1.5
  value 94 bool 1
  value 31 script 3 0x40000000
state parent=0 id=4 anim=1
  stateevents evLanded
  value 634 sound 3
  value 74 type 13 0 animgoalcluster
transition target=1 flags=1,9
  condition entry=3 operand=30
  condition entry=52 operand=3 kind=0 negate=1 flagword=7
event key=evJump listen=evJump result=1 fallthrough=1 record=1 candidates=-1,0
definition default=0 leader=0
state
)";

// Spells out by hand what the parser should make of kSource. Fields left unset rely on the
// record's own defaults, as animKind does for anim=0:12, where only the 12 is written here.
std::vector<StateControlDefinitionSource> Expected() {
  // The graph-on event is given by name, the graph-off event as the plain number 0x20: the text
  // accepts both forms.
  StateControlDefinitionSource walk{.defaultState = 0, .layer = 2, .graphOnEvent = zyn::MakeEventId("evGraphOn"),
                                    .graphOffEvent = 0x20};
  walk.states = {StateSource{.name = "walking", .animArgument = 12,
                             .values = {FloatValue(26, 1.5f), BoolValue(94, true), ScriptValue(31, 3, 0x40000000)},
                             .entries = {5, 156}, .transitions = {0}, .eventTransitions = {0}},
                 StateSource{.identifier = 4, .animKind = 1, .parent = 0,
                             .values = {SoundValue(634, 3), TypedValue(74, 13, 0, zyn::MakeEventId("animgoalcluster"))},
                             .stateEvents = {zyn::MakeEventId("evLanded")}}};
  walk.transitions = {{.target = 1, .flags = {1, 9},
                       .conditions = {Condition(3, 30), {.kind = 0, .entry = 52, .operand = 3, .negate = true, .flagWord = 7}}}};
  walk.eventTransitions = {{.key = zyn::MakeEventId("evJump"), .listenerEvent = zyn::MakeEventId("evJump"), .result = 1,
                            .fallThrough = true, .recordTime = true, .candidates = {-1, 0}}};
  // The text says default=0 for this one too; leaving it out here still has to pack to the same
  // bytes.
  StateControlDefinitionSource follower{.leader = 0};
  follower.states = {StateSource{}};
  return {walk, follower};
}

TEST(StateControlSource, PacksToTheWritersBytes) {
  std::vector<StateControlDefinitionSource> parsed;
  std::string error;
  ASSERT_TRUE(ParseStateControlSource(kSource, parsed, error)) << error;
  ByteLayout fromText, fromRecords;
  AppendStateControlDefinitions(fromText, parsed);
  AppendStateControlDefinitions(fromRecords, Expected());
  EXPECT_EQ(fromText.bytes, fromRecords.bytes);
  // The loop indexes both lists by the same i, so unequal counts must end the test before it.
  ASSERT_EQ(fromText.pointers.size(), fromRecords.pointers.size());
  for (size_t i = 0; i < fromText.pointers.size(); ++i) {
    EXPECT_EQ(fromText.pointers[i].offset, fromRecords.pointers[i].offset);
    EXPECT_EQ(fromText.pointers[i].target, fromRecords.pointers[i].target);
  }
}

TEST(StateControlSource, AMistakeNamesItsLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"state\n", "line 1: a record before the first definition"},
      {"definition\nentries 3\n", "line 2: a state list before its state"},
      {"definition\nstate\ncondition entry=3\n", "line 3: a condition before its transition"},
      {"definition colour=3\n", "line 1: an unknown field 'colour=3'"},
      {"definition\nstate\nvalue 3 colour 1\n", "line 3: an unknown value kind 'colour'"},
      {"definition\n\n# fine\nstate parent=x\n", "line 4: a malformed number"},
      {"definition\nsparkle\n", "line 2: an unknown record 'sparkle'"},
  };
  for (const Case& c : cases) {
    std::vector<StateControlDefinitionSource> parsed;
    std::string error;
    EXPECT_FALSE(ParseStateControlSource(c.text, parsed, error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
}

// Packed and placed, each state's name reads back by its index; an unnamed state, an index
// past the table and a name that runs out of the section read as none.
TEST(StateControlSource, TheNamesOfItsStatesReadBackByIndex) {
  test::StateControlRig rig;
  std::vector<StateControlDefinitionSource> parsed;
  std::string error;
  ASSERT_TRUE(ParseStateControlSource("definition\nstate name=walking\nstate\nstate name=jumping\n"
                                      "definition\nstate\n",
                                      parsed, error))
      << error;
  const test::PlacedDefinitions& defs = rig.Load(parsed);
  const zyn::StateControlData named(defs[0], defs.section);
  struct Case {
    int32_t index;
    const char* name;  ///< null: none
  };
  // State 1 exists but has no name, while -1 is no state at all; both must give null.
  const Case cases[] = {{0, "walking"}, {1, nullptr}, {2, "jumping"}, {-1, nullptr}};
  for (const Case& c : cases) {
    const char* name = named.StateName(c.index);
    if (c.name == nullptr) {
      EXPECT_EQ(name, nullptr) << c.index;
    } else {
      ASSERT_NE(name, nullptr) << c.index;
      EXPECT_STREQ(name, c.name);
    }
  }
  EXPECT_EQ(zyn::StateControlData(defs[1], defs.section).StateName(0), nullptr) << "a definition naming no state";
  const char* jumping = named.StateName(2);
  ASSERT_NE(jumping, nullptr);
  // Ends the section three bytes into the last name: the offset of jumping from the section's
  // start plus 3 leaves only jum inside, with the terminating zero beyond the end.
  const auto cut = static_cast<uint32_t>(reinterpret_cast<const uint8_t*>(jumping) - defs.section.begin) + 3;
  const zyn::StateControlData cutShort(defs[0], {defs.section.begin, cut});
  EXPECT_EQ(cutShort.StateName(2), nullptr) << "its end lies past the section";
  // The cut spoils only the name it falls in; walking still ends inside the shortened section.
  EXPECT_STREQ(cutShort.StateName(0), "walking");
}

}  // namespace state_control_source_test
