// The handler tables: loading lists onto the template and a state control, and the base lists.

#include <gtest/gtest.h>

#include "game/player/statecontrol/BaseHandlerLists.h"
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
  ASSERT_NE(sc.Entry(156).enter, nullptr);
  const zyn::StateHandlerRecord states[] = {{156, nullptr, nullptr, nullptr, &Other, nullptr, nullptr},
                                            {156, nullptr, nullptr, nullptr, &Update, nullptr, nullptr},
                                            {0, &Other, nullptr, nullptr, nullptr, nullptr, nullptr}};
  const zyn::OnSetHandlerRecord onSets[] = {{26, &OnSetA}, {26, &OnSetB}, {0, &OnSetA}};
  EXPECT_EQ(sc.LoadStateHandlers(states), 0);
  EXPECT_EQ(sc.LoadOnSetHandlers(onSets), 0);
  const zyn::StateControlEntry& e = sc.Entry(156);
  EXPECT_EQ(e.enter, nullptr);
  EXPECT_EQ(e.exit, nullptr);
  EXPECT_EQ(e.update, &Update);
  EXPECT_EQ(sc.Entry(26).onSet, &OnSetB);
  EXPECT_EQ(sc.Entry(0).enter, &Other) << "the terminating record is applied to entry 0";
  EXPECT_EQ(sc.Entry(0).onSet, &OnSetA);
  sc.LoadConditionHandlers(nullptr);
}

TEST(StateControlTables, TheBaseListsFillTheTemplate) {
  test::StateControlRig rig;
  zyn::StateControl& sc = Control(rig);
  const zyn::StateHandler nothing = &zyn::DoNothing;
  const zyn::OnSetHandler noReaction = &zyn::DoNothing;
  EXPECT_EQ(sc.Entry(12).condition, sc.Entry(3).condition) << "entries 3 and 12 share their test";
  EXPECT_EQ(sc.Entry(100).condition, &zyn::StateControl::DefaultCondition);
  EXPECT_EQ(sc.Entry(263).condition, nullptr);
  EXPECT_EQ(sc.Entry(700).condition, nullptr);
  EXPECT_EQ(sc.Entry(100).onSet, noReaction);
  EXPECT_NE(sc.Entry(94).onSet, noReaction);
  EXPECT_EQ(sc.Entry(100).enter, nothing);
  EXPECT_EQ(sc.Entry(400).enter, nullptr);
  sc.Entry(100).cache.value = 5;
  sc.ClearEntries();
  EXPECT_EQ(sc.Entry(100).condition, nullptr);
  EXPECT_EQ(sc.Entry(100).cache.value, 5u) << "caches stay";
}

TEST(StateControlTables, TheControllerSetsEndWithTheirFillers) {
  for (uint32_t set = 0; set < static_cast<uint32_t>(zyn::HandlerSet::kCount); ++set) {
    const zyn::HandlerSetLists& lists = zyn::GetHandlerSetLists(static_cast<zyn::HandlerSet>(set));
    EXPECT_EQ(lists.conditions[0].condition, &zyn::StateControl::DefaultCondition);
    EXPECT_NE(lists.onSets[0].onSet, nullptr);
    EXPECT_NE(lists.states[0].enter, nullptr);
    const bool shortEnd = set >= 1 && set <= 3;
    EXPECT_EQ(lists.states[0].preEnter == nullptr, shortEnd) << set;
  }
}

}  // namespace state_control_tables_test
