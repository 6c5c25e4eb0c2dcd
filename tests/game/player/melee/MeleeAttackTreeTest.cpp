// The attack trees: the rotating group counted once per attack, random picks, requirement
// blocks (filters, conditions, traits, the kill test), and trees whose data points back at
// itself or past its end.

#include <gtest/gtest.h>

#include "engine/core/random/Random.h"
#include "game/player/melee/MeleeAttack.h"
#include "game/player/melee/MeleeAttackRules.h"
#include "game/player/melee/MeleeAttackTree.h"
#include "game/player/melee/MeleeData.h"
#include "game/player/melee/seize/SeizeMoveTree.h"
#include "tests/game/player/melee/MeleeRig.h"
#include "tests/game/player/statecontrol/ConditionRecords.h"

namespace melee_attack_tree_test {

using packer::MeleeGroup;
using packer::MeleeLeaf;

// Small tables are loaded into a rig, a tree is walked from one of its records, and the tests
// compare the attack returned and the state left behind: the remembered rotating group, its
// counter and the random generator. Conditions made here for entries 40 and 41 take their answers
// from slots 0 and 1 of ScriptedConditions(), so an outcome can be flipped without loading the
// data again. Those answers are shared between tests, so a test sets the slots it relies on before
// it chooses. Expected attacks are named by their index in the loaded list.
zyn::StateControlCondition Scripted(int16_t entry) {
  return test::ConditionRecord(entry, 0, false, zyn::StateControlCondition::kLiteral);
}

/// Entry 422 of the rig's control names attack `root` of the tables.
struct TreeValue {
  // The tables must be loaded first, since the address of the root record is taken here and stored
  // as a 32-bit word.
  explicit TreeValue(test::MeleeRig& m, size_t root) {
    value.entryId = zyn::kEntryStateAttackTree;
    value.type = zyn::StateControlValue::kInt;
    value.payload = zyn::Ptr32<const zyn::MeleeAttack>(m.Attack(root)).Word();
    // The control keeps a pointer to the member below, so this object must stay in place and
    // outlive the choices made through the entry.
    m.control->Entry(zyn::kEntryStateAttackTree).value = &value;
  }
  zyn::StateControlValue value{};
};

TEST(MeleeAttackTree, RotatingGroupAdvancesOncePerCountedAttack) {
  test::MeleeRig m;
  m.Load({MeleeGroup({1, 2, 3}, true, true), MeleeLeaf(1, 0, 200), MeleeLeaf(2, 0, 200), MeleeLeaf(3, 0, 200)});
  TreeValue tree(m, 0);
  // The counter modulo the three children picks the place to start: 0, 1, 2 and 3 give children 0,
  // 1, 2 and 0 again.
  const zyn::MeleeAttack* expected[] = {m.Attack(1), m.Attack(2), m.Attack(3), m.Attack(1)};
  for (const zyn::MeleeAttack* attack : expected) {
    // While this mark is set, CountAttackUse does nothing. Without the reset the counter would
    // stop at 1 and the group would stay on its second child.
    m.control->work.melee.useCounted = 0;  // the next attack starts
    EXPECT_EQ(zyn::ChooseStateAttack(m.control), attack);
    EXPECT_EQ(m.npcs.attacks[m.attacker], attack);
    zyn::CountAttackUse(m.control);
    zyn::CountAttackUse(m.control);  // the same attack again: not counted twice
  }
  // Eight calls for four attacks give 4. The counter runs on past the number of children instead
  // of wrapping at 3.
  EXPECT_EQ(m.Attack(0)->rotationCounter, 4);
}

TEST(MeleeAttackTree, RotationSkipsChildrenThatFail) {
  test::MeleeRig m;
  auto locked = MeleeLeaf(2, 0, 200);
  locked.requirements.conditions = {Scripted(40)};
  m.Load({MeleeGroup({1, 2}, true, true), MeleeLeaf(1, 0, 200), locked});
  // The rotation now starts at the second child, the locked one. When that fails, the walk wraps
  // round to the first child and returns record 1.
  m.Attack(0)->rotationCounter = 1;
  test::ScriptedConditions()[0] = false;
  EXPECT_EQ(zyn::ChooseAttack(m.Attack(0), m.attacker, m.target, nullptr), m.Attack(1));
  test::ScriptedConditions()[0] = true;
  // This also shows that choosing does not advance the counter: had the call above moved it to 2,
  // the walk would start at the first child and return record 1.
  EXPECT_EQ(zyn::ChooseAttack(m.Attack(0), m.attacker, m.target, nullptr), m.Attack(2));
  // The choice only remembers the group; CountAttackUse is what advances it.
  EXPECT_EQ(m.control->work.melee.rotatingGroup, m.Attack(0));
}

TEST(MeleeAttackTree, RandomPicksDrawOnlyWhenSomethingPasses) {
  test::MeleeRig m;
  auto locked = MeleeLeaf(1, 0, 200);
  locked.requirements.conditions = {Scripted(40)};
  // Both children of record 0 are the same locked leaf, so that group has nothing to offer while
  // the condition is false.
  m.Load({MeleeGroup({1, 1}, false, false), locked, MeleeGroup({3, 4}, false, false), MeleeLeaf(3, 0, 200),
          MeleeLeaf(4, 0, 200)});
  test::ScriptedConditions()[0] = false;
  // Starting the shared generator from its default state lets the local copy below predict the
  // draw.
  zyn::GlobalRandom() = zyn::Random{};
  EXPECT_EQ(zyn::ChooseAttack(m.Attack(0), m.attacker, m.target, nullptr), nullptr);
  EXPECT_EQ(zyn::GlobalRandom().low, zyn::Random{}.low) << "no draw without a passing child";

  zyn::Random expected;
  // Both leaves pass, so one draw modulo 2 selects record 3 or 4.
  const uint32_t index = expected.Next() % 2;
  EXPECT_EQ(zyn::ChooseAttack(m.Attack(2), m.attacker, m.target, nullptr), m.Attack(3 + index));
  EXPECT_EQ(zyn::GlobalRandom().high, expected.high) << "one draw";
  // A random group leaves no rotating group behind, so there is nothing to count later.
  EXPECT_EQ(m.control->work.melee.rotatingGroup, nullptr);
}

TEST(MeleeAttackTree, NestedGroupsAndAnyUsable) {
  test::MeleeRig m;
  auto locked = MeleeLeaf(1, 0, 200);
  locked.requirements.conditions = {Scripted(40)};
  // Index -1 names no record. The walk passes over it and over the locked leaf, enters group 2 and
  // returns its leaf, record 3.
  m.Load({MeleeGroup({-1, 1, 2}, true, false), locked, MeleeGroup({3}, true, false), MeleeLeaf(3, 0, 200)});
  test::ScriptedConditions()[0] = false;
  EXPECT_TRUE(zyn::AnyAttackUsable(m.attacker, m.target, nullptr, m.Attack(0)));
  EXPECT_EQ(zyn::ChooseAttack(m.Attack(0), m.attacker, m.target, nullptr), m.Attack(3));
  EXPECT_FALSE(zyn::AnyAttackUsable(m.attacker, m.target, nullptr, m.Attack(1)));
  // A group handed in as a leaf never passes its requirement test.
  EXPECT_FALSE(zyn::TestAttackRequirements(m.attacker, m.target, nullptr, &m.Attack(2)->requirements, true,
                                           m.Attack(2)));
  EXPECT_EQ(zyn::ChooseAttack(nullptr, m.attacker, m.target, nullptr), nullptr);
}

// A link into the middle of a word names no record: records and lists are taken only whole
// inside the data and at their alignment.
TEST(MeleeAttackTree, LinksOffTheirAlignmentNameNothing) {
  alignas(8) static uint8_t bytes[4 * sizeof(zyn::SeizeMove)] = {};  // static: links are 32-bit words
  const zyn::MeleeData data(bytes, sizeof bytes);
  const auto* aligned = reinterpret_cast<const zyn::SeizeMove*>(bytes + sizeof(zyn::SeizeMove));
  // One byte further on, a record and even a list of two still fit inside the four-record buffer,
  // so alignment alone is the reason for the refusals.
  const auto* off = reinterpret_cast<const zyn::SeizeMove*>(bytes + sizeof(zyn::SeizeMove) + 1);
  EXPECT_EQ(data.Record(aligned), aligned);
  EXPECT_EQ(data.Record(off), nullptr);
  EXPECT_EQ(data.List(zyn::Ptr32<const zyn::SeizeMove>(aligned), 2), aligned);
  EXPECT_EQ(data.List(zyn::Ptr32<const zyn::SeizeMove>(off), 2), nullptr);
}

TEST(MeleeAttackTree, ListsHandedInOffTheirAlignmentPickNothing) {
  test::MeleeRig m;
  m.Load({MeleeGroup({1}, true, false), MeleeLeaf(1, 0, 200)});
  const auto* children = m.Attack(0)->children.Get();
  // The same list at its proper address works, so the null results below come from the shifted
  // pointer.
  EXPECT_EQ(zyn::PickAttackFromList(children, 1, m.attacker, m.target, nullptr, true, nullptr), m.Attack(1));
  const auto* off = reinterpret_cast<const zyn::Ptr32<const zyn::MeleeAttack>*>(
      reinterpret_cast<const uint8_t*>(children) + 1);
  EXPECT_EQ(zyn::PickAttackFromList(off, 1, m.attacker, m.target, nullptr, true, nullptr), nullptr);
  int32_t position = 0;
  const auto* offMoves = reinterpret_cast<const zyn::Ptr32<const zyn::SeizeMove>*>(off);
  EXPECT_EQ(zyn::PickSeizeMoveFromList(offMoves, 1, m.attacker, m.target, true, &position, true), nullptr);
}

TEST(MeleeAttackTree, CyclesAndCountsPastTheDataFail) {
  test::MeleeRig m;
  // Record 0 contains itself, records 1 and 2 contain each other, and record 3 is an ordinary
  // group over leaf 4 for comparison. A walk without a limit would never return from the first two
  // trees.
  m.Load({MeleeGroup({0}, true, false), MeleeGroup({2}, false, false), MeleeGroup({1}, true, true),
          MeleeGroup({4}, true, false), MeleeLeaf(1, 0, 200)});
  const uint64_t before = zyn::MeleeNodesChecked();
  EXPECT_EQ(zyn::ChooseAttack(m.Attack(0), m.attacker, m.target, nullptr), nullptr);
  EXPECT_FALSE(zyn::AnyAttackUsable(m.attacker, m.target, nullptr, m.Attack(0)));
  EXPECT_EQ(zyn::ChooseAttack(m.Attack(1), m.attacker, m.target, nullptr), nullptr);
  // The higher count shows that nodes were really visited before the walks gave up.
  EXPECT_GT(zyn::MeleeNodesChecked(), before);
  EXPECT_EQ(zyn::ChooseAttack(m.Attack(3), m.attacker, m.target, nullptr), m.Attack(4));
  // With 4-byte links this count makes 0x100000000 bytes, which is 0 in 32 bits, so the bounds
  // test must not multiply in 32 bits.
  m.Attack(3)->childCount = 0x40000000;  // the list would run past the data
  EXPECT_EQ(zyn::ChooseAttack(m.Attack(3), m.attacker, m.target, nullptr), nullptr);
  EXPECT_FALSE(zyn::AnyAttackUsable(m.attacker, m.target, nullptr, m.Attack(3)));
  // A node outside the attacker's data is never read.
  zyn::MeleeAttack outside = *m.Attack(4);
  // The copy has the same contents as record 4, which was chosen above; its address alone makes it
  // fail.
  EXPECT_EQ(zyn::ChooseAttack(&outside, m.attacker, m.target, nullptr), nullptr);
}

TEST(MeleeAttackRequirements, FiltersConditionsAndTraits) {
  test::MeleeRig m;
  zyn::ObjectData targetType;
  targetType.objectId = 77;
  m.target->objectData = &targetType;
  auto byTarget = MeleeLeaf(1, 0, 200);
  byTarget.requirements.targetFilter = {{77, 0, false}};
  auto byItem = MeleeLeaf(1, 0, 200);
  byItem.requirements.itemFilter = {{0, 0, false}};  // id 0 matches no item
  auto conditions = MeleeLeaf(1, 0, 200);
  conditions.requirements.conditions = {Scripted(40), Scripted(41)};
  auto traits = MeleeLeaf(1, 0, 200);
  traits.requirements.traits = {{5, 0, 1}};  // an NPC has no traits to check
  m.Load({byTarget, byItem, conditions, traits});
  const auto passes = [&](size_t i, zyn::Instance* target, zyn::Instance* item) {
    return zyn::TestAttackRequirements(m.attacker, target, item, &m.Attack(i)->requirements, false, m.Attack(i));
  };
  EXPECT_TRUE(passes(0, m.target, nullptr));
  EXPECT_FALSE(passes(0, m.attacker, nullptr));
  // A target filter needs a target to match, so null fails. An item filter differs: with no item
  // it passes, and it fails only when an item is present that does not match.
  EXPECT_FALSE(passes(0, nullptr, nullptr));
  EXPECT_TRUE(passes(1, m.target, nullptr));
  EXPECT_FALSE(passes(1, m.target, m.target));
  test::ScriptedConditions()[0] = true;
  test::ScriptedConditions()[1] = false;
  // All conditions have to hold: slot 0 is true here, and the false slot 1 is enough to fail the
  // block.
  EXPECT_FALSE(passes(2, m.target, nullptr));
  test::ScriptedConditions()[1] = true;
  EXPECT_TRUE(passes(2, m.target, nullptr));
  m.npcs.controls.clear();  // conditions need a state control
  EXPECT_FALSE(passes(2, m.target, nullptr));
  EXPECT_TRUE(passes(3, m.target, nullptr));
  // The target that passed before is now refused, because the filter list would run past the
  // attacker's data.
  m.Attack(0)->requirements.targetFilterCount = 0x10000000;
  EXPECT_FALSE(passes(0, m.target, nullptr));
}

TEST(MeleeAttackRequirements, ConditionCountsBeyondSixteenBitsEnd) {
  test::MeleeRig m;
  auto many = MeleeLeaf(1, 0, 200);
  // 0x10001 is 65537. A 16-bit index would wrap to 0 after 65535 and never reach that count, so
  // the test could not end.
  many.requirements.conditions.assign(0x10001, Scripted(40));
  m.Load({many});
  test::ScriptedConditions()[0] = true;
  EXPECT_TRUE(zyn::TestAttackRequirements(m.attacker, m.target, nullptr, &m.Attack(0)->requirements, false,
                                          m.Attack(0)));
}

TEST(MeleeAttackRequirements, KillTestPreviewsTheHit) {
  test::MeleeRig m;
  // With 20 health, a hit of 30 kills and a hit of 10 does not.
  m.GiveHealth(*m.target, 20);
  auto kills = MeleeLeaf(30, 0, 200);
  kills.requirements.killTest = 1;
  kills.requirements.expectedKill = 1;
  // The copy keeps the kill test on and expects survival instead, so the same lethal hit of 30 now
  // fails the block.
  auto spares = kills;
  spares.requirements.expectedKill = 0;
  auto weak = MeleeLeaf(10, 0, 200);
  weak.requirements = kills.requirements;
  auto none = MeleeLeaf(0, 0, 200);
  none.requirements = kills.requirements;
  m.Load({kills, spares, weak, none});
  const auto passes = [&](size_t i) {
    return zyn::TestAttackRequirements(m.attacker, m.target, nullptr, &m.Attack(i)->requirements, false, m.Attack(i));
  };
  EXPECT_TRUE(passes(0));
  EXPECT_FALSE(passes(1));
  EXPECT_FALSE(passes(2));
  EXPECT_FALSE(passes(3)) << "no damage never kills";
  // The block that passed for record 0 fails here, since without an attack there is no damage to
  // preview.
  EXPECT_FALSE(zyn::TestAttackRequirements(m.attacker, m.target, nullptr, &m.Attack(0)->requirements, false, nullptr));
}

}  // namespace melee_attack_tree_test
