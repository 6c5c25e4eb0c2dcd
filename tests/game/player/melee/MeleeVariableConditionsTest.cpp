// The variable conditions and small melee handlers: where each is bound, "non_interactive"
// reset on first use, the melee collision tests, the generic variable conditions of kinds 56
// to 60, the counterpart's element index and the entry events of entry 335.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/events/EventId.h"
#include "engine/core/symbols/Symbol.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "game/player/melee/MeleeAttackActivity.h"
#include "game/player/melee/MeleeAttackRules.h"
#include "game/player/melee/conditions/MeleeVariableConditions.h"
#include "game/player/statecontrol/BaseHandlerLists.h"
#include "game/player/statecontrol/PlayerHandlerLists.h"
#include "tests/game/player/melee/MeleeRig.h"
#include "tests/game/player/statecontrol/ConditionRecords.h"

namespace melee_variable_conditions_test {

/// The symbol of a name, kept interned for the program's life.
uint16_t SymbolOf(const char* name) {
  static auto* kept = new std::vector<zyn::Symbol>();  // never destroyed: outlives the symbol table
  // FromName fills a symbol handed to it, so an empty one is put into the list first and named in
  // place. Each call adds an entry, even for a name that is already kept.
  kept->emplace_back();
  zyn::Symbol::FromName(kept->back(), name, true);
  return kept->back().Id();
}

// Goes by name, like the records built with SymbolOf, so a value set through this reference is the
// one a condition on the same name reads.
zyn::VariableRef Variable(zyn::Instance& owner, const char* name) {
  return zyn::VariableRef::MakeInstanceVariable(owner, name);
}

/// A condition record of kind 56 to 60 on the named variable.
zyn::StateControlCondition Record(uint32_t kind, const char* variable, uint32_t operand, bool negate = false) {
  // The symbol id is unsigned and the parameter signed, both 16 bits wide: an id above 32767 is
  // passed as a negative number with the same bits.
  return test::ConditionRecord(static_cast<int16_t>(SymbolOf(variable)), operand, negate, kind);
}
zyn::StateControlCondition FloatRecord(uint32_t kind, const char* variable, float value, bool negate = false) {
  uint32_t bits;
  // The operand is an integer field, so the float travels as its bit pattern: 1.0 is stored as
  // 0x3F800000, not as 1. Copying the bytes does this without a numeric conversion.
  std::memcpy(&bits, &value, sizeof bits);
  return Record(kind, variable, bits, negate);
}
/// A bool test (selector 1: true when the value is true).
zyn::StateControlCondition BoolTest(bool negate = false) {
  zyn::StateControlCondition c{};
  c.operand = 1;
  c.flags = negate ? zyn::StateControlCondition::kNegate : 0;
  return c;
}

// Walks the list up to the record with id 0 that ends it and keeps the last match, so a later
// record for the same entry overrides an earlier one. The member pointer chooses which handler of
// the record is compared. Null means that the entry is not listed or that the last match leaves
// this handler empty.
template <class Record, class Handler>
Handler Bound(const Record* list, int32_t entry, Handler Record::*field) {
  Handler found = nullptr;
  for (const Record* r = list; r->id != 0; ++r) {
    if (r->id == entry) found = r->*field;
  }
  return found;
}

TEST(MeleeVariableConditions, BoundAsTheTablesSay) {
  struct Row {
    int32_t entry;
    zyn::ConditionHandler handler;
    std::vector<uint32_t> controllers;  ///< player controllers that bind it over the shared set
  };
  const Row rows[] = {
      {343, &zyn::Condition_NonInteractive, {0, 1}},
      {388, &zyn::Condition_MeleeCollisionOn, {}},
      {389, &zyn::Condition_MeleeCollisionOrWindowEnded, {}},
      {409, &zyn::Condition_TargetMeleeCollisionOn, {}},
      {615, &zyn::Condition_VariableBool, {3}},
      {616, &zyn::Condition_VariableNearlyEqual, {3}},
      {617, &zyn::Condition_VariableGreater, {3}},
      {618, &zyn::Condition_VariableAtLeast, {3}},
      {619, &zyn::Condition_VariableSymbolEquals, {3}},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Bound(zyn::BaseConditionHandlers(), row.entry, &zyn::ConditionHandlerRecord::condition), row.handler)
        << row.entry;
    // Rows without controllers skip this loop and are checked in the shared list only.
    for (uint32_t c : row.controllers) {
      EXPECT_EQ(Bound(zyn::PlayerHandlerLists(c).conditions, row.entry, &zyn::ConditionHandlerRecord::condition),
                row.handler)
          << row.entry << " controller " << c;
    }
  }
  EXPECT_EQ(Bound(zyn::BaseOnSetHandlers(), 663, &zyn::OnSetHandlerRecord::onSet),
            static_cast<zyn::OnSetHandler>(&zyn::SetCounterpartElement));
  EXPECT_EQ(Bound(zyn::BaseStateHandlers(), 335, &zyn::StateHandlerRecord::enter),
            static_cast<zyn::StateHandler>(&zyn::EntryEvents_Enter));
  // Resume is bound to the same function as enter, so whatever happens on entry also happens when
  // the state is resumed.
  EXPECT_EQ(Bound(zyn::BaseStateHandlers(), 335, &zyn::StateHandlerRecord::resume),
            static_cast<zyn::StateHandler>(&zyn::EntryEvents_Enter));
  EXPECT_EQ(Bound(zyn::BaseStateHandlers(), 335, &zyn::StateHandlerRecord::exit),
            static_cast<zyn::StateHandler>(&zyn::EntryEvents_Exit));
  EXPECT_EQ(Bound(zyn::BaseStateHandlers(), 261, &zyn::StateHandlerRecord::update),
            static_cast<zyn::StateHandler>(&zyn::MeleeAttack_Update));
  EXPECT_EQ(Bound(zyn::PlayerHandlerLists(1).states, 296, &zyn::StateHandlerRecord::enter),
            static_cast<zyn::StateHandler>(&zyn::ChangeChosenItem_Enter));
}

TEST(MeleeVariableConditions, NonInteractiveIsResetTheFirstTime) {
  test::MeleeRig m;
  const zyn::StateControlCondition test = BoolTest();
  // Any value other than 0 would do; it is there to be wiped by the first call.
  Variable(*m.attacker, zyn::kNonInteractive).SetInt(2);
  EXPECT_FALSE(zyn::Condition_NonInteractive(m.control, nullptr, &test)) << "reset to 0 the first time";
  EXPECT_EQ(Variable(*m.attacker, zyn::kNonInteractive).GetInt(), 0);
  // The reset has thrown the earlier 2 away, so it is written again. The second call must leave it
  // alone and take it as true.
  Variable(*m.attacker, zyn::kNonInteractive).SetInt(2);
  EXPECT_TRUE(zyn::Condition_NonInteractive(m.control, nullptr, &test));
  const zyn::StateControlCondition negated = BoolTest(true);
  EXPECT_FALSE(zyn::Condition_NonInteractive(m.control, nullptr, &negated));
}

TEST(MeleeVariableConditions, MeleeCollisionTests) {
  test::MeleeRig m;
  // The instance slots are reused from test to test and keep their variables.
  Variable(*m.attacker, zyn::kAttackerMeleeCollisionOn).SetBool(0);
  Variable(*m.target, zyn::kAttackerMeleeCollisionOn).SetBool(0);
  const zyn::StateControlCondition test = BoolTest();
  EXPECT_FALSE(zyn::Condition_MeleeCollisionOn(m.control, nullptr, &test));
  EXPECT_FALSE(zyn::Condition_MeleeCollisionOrWindowEnded(m.control, nullptr, &test)) << "no attack: -1e10";
  zyn::MeleeAttack attack{};
  // With the attack starting at 0, the window ends at a running time of 10, so 9.5 is still inside
  // it and 10.2 is past it.
  attack.windowEndFrame = 10;
  m.npcs.attacks[m.attacker] = &attack;
  m.control->work.melee.attackStart = 0.0f;
  m.control->runningTime = 9.5f;
  EXPECT_FALSE(zyn::Condition_MeleeCollisionOrWindowEnded(m.control, nullptr, &test)) << "inside the window";
  m.control->runningTime = 10.2f;
  EXPECT_TRUE(zyn::Condition_MeleeCollisionOrWindowEnded(m.control, nullptr, &test)) << "its window has ended";
  // Goes back inside the window, so that only the collision variable can make the combined
  // condition true below.
  m.control->runningTime = 0.0f;
  Variable(*m.attacker, zyn::kAttackerMeleeCollisionOn).SetBool(1);
  EXPECT_TRUE(zyn::Condition_MeleeCollisionOn(m.control, nullptr, &test));
  EXPECT_TRUE(zyn::Condition_MeleeCollisionOrWindowEnded(m.control, nullptr, &test));

  // Entry 409 reads the melee target's variable, for a character only.
  EXPECT_FALSE(zyn::Condition_TargetMeleeCollisionOn(m.control, nullptr, &test)) << "no target";
  // The attacker's own variable is still on from the lines above, so the false answers here also
  // show that this condition does not read it.
  m.npcs.targets[m.attacker] = m.target;
  // Switched on while the target is still a plain instance: what refuses it is the character test,
  // and the answer changes once MakeNpc has set the NPC flag.
  Variable(*m.target, zyn::kAttackerMeleeCollisionOn).SetBool(1);
  EXPECT_FALSE(zyn::Condition_TargetMeleeCollisionOn(m.control, nullptr, &test)) << "not a character";
  m.MakeNpc(*m.target);
  EXPECT_TRUE(zyn::Condition_TargetMeleeCollisionOn(m.control, nullptr, &test));
  const zyn::StateControlCondition negated = BoolTest(true);
  EXPECT_FALSE(zyn::Condition_TargetMeleeCollisionOn(m.control, nullptr, &negated));
}

TEST(MeleeVariableConditions, GenericVariableConditions) {
  test::MeleeRig m;
  zyn::Instance& owner = *m.attacker;
  Variable(owner, "test_flag").SetBool(1);
  Variable(owner, "test_level").SetFloat(1.0005f);
  // The value is 0x70141, whose low half 0x141 is 321. The bits above must be ignored, or the
  // comparison with 321 would fail.
  Variable(owner, "test_name").SetInt(static_cast<int32_t>(0x70000u | 321u));
  zyn::StateControlCondition symbol = Record(60, "test_name", 1);
  // The symbol to compare with goes into this field despite its name, because the operand already
  // holds the test number 1.
  symbol.unused = 321;
  struct Case {
    const char* what;
    zyn::ConditionHandler handler;
    zyn::StateControlCondition record;
    bool holds;
  };
  // The tolerance is 0.001: 1.0005 is 0.0005 away from 1.0 and counts as near, but a full 0.001
  // away from 1.0015 and does not. Comparing 1.0005 with itself separates greater, which fails,
  // from at least, which holds. A variable that was never set reads as false.
  const Case cases[] = {
      {"bool", &zyn::Condition_VariableBool, Record(56, "test_flag", 1), true},
      {"bool, test number 0", &zyn::Condition_VariableBool, Record(56, "test_flag", 0), false},
      {"bool, negated", &zyn::Condition_VariableBool, Record(56, "test_flag", 1, true), false},
      {"missing bool", &zyn::Condition_VariableBool, Record(56, "test_missing", 1), false},
      {"1.0005 nearly 1.0", &zyn::Condition_VariableNearlyEqual, FloatRecord(57, "test_level", 1.0f), true},
      {"1.0005 nearly 1.0015", &zyn::Condition_VariableNearlyEqual, FloatRecord(57, "test_level", 1.0015f), false},
      {"greater", &zyn::Condition_VariableGreater, FloatRecord(58, "test_level", 1.0f), true},
      {"not greater", &zyn::Condition_VariableGreater, FloatRecord(58, "test_level", 1.0005f), false},
      {"at least", &zyn::Condition_VariableAtLeast, FloatRecord(59, "test_level", 1.0005f), true},
      {"at least, negated", &zyn::Condition_VariableAtLeast, FloatRecord(59, "test_level", 1.0005f, true), false},
      {"low 16 bits equal", &zyn::Condition_VariableSymbolEquals, symbol, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.handler(m.control, nullptr, &c.record), c.holds) << c.what;
  }
  // Through the state control: kinds 56-60 name entries 615-619 of the shared set.
  zyn::StateControlCondition viaEntry = Record(57, "test_level", 0);
  const float c = 1.002f;
  std::memcpy(&viaEntry.operand, &c, sizeof c);
  Variable(owner, "test_level").SetFloat(1.0f);
  // Kind 57 leads to entry 616, the nearly-equal condition, so this also covers the way from a
  // record's kind to its handler, which the direct calls above leave out.
  EXPECT_FALSE(m.control->EvaluateCondition(&viaEntry, 0)) << "1.0 is not within 0.001 of 1.002";
}

TEST(MeleeVariableConditions, CounterpartElementByValueType) {
  test::MeleeRig m;
  zyn::StateControlValue value{};
  // The index is taken from the payload of a value of this type; the kKeep value further down
  // carries a payload of 9 that must not get through.
  value.type = zyn::kElementIndexValueType;
  value.payload = 4;
  zyn::SetCounterpartElement(m.control, &value);
  EXPECT_EQ(m.control->work.melee.counterpartElement, 4);
  value.type = zyn::StateControlValue::kKeep;
  value.payload = 9;
  zyn::SetCounterpartElement(m.control, &value);
  EXPECT_EQ(m.control->work.melee.counterpartElement, 4) << "no value keeps the index";
  value.type = zyn::kElementIndexValueType;
  // Stored as 0xFFFFFFFF in the unsigned payload, it has to come back as the signed index -1 and
  // replace the 4 like any other index.
  value.payload = static_cast<uint32_t>(-1);
  zyn::SetCounterpartElement(m.control, &value);
  EXPECT_EQ(m.control->work.melee.counterpartElement, -1);
}

// The list is static because the message handler is a plain function and has no object to keep its
// results in. It outlives a test, so a test clears it first.
std::vector<uint32_t>& Received() {
  static std::vector<uint32_t> received;
  return received;
}
void Receive(zyn::Instance*, uint32_t messageId, const void*) { Received().push_back(messageId); }

TEST(MeleeVariableConditions, EntryEventsAtStartAndEnd) {
  test::MeleeRig m;
  Received().clear();
  // From here on every message to the attacker is recorded, and since the whole list is compared
  // below, an extra event would fail the test as surely as a missing one.
  zyn::GetObjectComponent(m.attacker)->handlers.message = &Receive;
  zyn::StateControlValue start{};
  start.type = zyn::StateControlValue::kInt;
  start.payload = zyn::MakeEventId("evTestStart");
  // Copied to keep the integer type, so the end value is present and well formed but names no
  // event. Leaving the state must then send nothing.
  zyn::StateControlValue end = start;
  end.payload = 0;  // no event
  m.control->Entry(639).value = &start;
  m.control->Entry(640).value = &end;
  // Set beforehand, so that the 0 expected below proves that entering or leaving clears it.
  m.control->work.melee.relaySent = 1;
  zyn::EntryEvents_Enter(m.control);
  zyn::EntryEvents_Exit(m.control);
  EXPECT_EQ(Received(), (std::vector<uint32_t>{zyn::MakeEventId("evTestStart")}));
  EXPECT_EQ(m.control->work.melee.relaySent, 0);
  // With no value at all in the start entry, entering sends nothing and the list stays at its one
  // event.
  m.control->Entry(639).value = nullptr;
  zyn::EntryEvents_Enter(m.control);
  EXPECT_EQ(Received().size(), 1u);
}

}  // namespace melee_variable_conditions_test
