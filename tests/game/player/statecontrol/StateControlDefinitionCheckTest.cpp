// The load check of definitions, and the records the state control counts as missing.

#include <gtest/gtest.h>

#include <cstring>

#include "tests/game/player/statecontrol/StateControlRig.h"

namespace state_control_definition_check_test {

using packer::Condition;
using packer::StateControlDefinitionSource;
using packer::StateSource;

// Two states with a record in each table, so every breakage in this file has something real to
// spoil. State 0 is the root with one script value, entry 5, transitions 0 and 1 and event
// transition 0; state 1 is its child with entry 6. Transition 0 goes to state 1 once scripted
// entry 40 holds, transition 1 has no condition and goes back to state 0, and event key 9 offers
// transition 0.
StateControlDefinitionSource Sample() {
  StateControlDefinitionSource d;
  d.states = {StateSource{.values = {packer::ScriptValue(31, 1, 4)}, .entries = {5}, .transitions = {0, 1},
                          .eventTransitions = {0}},
              StateSource{.parent = 0, .entries = {6}}};
  d.transitions = {{.target = 1, .flags = {1}, .conditions = {Condition(test::kScripted, 0)}}, {.target = 0}};
  d.eventTransitions = {{.key = 9, .candidates = {0}}};
  return d;
}

bool Passes(const test::PlacedDefinitions& defs) {
  return zyn::CheckStateControlDefinition(defs[0], defs.section, nullptr);
}

// Each case spoils one field of a freshly placed sample, in place, and expects a refusal with a
// reason. Load has already checked the sample unspoiled, so the refusal comes from that one
// change.
TEST(StateControlDefinitionCheck, BrokenListsRefuseTheDefinitionWhole) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas cannot capture; whatever a case needs has to arrive
    // as an argument.
    void (*breakIt)(zyn::StateControlDefinition* d, const zyn::StateControlData& data, uint32_t outside);
  };
  const Case cases[] = {
      {"state entries", [](auto*, const auto& data, uint32_t outside) {
         data.State(0)->entries = zyn::Ptr32<const int16_t>::FromWord(outside);
       }},
      {"state values", [](auto*, const auto& data, uint32_t) { data.State(0)->valueCount = 60000; }},
      {"parent loop", [](auto*, const auto& data, uint32_t) { data.State(0)->parent = 1; }},
      {"transition records", [](auto* d, const auto&, uint32_t) { d->transitionCount = 5000; }},
      {"misaligned transition records", [](auto* d, const auto&, uint32_t) {
         // Two bytes further on is still an address near the records but no longer a multiple of
         // 4.
         d->transitions = zyn::Ptr32<zyn::StateControlTransition>::FromWord(d->transitions.Word() + 2);
       }},
      {"transition masks over the definition's array word", [](auto* d, const auto& data, uint32_t) {
         // Two records from byte 36 of the definition: the first one's mask is the high half of
         // the definition's array address, its flag list the sample's {1}.
         const uint32_t flags = data.Transition(0)->flags.Word();
         // Word 10, between the two written here, stays as it is: it is the array address whose
         // high half gets read as a mask. The flag list's address had to be fetched first, because
         // d->transitions is redirected below.
         auto* words = reinterpret_cast<uint32_t*>(d);
         words[9] = 1u << 16;  // target 0, one flag
         words[11] = flags;
         d->transitionCount = 2;
         d->transitions = zyn::Ptr32<zyn::StateControlTransition>::FromWord(
             static_cast<uint32_t>(reinterpret_cast<uintptr_t>(d)) + 36);
       }},
      {"condition list", [](auto*, const auto& data, uint32_t) { data.Transition(0)->conditionCount = 3000; }},
      {"negative condition count", [](auto*, const auto& data, uint32_t) { data.Transition(0)->conditionCount = -1; }},
      {"script value", [](auto*, const auto& data, uint32_t outside) {
         const_cast<zyn::StateControlValue*>(data.State(0)->values.Get())->payload = outside;
       }},
      {"proxy attach point", [](auto*, const auto& data, uint32_t outside) {
         *const_cast<zyn::StateControlValue*>(data.State(0)->values.Get()) = {535, 64, outside, 0, 0};
       }},
      {"text", [](auto*, const auto& data, uint32_t outside) {
         *const_cast<zyn::StateControlValue*>(data.State(0)->values.Get()) = {638, 89, outside, 0, 0};
       }},
      {"text without its end", [](auto*, const auto& data, uint32_t) {
         // The last byte of the section, which is not a zero.
         const zyn::StateControlSection& section = data.Section();
         // A text starting here is one character long and would need its zero one byte past the
         // section.
         auto* last = const_cast<uint8_t*>(section.begin + section.size - 1);
         *last = 'x';
         *const_cast<zyn::StateControlValue*>(data.State(0)->values.Get()) = {
             638, 89, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(last)), 0, 0};
       }},
      {"candidates", [](auto*, const auto& data, uint32_t) {
         const_cast<zyn::StateControlEventTransition*>(data.EventTransition(0))->candidateCount = 9000;
       }},
  };
  for (const Case& c : cases) {
    test::StateControlRig rig;
    const test::PlacedDefinitions& defs = rig.Load({Sample()});
    const zyn::StateControlData data(defs[0], defs.section);
    // An address 64 bytes past the section's end: with the section at 0x10000 and 0x200 bytes long
    // it is 0x10240. The cast to 32 bits loses nothing only because the layout is placed low in
    // memory.
    const auto outside = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(defs.section.begin)) + defs.section.size + 64;
    c.breakIt(defs[0], data, outside);
    const char* why = nullptr;
    EXPECT_FALSE(zyn::CheckStateControlDefinition(defs[0], defs.section, &why)) << c.what;
    EXPECT_NE(why, nullptr);
  }
  // No definition at all is refused too, here with an empty section and no place for the reason.
  EXPECT_FALSE(zyn::CheckStateControlDefinition(nullptr, {}, nullptr));
}

// The identifier word a state gets when it is first entered, laid over the words the state
// control reads without checking them again: refused at load.
TEST(StateControlDefinitionCheck, AStateWhoseIdentifierWordWouldOverwriteTheDefinitionOrATransitionIsRefused) {
  for (const bool overTransition : {false, true}) {
    test::StateControlRig rig;
    const test::PlacedDefinitions& defs = rig.Load({Sample()});
    zyn::StateControlDefinition* d = defs[0];
    const zyn::StateControlData data(d, defs.section);
    // State 1, the target of transition 0, moved so its identifier word is the definition's
    // spare word before the transition count, or transition 1's target word.
    auto* at = overTransition ? reinterpret_cast<uint8_t*>(data.Transition(1)) : reinterpret_cast<uint8_t*>(d) + 16;
    // Makes the word read as -1. In the transition case this also replaces transition 1's target,
    // which was 0.
    std::memset(at, 0xFF, sizeof(int16_t));
    // The state table holds 32-bit pointers, so redirecting one slot moves a state without copying
    // it.
    auto* states = const_cast<zyn::Ptr32<zyn::StateControlState>*>(d->states.Get());
    states[1] = reinterpret_cast<zyn::StateControlState*>(at);
    const char* why = nullptr;
    EXPECT_FALSE(zyn::CheckStateControlDefinition(d, defs.section, &why));
    // The exact text matters: a state moved onto foreign bytes could be refused for some other
    // reason, and that would prove nothing about the identifier word.
    EXPECT_STREQ(why, "a state's identifier word lies in the definition or its transitions") << overTransition;
  }
}

// An index outside its table does not fail the load check. It is looked up as null at run time and
// passed over, so the valid index behind it in the same list still works.
TEST(StateControlDefinitionCheck, IndicesTheTablesDoNotHoldAreMissing) {
  test::StateControlRig rig;
  StateControlDefinitionSource d = Sample();
  d.states[0].transitions = {-3, 20000, 0};
  d.states[0].entries = {-1, 800, 5};
  // No state 30000 exists, yet the transition itself can still be taken.
  d.transitions[0].target = 30000;
  d.transitions[0].flags.clear();
  d.eventTransitions[0].candidates = {-1, 25000};
  d.states[0].eventTransitions = {20000, 0};
  const test::PlacedDefinitions& defs = rig.Load({d});
  EXPECT_TRUE(Passes(defs));
  const zyn::StateControlData data(defs[0], defs.section);
  EXPECT_EQ(data.State(30000), nullptr);
  EXPECT_EQ(data.ConditionTransition(20000), nullptr);
  EXPECT_EQ(data.EventTransition(-1), nullptr);
  zyn::StateControl& sc = rig.Make(defs, 0);
  sc.Start();
  // Entries -1 and 800 leave no trace; the list goes on to 5.
  EXPECT_EQ(rig.log, (test::Log{"enter 5"}));
  // Slot 0 scripts entry 40, the condition of transition 0, which the state reaches after the
  // missing indices -3 and 20000.
  test::ScriptedConditions()[0] = true;
  sc.Update();
  EXPECT_EQ(sc.currentState, data.State(0)) << "a missing target is the current state";
  EXPECT_EQ(sc.lastTransition, data.Transition(0));
  // Key 9 matches event transition 0 behind the missing 20000, but its candidates -1 and 25000 are
  // both missing, so the state stays.
  EXPECT_FALSE(sc.SendEvent(9)) << "the matched transition's result, though no candidate is there";
  EXPECT_EQ(sc.currentState, data.State(0));
}

// An empty source passes the check, so the state control has to cope with having no state: Start
// reports false, and the calls after it must simply return.
TEST(StateControlDefinitionCheck, ANullStateTableLeavesNoDefaultState) {
  test::StateControlRig rig;
  StateControlDefinitionSource d;
  const test::PlacedDefinitions& defs = rig.Load({d});
  EXPECT_TRUE(Passes(defs));
  zyn::StateControl& sc = rig.Make(defs, 0);
  EXPECT_FALSE(sc.Start());
  sc.Update();
  // True here, where no state offers an event transition, against false above, where one matched
  // but had no usable candidate.
  EXPECT_TRUE(sc.SendEvent(4));
  sc.TakeTransitionByIndex(0);
  sc.Stop();
}

}  // namespace state_control_definition_check_test
