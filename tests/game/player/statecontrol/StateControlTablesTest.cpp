// The handler tables: loading lists onto the template and a state control, and the base lists.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/player/statecontrol/BaseHandlerLists.h"
#include "game/player/statecontrol/PlayerHandlerLists.h"
#include "tests/game/player/statecontrol/StateControlRig.h"

namespace state_control_tables_test {

void Update(zyn::StateControl*) {}
void Other(zyn::StateControl*) {}
void OnSetA(zyn::StateControl*, const zyn::StateControlValue*) {}
void OnSetB(zyn::StateControl*, const zyn::StateControlValue*) {}

zyn::StateControl& Control(test::StateControlRig& rig) {
  packer::StateControlDefinitionSource d;
  d.states = {packer::StateSource{}};
  return rig.Make(rig.Load({d}), 0, zyn::BaseStateHandlers(), zyn::BaseOnSetHandlers(), zyn::BaseConditionHandlers());
}

TEST(StateControlTables, AStateRecordReplacesEverySlotAndTheLastRecordOfAnIdWins) {
  test::StateControlRig rig;
  zyn::StateControl& sc = Control(rig);
  ASSERT_NE(sc.Handlers(156).enter, nullptr);
  const zyn::StateHandlerRecord states[] = {{156, nullptr, nullptr, nullptr, &Other, nullptr, nullptr},
                                            {156, nullptr, nullptr, nullptr, &Update, nullptr, nullptr},
                                            {0, &Other, nullptr, nullptr, nullptr, nullptr, nullptr}};
  const zyn::OnSetHandlerRecord onSets[] = {{26, &OnSetA}, {26, &OnSetB}, {0, &OnSetA}};
  EXPECT_EQ(sc.LoadStateHandlers(states), 0);
  EXPECT_EQ(sc.LoadOnSetHandlers(onSets), 0);
  const zyn::StateControlHandlers& e = sc.Handlers(156);
  EXPECT_EQ(e.enter, nullptr);
  EXPECT_EQ(e.exit, nullptr);
  EXPECT_EQ(e.update, &Update);
  EXPECT_EQ(sc.Handlers(26).onSet, &OnSetB);
  EXPECT_EQ(sc.Handlers(0).enter, &Other) << "the terminating record is applied to entry 0";
  EXPECT_EQ(sc.Handlers(0).onSet, &OnSetA);
  sc.LoadConditionHandlers(nullptr);
}

TEST(StateControlTables, TheBaseListsFillTheTemplate) {
  test::StateControlRig rig;
  zyn::StateControl& sc = Control(rig);
  const zyn::StateHandler nothing = &zyn::DoNothing;
  const zyn::OnSetHandler noReaction = &zyn::DoNothing;
  EXPECT_EQ(sc.Handlers(12).condition, sc.Handlers(3).condition) << "entries 3 and 12 share their test";
  EXPECT_EQ(sc.Handlers(100).condition, &zyn::StateControl::DefaultCondition);
  EXPECT_EQ(sc.Handlers(263).condition, nullptr);
  EXPECT_EQ(sc.Handlers(700).condition, nullptr);
  EXPECT_EQ(sc.Handlers(100).onSet, noReaction);
  EXPECT_NE(sc.Handlers(94).onSet, noReaction);
  EXPECT_EQ(sc.Handlers(100).enter, nothing);
  EXPECT_EQ(sc.Handlers(400).enter, nullptr);
  sc.Entry(100).cache.value = 5;
  sc.ClearEntries();
  EXPECT_EQ(sc.Handlers(100).condition, nullptr);
  EXPECT_EQ(sc.Entry(100).cache.value, 5u) << "caches stay";
}

TEST(StateControlTables, ControllersThatLoadTheSameListsShareOneTableAndOwnHandlersStayTheirOwn) {
  test::StateControlRig rig;
  const test::PlacedDefinitions& defs = rig.Load({packer::StateControlDefinitionSource{}});
  const zyn::OnSetHandlerRecord onSets[] = {{26, &OnSetB}, {0, &OnSetA}};
  const zyn::OnSetHandlerRecord others[] = {{27, &OnSetB}, {0, &OnSetA}};
  zyn::StateControl& a = rig.Make(defs, 0, nullptr, onSets);
  zyn::StateControl& b = rig.Make(defs, 0, nullptr, onSets);
  zyn::StateControl& c = rig.Make(defs, 0, nullptr, others);
  EXPECT_EQ(&a.Handlers(26), &b.Handlers(26));
  EXPECT_NE(&a.Handlers(26), &c.Handlers(26));
  EXPECT_EQ(c.Handlers(27).onSet, &OnSetB);
  a.OwnHandlers(26).onSet = &OnSetA;
  EXPECT_EQ(a.Handlers(26).onSet, &OnSetA);
  EXPECT_EQ(b.Handlers(26).onSet, &OnSetB) << "a change to one controller's own table reaches no other";
  a.LoadOnSetHandlers(others);
  EXPECT_EQ(a.Handlers(27).onSet, &OnSetB) << "lists load onto the own table";
  EXPECT_NE(b.Handlers(27).onSet, &OnSetB);
}

bool Holds(zyn::StateControl*, zyn::StateControlConditionCache*, const zyn::StateControlCondition*) { return true; }
bool Fails(zyn::StateControl*, zyn::StateControlConditionCache*, const zyn::StateControlCondition*) { return false; }
int g_updates = 0;
void CountUpdate(zyn::StateControl*) { ++g_updates; }

// The searches and the update pass run what was compiled from the tables for a state: a table
// changed after that (through OwnHandlers or a list loaded on the own table) must give the new
// answer at the next use, in that controller only.
TEST(StateControlTables, AHandlerChangedAfterTheStateWasSearchedGivesTheNewAnswer) {
  constexpr int16_t kTest = 45, kActivity = 120;
  test::StateControlRig rig;
  packer::StateControlDefinitionSource d;
  d.states = {packer::StateSource{.entries = {kActivity}, .transitions = {0}, .eventTransitions = {0}},
              packer::StateSource{}, packer::StateSource{}};
  d.transitions = {{.target = 1, .conditions = {packer::Condition(kTest, 0)}},
                   {.target = 2, .conditions = {packer::Condition(kTest, 0)}}};
  d.eventTransitions = {{.key = 0x77, .result = 1, .candidates = {1}}};
  const test::PlacedDefinitions& defs = rig.Load({d});
  zyn::StateControl& changed = rig.Make(defs, 0);
  zyn::StateControl& other = rig.Make(defs, 0);
  for (zyn::StateControl* sc : {&changed, &other}) {
    sc->OwnHandlers(kTest).condition = &Fails;
    sc->OwnHandlers(kActivity).update = nullptr;
    sc->Start();
    sc->Update();
    sc->SendEvent(0x77);
    ASSERT_EQ(sc->currentState, sc->Data().State(0));
  }

  const zyn::StateHandlerRecord counting[] = {{kActivity, nullptr, nullptr, nullptr, &CountUpdate, nullptr, nullptr},
                                              {0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}};
  changed.LoadStateHandlers(counting);
  g_updates = 0;
  changed.Update();
  EXPECT_EQ(g_updates, 1) << "the update pass runs the handler loaded after it was compiled";
  other.Update();
  EXPECT_EQ(g_updates, 1) << "the other controller keeps its own table";

  changed.OwnHandlers(kTest).condition = &Holds;
  other.Update();
  other.SendEvent(0x77);
  EXPECT_EQ(other.currentState, other.Data().State(0)) << "its condition still fails";
  EXPECT_TRUE(changed.SendEvent(0x77));
  EXPECT_EQ(changed.currentState, changed.Data().State(2)) << "the event candidate's condition holds now";

  zyn::StateControl& searched = rig.Make(defs, 0);
  searched.OwnHandlers(kTest).condition = &Fails;
  searched.Start();
  searched.Update();
  searched.OwnHandlers(kTest).condition = &Holds;
  searched.Update();
  EXPECT_EQ(searched.currentState, searched.Data().State(1)) << "the condition transition holds now";
}

std::vector<int16_t> g_setEntries;
void CountOnSet(zyn::StateControl*, const zyn::StateControlValue* value) { g_setEntries.push_back(value->entryId); }
// Gives entry 61 the counting on-set handler, as a handler that changes the table may.
void GiveTheNextEntryACounter(zyn::StateControl* sc, const zyn::StateControlValue* value) {
  sc->OwnHandlers(61).onSet = &CountOnSet;
  CountOnSet(sc, value);
}

// The property pass runs the on-set handlers compiled from the table for the state: an on-set
// handler that changes the table makes the rest of the pass run the new handlers, whether the
// change makes the controller's own table (the first time) or changes that table again.
TEST(StateControlTables, AnOnSetHandlerThatChangesTheTableGivesTheRestOfThePassTheNewHandlers) {
  test::StateControlRig rig;
  packer::StateControlDefinitionSource d;
  d.states = {packer::StateSource{.values = {packer::IntValue(60, 1), packer::IntValue(61, 2)}}};
  const test::PlacedDefinitions& defs = rig.Load({d});
  const zyn::OnSetHandlerRecord lists[] = {{60, &GiveTheNextEntryACounter}, {0, nullptr}};
  for (const bool ownTableFirst : {false, true}) {
    SCOPED_TRACE(ownTableFirst ? "the own table changes" : "the own table is made");
    zyn::StateControl& sc = rig.Make(defs, 0, nullptr, lists);
    if (ownTableFirst) sc.OwnHandlers(62).onSet = &OnSetA;
    g_setEntries.clear();
    sc.Start();
    EXPECT_EQ(g_setEntries, (std::vector<int16_t>{60, 61})) << "entry 61's value meets the handler entry 60 gave it";
  }
}

// A handler that changes the table while a search or the update pass walks what was compiled
// from it: every later call of that walk must meet the handler its entry has in the table as it
// is then. The change gives condition entry 46 a test that holds and moves the update handlers
// from entry 121 to 122 and 123, so the pass's compiled list grows.
enum class TableChange { kNone, kOwnTable, kLoadOntoOwnTable, kLoadOntoSharedTable };

struct MidWalkChange {
  static constexpr int16_t kChanger = 45, kLater = 46, kUpdateChanger = 120, kUnused = 62;
  static constexpr uint32_t kEvent = 0x77;
  static inline TableChange armed = TableChange::kNone;  // one change, at the next changer call
  static inline bool answer = false;                     // what the condition changer answers then
  static inline std::vector<int16_t> updated;

  template <int16_t Id>
  static void Note(zyn::StateControl*) { updated.push_back(Id); }

  static void Change(zyn::StateControl* sc) {
    const TableChange change = armed;
    armed = TableChange::kNone;
    if (change == TableChange::kOwnTable) {
      sc->OwnHandlers(kLater).condition = &Holds;
      sc->OwnHandlers(121).update = nullptr;
      sc->OwnHandlers(122).update = &Note<122>;
      sc->OwnHandlers(123).update = &Note<123>;
      return;
    }
    static constexpr zyn::ConditionHandlerRecord kConditions[] = {{kLater, 0, &Holds},
                                                                  {0, 0, &zyn::StateControl::DefaultCondition}};
    static constexpr zyn::StateHandlerRecord kStates[] = {
        {121, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
        {122, nullptr, nullptr, nullptr, &Note<122>, nullptr, nullptr},
        {123, nullptr, nullptr, nullptr, &Note<123>, nullptr, nullptr},
        {0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}};
    sc->LoadConditionHandlers(kConditions);
    sc->LoadStateHandlers(kStates);
  }

  static bool ChangeInCondition(zyn::StateControl* sc, zyn::StateControlConditionCache*,
                                const zyn::StateControlCondition*) {
    if (armed == TableChange::kNone) return false;
    Change(sc);
    return answer;
  }
  // Changes the table, then takes the transitions that hold now, as a handler may inside a pass.
  static void ChangeInUpdate(zyn::StateControl* sc) {
    if (armed == TableChange::kNone) return;
    Change(sc);
    sc->CheckTransitions(false);
  }

  static constexpr zyn::ConditionHandlerRecord kConditionList[] = {
      {kChanger, 0, &ChangeInCondition}, {kLater, 0, &Fails}, {0, 0, &zyn::StateControl::DefaultCondition}};
  static constexpr zyn::StateHandlerRecord kStateList[] = {
      {kUpdateChanger, nullptr, nullptr, nullptr, &ChangeInUpdate, nullptr, nullptr},
      {121, nullptr, nullptr, nullptr, &Note<121>, nullptr, nullptr},
      {122, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
      {123, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
      {0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}};

  // A control of `defs` started in state 0 with the lists above, its table made its own first
  // where the change loads onto an own table.
  static zyn::StateControl& Started(test::StateControlRig& rig, const test::PlacedDefinitions& defs,
                                    TableChange change) {
    armed = TableChange::kNone;
    updated.clear();
    zyn::StateControl& sc = rig.Make(defs, 0, kStateList, nullptr, kConditionList);
    if (change == TableChange::kLoadOntoOwnTable) sc.OwnHandlers(kUnused).update = nullptr;
    sc.Start();
    return sc;
  }
};

constexpr TableChange kTableChanges[] = {TableChange::kOwnTable, TableChange::kLoadOntoOwnTable,
                                         TableChange::kLoadOntoSharedTable};

const char* Describe(TableChange change) {
  switch (change) {
    case TableChange::kOwnTable: return "the controller makes the table its own";
    case TableChange::kLoadOntoOwnTable: return "a list is loaded onto its own table";
    case TableChange::kLoadOntoSharedTable: return "a list is loaded onto the table it shares";
    case TableChange::kNone: break;
  }
  return "no change";
}

// The condition search and an event's candidate search over the same two transitions: the
// first tests the changer, then entry 46; the second tests entry 46 alone. With the changer
// holding, the first transition is taken on entry 46's new test; with it failing, the second.
TEST(StateControlTables, AConditionHandlerThatChangesTheTableGivesTheRestOfTheSearchTheNewHandlers) {
  using W = MidWalkChange;
  test::StateControlRig rig;
  packer::StateControlDefinitionSource d;
  d.states = {packer::StateSource{.transitions = {0, 1}, .eventTransitions = {0}}, packer::StateSource{},
              packer::StateSource{}};
  d.transitions = {{.target = 1, .conditions = {packer::Condition(W::kChanger, 0), packer::Condition(W::kLater, 0)}},
                   {.target = 2, .conditions = {packer::Condition(W::kLater, 0)}}};
  d.eventTransitions = {{.key = W::kEvent, .result = 1, .candidates = {0, 1}}};
  const test::PlacedDefinitions& defs = rig.Load({d});
  for (const bool byEvent : {false, true}) {
    for (const TableChange change : kTableChanges) {
      for (const bool changerHolds : {true, false}) {
        SCOPED_TRACE(std::string(byEvent ? "candidate search, " : "condition search, ") + Describe(change) +
                     (changerHolds ? ", the changer holds" : ", the changer fails"));
        zyn::StateControl& sc = W::Started(rig, defs, change);
        ASSERT_EQ(sc.currentState, sc.Data().State(0)) << "nothing holds before the change";
        W::armed = change;
        W::answer = changerHolds;
        if (byEvent) {
          EXPECT_TRUE(sc.SendEvent(W::kEvent));
        } else {
          sc.CheckTransitions(false);
        }
        EXPECT_EQ(W::armed, TableChange::kNone) << "the changer ran";
        EXPECT_EQ(sc.currentState, sc.Data().State(changerHolds ? 1 : 2));
      }
    }
  }
}

// The update pass over entries 120 (the changer), 121, 122 and 123: after the change, 121 has
// no update handler and 122 and 123 have theirs; the changer's own check takes the transition
// that entry 46's new test lets through, and the pass still ends the list it started.
TEST(StateControlTables, AnUpdateHandlerThatChangesTheTableGivesTheRestOfThePassTheNewHandlers) {
  using W = MidWalkChange;
  test::StateControlRig rig;
  packer::StateControlDefinitionSource d;
  d.states = {packer::StateSource{.entries = {W::kUpdateChanger, 121, 122, 123}, .transitions = {0}},
              packer::StateSource{}};
  d.transitions = {{.target = 1, .conditions = {packer::Condition(W::kLater, 0)}}};
  const test::PlacedDefinitions& defs = rig.Load({d});
  for (const TableChange change : kTableChanges) {
    SCOPED_TRACE(Describe(change));
    zyn::StateControl& sc = W::Started(rig, defs, change);
    sc.Update();
    EXPECT_EQ(W::updated, (std::vector<int16_t>{121})) << "the pass before the change";
    W::updated.clear();
    W::armed = change;
    sc.Update();
    EXPECT_EQ(W::updated, (std::vector<int16_t>{122, 123}));
    EXPECT_EQ(sc.currentState, sc.Data().State(1));
  }
}

}  // namespace state_control_tables_test
