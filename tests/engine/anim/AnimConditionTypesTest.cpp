// The conditions that ask the instance: last damage, sync groups, network role, IK chains,
// anim goals and the game's hook types; and the source-override rule that sends some of
// them to the source instance (or leaves them pending without one).

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <new>

#include "engine/anim/graph/components/AnimBuiltInValues.h"
#include "engine/anim/graph/AnimGraphData.h"
#include "engine/anim/graph/states/AnimStateTransition.h"
#include "engine/anim/graph/states/AnimTransitionConditions.h"
#include "engine/anim/graph/components/AnimatedComponent.h"
#include "engine/anim/graph/components/NamedValueComponent.h"
#include "engine/core/memory/MemorySystem.h"
#include "engine/core/symbols/Symbol.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/core/variables/VariableTable.h"
#include "tests/engine/anim/AnimGraphTestSupport.h"
#include "tests/support/InstanceFixtures.h"

namespace test {
namespace {

using Type = zyn::AnimTransitionCondition::Type;

// Key shared by both sides of a sync test: the builders write it into the condition's operands and
// the test cases file their group under it in a component's syncGroups. The two have to agree for
// the condition to find its group.
constexpr int32_t kGroupKey = 0x5157;
// Comparison codes as they stand in the operator byte. Some rows below write 3 directly for the
// same comparison.
constexpr uint8_t kGreaterOrEqual = 3;
constexpr uint8_t kEqual = 2;

/// A condition of `type` with operands put by `put`.
zyn::AnimTransitionCondition ConditionOf(uint8_t type, const std::function<void(uint8_t*)>& put, uint8_t negate = 0) {
  // Zeroed first, so operand bytes that a builder doesn't write read as 0. The IK, goal and
  // named-value builders rely on this for the gaps in their layouts.
  zyn::AnimTransitionCondition c{};
  c.type = type;
  c.negate = negate;
  put(c.operands);
  return c;
}

// Operands are raw bytes, so the value is copied in rather than written through a cast pointer. T
// fixes how many bytes are written and callers name it explicitly; nothing checks that offset plus
// size stays inside the operand array.
template <class T>
void PutOperand(uint8_t* operands, uint32_t offset, T value) {
  std::memcpy(operands + offset, &value, sizeof(T));
}

// Damage type and damage value conditions keep their operand in the same place, a 32-bit word at
// offset 0, so one builder serves both.
zyn::AnimTransitionCondition DamageIs(uint8_t type, uint32_t value) {
  return ConditionOf(type, [value](uint8_t* o) { PutOperand<uint32_t>(o, 0, value); });
}

// Layout: group key at 0, threshold at 4, comparison byte at 8. The threshold is in frames for a
// position and in percent for a ratio.
zyn::AnimTransitionCondition SyncAgainst(uint8_t type, float threshold, uint8_t op) {
  return ConditionOf(type, [=](uint8_t* o) {
    PutOperand<int32_t>(o, 0, kGroupKey);
    PutOperand<float>(o, 4, threshold);
    o[8] = op;
  });
}

/// A random sync condition whose range is one value, so the drawn threshold is known.
zyn::AnimTransitionCondition RandomSyncAgainst(uint8_t type, float threshold, uint8_t op) {
  // The range takes two floats, at 4 and 8, which moves the comparison byte to 12, whereas
  // SyncAgainst has it at 8.
  return ConditionOf(type, [=](uint8_t* o) {
    PutOperand<int32_t>(o, 0, kGroupKey);
    PutOperand<float>(o, 4, threshold);
    PutOperand<float>(o, 8, threshold);
    o[12] = op;
  });
}

// The chain goes at 4 and the query at 8, with the first word left 0. Queries as the cases use
// them: 0 is off, 1 on, 2 blending out, 3 blending in.
zyn::AnimTransitionCondition IKChainQuery(uint32_t chain, uint32_t query) {
  return ConditionOf(Type::kIKChain, [=](uint8_t* o) {
    PutOperand<uint32_t>(o, 4, chain);
    PutOperand<uint32_t>(o, 8, query);
  });
}

// The kind is at 0 and the goal at 8; the word between them stays 0.
zyn::AnimTransitionCondition GoalIs(uint32_t kind, uint32_t goal) {
  return ConditionOf(Type::kAnimGoal, [=](uint8_t* o) {
    PutOperand<uint32_t>(o, 0, kind);
    PutOperand<uint32_t>(o, 8, goal);
  });
}

// Selector 0 holds while no network layer is active and selector 1 on the master copy; the cases
// expect 2 to be false even there.
zyn::AnimTransitionCondition NetworkSelector(uint8_t selector) {
  return ConditionOf(Type::kNetworkRole, [=](uint8_t* o) { o[0] = selector; });
}

// The name fills two bytes at 0 and the threshold starts at 4, so bytes 2 and 3 stay 0. The
// comparison byte is at 8.
zyn::AnimTransitionCondition NamedAbove(uint16_t name, float threshold) {
  return ConditionOf(Type::kNamedFloat, [=](uint8_t* o) {
    PutOperand<uint16_t>(o, 0, name);
    PutOperand<float>(o, 4, threshold);
    o[8] = 4;
  });
}

// Tests one condition against a zeroed transition instance made for this call, so no state carries
// over from an earlier question. The other inputs are 0, which leaves the component as the one
// thing that varies. Pass pending to learn whether the answer had to wait for a source.
bool Asked(const zyn::AnimTransitionCondition& c, FakeComponent* component, bool* pending = nullptr) {
  zyn::AnimTransitionInstance block{};
  return zyn::TestAnimCondition(c, {0, 0, 0, component}, &block, pending);
}

// Table-driven: a row prepares a fresh component, states the condition and gives the expected
// answer. The same condition is then asked again with no component at all.
TEST(AnimConditionTypes, EachInstanceQuestionAnswersFromTheComponentAndIsFalseWithoutItsSubject) {
  struct Case {
    const char* what;
    std::function<void(FakeComponent&)> setUp;
    zyn::AnimTransitionCondition condition;
    bool expected;
  };
  // Type and value differ on purpose: the row that asks for type 17 would pass if the type test
  // read the damage value instead.
  const auto damaged = [](FakeComponent& c) {
    c.hasHealth = true;
    c.lastDamageType = 4;
    c.lastDamageValue = 17;
  };
  // Position is stored in hundredths of a frame, so 250 is 2.5 frames.
  const auto group = [](float position, float duration) {
    return [=](FakeComponent& c) { c.syncGroups[kGroupKey] = {position, duration, 0.0f, 0}; };
  };
  // Fills in chain 3 alone; the flags are on, blending in and blending out, in that order.
  const auto chain = [](bool on, bool in, bool out) {
    return [=](FakeComponent& c) {
      c.hasIK = true;
      c.ikChains[3] = {on, in, out};
    };
  };
  const auto nothing = [](FakeComponent&) {};
  // Ratios are percentages: position 225 of duration 900 gives 25, and a duration of 0 counts as
  // 100 instead of dividing. Rows without a group use negative thresholds with >=, which a missing
  // group read as 0 would pass, so false proves absence is handled apart. Likewise chain -1
  // becomes the largest unsigned value and is asked whether it is off: a missing chain must not
  // count as an off one.
  const Case cases[] = {
      {"damage type matches", damaged, DamageIs(Type::kDamageType, 4), true},
      {"damage type differs", damaged, DamageIs(Type::kDamageType, 17), false},
      {"damage value matches", damaged, DamageIs(Type::kDamageValue, 17), true},
      {"no health component", nothing, DamageIs(Type::kDamageType, 0), false},
      {"sync position 250 >= 2.5 frames", group(250.0f, 900.0f), SyncAgainst(Type::kSyncPosition, 2.5f, 3), true},
      {"sync position 249 >= 2.5 frames", group(249.0f, 900.0f), SyncAgainst(Type::kSyncPosition, 2.5f, 3), false},
      {"no sync group", nothing, SyncAgainst(Type::kSyncPosition, -10.0f, kGreaterOrEqual), false},
      {"sync ratio 25", group(225.0f, 900.0f), SyncAgainst(Type::kSyncRatio, 25.0f, kEqual), true},
      {"sync ratio of duration 0 is 100", group(5.0f, 0.0f), SyncAgainst(Type::kSyncRatio, 100.0f, kEqual), true},
      {"sync ratio without group", nothing, SyncAgainst(Type::kSyncRatio, -1.0f, kGreaterOrEqual), false},
      {"random sync position", group(300.0f, 900.0f), RandomSyncAgainst(Type::kRandomSyncPosition, 3.0f, kEqual),
       true},
      {"random sync ratio of duration 0", group(5.0f, 0.0f),
       RandomSyncAgainst(Type::kRandomSyncRatio, 100.0f, kEqual), true},
      {"random sync without group", nothing,
       RandomSyncAgainst(Type::kRandomSyncPosition, -1.0f, kGreaterOrEqual), false},
      {"no network layer", nothing, NetworkSelector(0), true},
      {"network layer active", [](FakeComponent& c) { c.networkActive = true; }, NetworkSelector(0), false},
      {"master copy", [](FakeComponent& c) { c.masterCopy = true; }, NetworkSelector(1), true},
      {"not the master copy", nothing, NetworkSelector(1), false},
      {"selector 2", [](FakeComponent& c) { c.masterCopy = true; }, NetworkSelector(2), false},
      {"chain off", chain(false, false, false), IKChainQuery(3, 0), true},
      {"chain on", chain(true, false, false), IKChainQuery(3, 1), true},
      {"chain on, asked off", chain(true, false, false), IKChainQuery(3, 0), false},
      {"chain blending out", chain(true, false, true), IKChainQuery(3, 2), true},
      {"chain blending in", chain(true, true, false), IKChainQuery(3, 3), true},
      {"blending flags of an off chain", chain(false, true, true), IKChainQuery(3, 3), false},
      {"query 4", chain(true, true, true), IKChainQuery(3, 4), false},
      {"no such chain", chain(false, false, false), IKChainQuery(-1, 0), false},
      {"no IK component", nothing, IKChainQuery(3, 0), false},
      {"goal of kind 2", [](FakeComponent& c) { c.animGoals = {0, 0, 88}; }, GoalIs(2, 88), true},
      {"other goal of kind 2", [](FakeComponent& c) { c.animGoals = {0, 0, 88}; }, GoalIs(2, 87), false},
      {"kind 24 reads goal 0", [](FakeComponent& c) { c.animGoals.assign(30, 5); }, GoalIs(24, 0), true},
  };
  for (const Case& c : cases) {
    FakeComponent component;
    c.setUp(component);
    EXPECT_EQ(Asked(c.condition, &component), c.expected) << c.what;
    // Without a component even selector 0 is false, although it holds on a component that has no
    // network layer.
    EXPECT_EQ(Asked(c.condition, nullptr), false) << c.what << " without a component";
  }
  FakeComponent component;
  // Thirty goals, all 5, so an entry 24 does exist. GoalIs(24, 0) can hold only if that kind reads
  // as 0 without looking the entry up.
  component.animGoals.assign(30, 5);
  // The answer was checked in the table; this call is made for what it leaves in goalKindsAsked.
  Asked(GoalIs(24, 0), &component);
  EXPECT_TRUE(component.goalKindsAsked.empty());  // kinds past the goal words are never asked
}

TEST(AnimConditionTypes, TheGameTypesAskTheConditionHookWithTheirType) {
  FakeComponent component;
  for (uint8_t type : {6, 7, 20, 21, 255}) {
    // The hook refuses type 7 and accepts the others, so a fixed answer that ignored the hook
    // would fail in one direction or the other.
    component.hookAnswer = type != 7;
    EXPECT_EQ(Asked(ConditionOf(type, [](uint8_t*) {}), &component), type != 7) << int(type);
  }
  // One component serves the whole loop, so this checks that the hook was asked once per
  // condition, in order, with the type passed through unchanged, up to 255.
  EXPECT_EQ(component.hookQuestions, (std::vector<uint32_t>{6, 7, 20, 21, 255}));
}

TEST(AnimConditionTypes, ANamedValueConditionReportsItsResultToTheComponent) {
  FakeComponent component;
  component.values = {{40, zyn::TypedValue::Float(3.0f)}};
  EXPECT_TRUE(Asked(NamedAbove(40, 2.0f), &component));
  EXPECT_FALSE(Asked(NamedAbove(40, 5.0f), &component));
  // With a stored value of 3, the threshold 2 passes and 5 fails. Both results must be reported,
  // in the order asked, not just the passing one.
  const std::vector<std::pair<uint16_t, bool>> expected{{40, true}, {40, false}};
  EXPECT_EQ(component.namedReports, expected);
}

TEST(AnimConditionTypes, TheSourceModeByTypeChoosesTheInstanceAndNoSourceIsPending) {
  struct Case {
    const char* what;
    uint32_t mode;
    bool withSource;
    bool ownerDamaged;
    bool expected;
    bool pending;
  };
  // The source always carries damage type 6, the type asked for, so a true answer with an
  // undamaged owner must come from the source. In mode 2 the owner is asked first and the source
  // matters only if the owner fails; that is why a missing source is pending in one mode 2 row and
  // harmless in another.
  const Case cases[] = {
      {"mode 0 tests the owner", 0, true, false, false, false},
      {"mode 1 tests the source", 1, true, false, true, false},
      {"mode 1 without source is pending", 1, false, true, false, true},
      {"mode 2 falls back to the source", 2, true, false, true, false},
      {"mode 2 passing on the owner needs no source", 2, false, true, true, false},
      {"mode 2 failing on the owner without source is pending", 2, false, false, false, true},
      {"mode 3 is false", 3, true, true, false, false},
  };
  for (const Case& c : cases) {
    FakeComponent owner;
    FakeComponent source;
    source.hasHealth = true;
    source.lastDamageType = 6;
    owner.hasHealth = true;
    // The owner has health either way; type 1 makes it fail on the comparison rather than for want
    // of a health component.
    owner.lastDamageType = c.ownerDamaged ? 6 : 1;
    owner.source = c.withSource ? &source : nullptr;
    zyn::AnimSourceOverrideData record{};
    record.damageMode = c.mode;
    owner.sourceOverride = record;
    // Starts false, so a row that expects no pending also passes when the flag is left untouched.
    bool pending = false;
    EXPECT_EQ(Asked(DamageIs(Type::kDamageType, 6), &owner, &pending), c.expected) << c.what;
    EXPECT_EQ(pending, c.pending) << c.what;
  }
}

TEST(AnimConditionTypes, EachTypeReadsItsOwnModeAndTimingAndSyncTypesNeverLeaveTheOwner) {
  FakeComponent owner;
  FakeComponent source;
  owner.source = &source;
  // The answers are set up on the source while the owner has none of them, so a true result shows
  // that the condition left the owner.
  source.hookAnswer = true;
  source.masterCopy = true;
  source.animGoals = {9};
  source.values = {{40, zyn::TypedValue::Float(3.0f)}};
  // Position 300 is 3 frames and would pass the closing check's threshold of 1, so the false there
  // shows that the source's group was not used.
  source.syncGroups[kGroupKey] = {300.0f, 900.0f, 0.0f, 0};
  zyn::AnimSourceOverrideData record{};
  owner.sourceOverride = record;
  // Every mode 0: nothing reaches the source.
  EXPECT_FALSE(Asked(ConditionOf(20, [](uint8_t*) {}), &owner));
  EXPECT_FALSE(Asked(NetworkSelector(1), &owner));
  EXPECT_FALSE(Asked(GoalIs(0, 9), &owner));
  EXPECT_FALSE(Asked(NamedAbove(40, 2.0f), &owner));
  // Type 20 follows the goal mode and type 21 doesn't, so 21 still gets the owner's answer until
  // otherMode is set.
  record.goalMode = 1;  // anim goals and type 20
  owner.sourceOverride = record;
  EXPECT_TRUE(Asked(GoalIs(0, 9), &owner));
  EXPECT_TRUE(Asked(ConditionOf(20, [](uint8_t*) {}), &owner));
  EXPECT_FALSE(Asked(ConditionOf(21, [](uint8_t*) {}), &owner));
  record.otherMode = 1;  // network role, IK, other game types
  record.namedValueMode = 1;
  owner.sourceOverride = record;
  EXPECT_TRUE(Asked(NetworkSelector(1), &owner));
  EXPECT_TRUE(Asked(ConditionOf(21, [](uint8_t*) {}), &owner));
  EXPECT_TRUE(Asked(NamedAbove(40, 2.0f), &owner));
  // Whether the override is in use is asked of the owner whatever the mode.
  const uint16_t usingOverride = zyn::AnimBuiltInName(7);
  // Named values go to the source by now, and the source holds just name 40. This value is put on
  // the owner, so the check passes only if this name is still asked there.
  owner.values = {{usingOverride, zyn::TypedValue::Float(1.0f)}};
  EXPECT_TRUE(Asked(NamedAbove(usingOverride, 0.5f), &owner));
  // Sync-group conditions stay on the owner, which has no group.
  EXPECT_FALSE(Asked(SyncAgainst(Type::kSyncPosition, 1.0f, kGreaterOrEqual), &owner));
}

TEST(AnimConditionTypes, APendingConditionDoesNotHoldEvenNegated) {
  struct Records {
    zyn::AnimTransitionCondition conditions[1];
    zyn::AnimConditionGroup groups[1];
    zyn::AnimTransitionData transition;
  };
  // Record words are 32-bit addresses: the records live in the game heap's low memory.
  auto* records = new (zyn::GameHeap().Alloc(sizeof(Records), zyn::kMemMisc)) Records{};
  records->conditions[0] = DamageIs(Type::kDamageType, 6);
  // With negate set, a pending condition treated as plain false would turn true and let the
  // transition go. The first check rules that out.
  records->conditions[0].negate = 1;
  records->groups[0] = {records->conditions, 1, 1, {}};
  records->transition.blend.enabled = 1;
  records->transition.conditionGroups = records->groups;
  records->transition.conditionGroupCount = 1;
  FakeComponent owner;
  zyn::AnimSourceOverrideData record{};
  // The mode sends the damage question to the source, but the owner is given none, which makes the
  // condition pending.
  record.damageMode = 1;
  owner.sourceOverride = record;
  zyn::AnimTransitionInstance block{};
  EXPECT_FALSE(zyn::TestTransition(records->transition, 0, {0, 0, 0, &owner}, &block));
  record.damageMode = 0;  // the owner has no health: false, negated holds
  owner.sourceOverride = record;
  EXPECT_TRUE(zyn::TestTransition(records->transition, 0, {0, 0, 0, &owner}, &block));
  // The records were built by placement new in game heap memory, so they go back to that heap
  // rather than through delete. The checks above are EXPECTs, which don't return early, so this
  // line is reached even when one fails.
  zyn::GameHeap().Free(records);
}

// An animated instance's named values are its instance-scope variables: what scripts store
// decides its named-value conditions, what the graph stores scripts read, and the built-in
// values answer through it until it goes.
TEST(AnimConditionTypes, NamedValueConditionsReadTheAnimatedInstancesOwnValues) {
  ::test::InstanceWorld world;
  zyn::Instance& deer = world.Add(0xD0000500);
  zyn::Symbol speed;
  zyn::Symbol::FromName(speed, "anv_speed", true);
  zyn::Symbol alert;
  zyn::Symbol::FromName(alert, "anv_alert", true);
  // The references name the instance by slot index and unique id, not through the component, so
  // they can still be read after the component is gone.
  const zyn::VariableRef scriptSpeed(zyn::VariableRef::kInstance, speed, deer.handle.slotIndex, deer.handle.uniqueId);
  const zyn::VariableRef scriptAlert(zyn::VariableRef::kInstance, alert, deer.handle.slotIndex, deer.handle.uniqueId);
  const zyn::VariableRef worldSpeed(zyn::VariableRef::kInstance, zyn::Symbol(zyn::AnimBuiltInName(0)),
                                    deer.handle.slotIndex, deer.handle.uniqueId);
  {
    // The component lives only to the end of this inner block; the checks after it depend on its
    // having been destroyed.
    zyn::AnimatedComponent animated(&deer, zyn::Skeleton(nullptr, 0), nullptr);
    ASSERT_NE(zyn::FindNamedValueComponent(deer.handle.slotIndex, deer.handle.uniqueId), nullptr)
        << "the built-in values give the instance its table";
    const zyn::AnimConditionInputs in{0, 0, 0, &animated};
    zyn::AnimTransitionInstance block{};

    scriptSpeed.SetFloat(4.0f);
    EXPECT_TRUE(zyn::TestAnimCondition(NamedAbove(speed.Id(), 3.0f), in, &block));
    scriptSpeed.SetFloat(1.0f);
    EXPECT_FALSE(zyn::TestAnimCondition(NamedAbove(speed.Id(), 3.0f), in, &block));
    // Capturing by reference is fine here because ConditionOf runs the function before it returns
    // and doesn't keep it.
    const zyn::AnimTransitionCondition alerted = ConditionOf(Type::kNamedTruth, [&](uint8_t* o) {
      PutOperand<uint16_t>(o, 0, alert.Id());
    });
    EXPECT_FALSE(zyn::TestAnimCondition(alerted, in, &block)) << "never stored: float 0";
    // Stores from the graph's side, the reverse of SetFloat above: the script reference and the
    // condition must both see the one value.
    ASSERT_TRUE(animated.SetNamedValue(alert.Id(), zyn::TypedValue::Float(1.0f)));
    EXPECT_TRUE(scriptAlert.GetBool()) << "scripts see what the graph stores";
    EXPECT_TRUE(zyn::TestAnimCondition(alerted, in, &block));

    EXPECT_EQ(animated.GetNamedValue(zyn::AnimBuiltInName(0), zyn::TypedValue::kFloat).floats[0], 1.0f)
        << "time_worldspeed through its getter";
  }
  EXPECT_EQ(worldSpeed.GetFloat(), 0.0f) << "the gone component's getter is unbound";
  // 1 is the last value the script stored, so destroying the component cleared neither the value
  // nor its table.
  EXPECT_EQ(scriptSpeed.GetFloat(), 1.0f) << "the instance's values stay with the instance";
  // The table outlives the component, so the test removes it itself while the instance still
  // exists.
  zyn::RemoveNamedValueComponent(deer);
}

// With a null owner there is no instance to hold the values: the store reports false, and reading
// the same name afterwards gives 0 rather than the 2 that was offered.
TEST(AnimConditionTypes, AnAnimatedComponentWithoutALiveOwnerStoresNothing) {
  zyn::AnimatedComponent loose(nullptr, zyn::Skeleton(nullptr, 0), nullptr);
  zyn::Symbol speed;
  zyn::Symbol::FromName(speed, "anv_speed", true);
  EXPECT_FALSE(loose.SetNamedValue(speed.Id(), zyn::TypedValue::Float(2.0f)));
  EXPECT_EQ(loose.GetNamedValue(speed.Id(), zyn::TypedValue::kFloat).floats[0], 0.0f);
}

}  // namespace
}  // namespace test

