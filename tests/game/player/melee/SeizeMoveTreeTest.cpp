// The seize-move trees (positions of the move taken, groups inside groups) and the damage
// records a seize move's description builds.

#include <gtest/gtest.h>

#include "engine/instance/components/health/HealthComponent.h"
#include "game/player/melee/MeleeDamageRecord.h"
#include "game/player/melee/seize/SeizeDamage.h"
#include "game/player/melee/seize/SeizeMoveTree.h"
#include "tests/engine/instance/components/DamageTestServices.h"
#include "tests/game/player/melee/MeleeRig.h"
#include "tests/game/player/statecontrol/ConditionRecords.h"

namespace seize_move_tree_test {

// The condition's result comes from ScriptedConditions()[0], so a test can open or close every
// locked leaf at once, even after the moves are loaded.
zyn::StateControlCondition Scripted(int16_t entry) {
  return test::ConditionRecord(entry, 0, false, zyn::StateControlCondition::kLiteral);
}

packer::SeizeMoveSource Leaf(bool locked = false) {
  packer::SeizeMoveSource move;
  if (locked) move.requirements.conditions = {Scripted(40)};
  return move;
}

// The children are indexes into the move list passed to Load, so a group may name a move that
// comes later in the list, or itself.
packer::SeizeMoveSource Group(std::vector<int32_t> children, bool inOrder) {
  return {.group = true, .inOrder = inOrder, .children = std::move(children)};
}

// Puts a move on the tree entry as the root that lookups start from. The entry keeps a pointer to
// the member `value`, so this object must stay in place for as long as the tree is looked up.
struct MoveTree {
  MoveTree(test::MeleeRig& m, size_t root) {
    value.entryId = zyn::kEntrySeizeMoveTree;
    value.type = zyn::StateControlValue::kInt;
    // The root travels as the 32-bit word of a Ptr32 inside a value typed as an integer.
    value.payload = zyn::Ptr32<const zyn::SeizeMove>(m.Move(root)).Word();
    m.control->Entry(zyn::kEntrySeizeMoveTree).value = &value;
  }
  zyn::StateControlValue value{};
};

TEST(SeizeMoveTree, PositionOfTheMoveTaken) {
  test::MeleeRig m;
  m.Load({}, {Group({1, 2}, true), Leaf(true), Leaf(), Group({4}, true), Leaf(true)});
  // Starts at a value no lookup here returns, so a position that was not written would show.
  int32_t position = 7;
  test::ScriptedConditions()[0] = false;
  {
    MoveTree tree(m, 0);
    EXPECT_EQ(zyn::ChooseSeizeMove(m.control, m.attacker, m.target, &position), m.Move(2));
    // The locked leaf that was passed over still counts, so the second child has position 1.
    EXPECT_EQ(position, 1);
    test::ScriptedConditions()[0] = true;
    EXPECT_EQ(zyn::ChooseSeizeMove(m.control, m.attacker, m.target, &position), m.Move(1));
    EXPECT_EQ(position, 0);
  }
  test::ScriptedConditions()[0] = false;
  // Points the entry at a new root before the next lookup, as the earlier tree's value is gone
  // with its scope. Positions count from this root: Move(4) is at 0, whatever its index in the
  // loaded list.
  MoveTree single(m, 3);
  EXPECT_EQ(zyn::ChooseSeizeMove(m.control, m.attacker, m.target, &position), nullptr);
  EXPECT_EQ(position, -1);
  test::ScriptedConditions()[0] = true;
  EXPECT_EQ(zyn::ChooseSeizeMove(m.control, m.attacker, m.target, &position), m.Move(4));
  EXPECT_EQ(position, 0);
  // Without a tree the lookup returns null and also resets the position, which held 0 from the
  // call before.
  m.control->Entry(zyn::kEntrySeizeMoveTree).value = nullptr;
  EXPECT_EQ(zyn::ChooseSeizeMove(m.control, m.attacker, m.target, &position), nullptr);
  EXPECT_EQ(position, -1);
}

// The position counts the leaves ahead of the move over every level, so a copy that looks
// it up from the root finds the same move however deep the groups nest.
TEST(SeizeMoveTree, APositionInNestedGroupsNamesTheSameMoveFromTheRoot) {
  // Read in order, the leaves are moves 1, 3 and 4, and the inner group itself takes no position.
  // Move(4) is therefore at 2, and position 3 is past the end.
  test::MeleeRig m;
  m.Load({}, {Group({1, 2}, true), Leaf(true), Group({3, 4}, true), Leaf(true), Leaf()});
  MoveTree tree(m, 0);
  test::ScriptedConditions()[0] = false;
  int32_t position = -1;
  EXPECT_EQ(zyn::ChooseSeizeMove(m.control, m.attacker, m.target, &position), m.Move(4));
  EXPECT_EQ(position, 2) << "two leaves come before it";
  EXPECT_EQ(zyn::GetSeizeFollowUp(m.Move(0), m.control, static_cast<uint32_t>(position)), m.Move(4));
  // Looking up by position does not test requirements: Move(3) is returned although its condition
  // is false.
  EXPECT_EQ(zyn::GetSeizeFollowUp(m.Move(0), m.control, 1), m.Move(3));
  EXPECT_EQ(zyn::GetSeizeFollowUp(m.Move(0), m.control, 3), nullptr);
}

TEST(SeizeMoveTree, GroupsInsideGroupsFailTheirTestButAreDescended) {
  test::MeleeRig m;
  // Move 0 holds a group that holds the leaf, while move 3 lists itself as its only child, which
  // would recurse without end if nothing stopped the descent.
  m.Load({}, {Group({1}, true), Group({2}, true), Leaf(), Group({3}, false)});
  EXPECT_FALSE(zyn::TestSeizeMove(m.attacker, m.target, m.Move(0))) << "its only child is a group";
  EXPECT_TRUE(zyn::TestSeizeMove(m.attacker, m.target, m.Move(1)));
  EXPECT_FALSE(zyn::TestSeizeMove(m.attacker, m.target, nullptr));
  int32_t position = 0;
  // This array lives on the test's stack, so it holds a valid move but is not part of the
  // attacker's loaded data.
  const zyn::Ptr32<const zyn::SeizeMove> list[] = {m.Move(0)};
  EXPECT_EQ(zyn::PickSeizeMoveFromList(m.Move(0)->children.Get(), 1, m.attacker, m.target, true, &position, true),
            m.Move(2));
  EXPECT_EQ(position, 0);
  // A list outside the attacker's data is never read; a group that contains itself ends.
  EXPECT_EQ(zyn::PickSeizeMoveFromList(list, 1, m.attacker, m.target, true, &position, true), nullptr);
  EXPECT_EQ(zyn::PickSeizeMoveFromList(m.Move(3)->children.Get(), 1, m.attacker, m.target, true, &position, false),
            nullptr);
  EXPECT_EQ(position, -1);
}

TEST(SeizeMoveTree, FollowUps) {
  test::MeleeRig m;
  m.Load({}, {Group({1, 2}, true), Leaf(), Leaf()});
  EXPECT_EQ(zyn::GetSeizeFollowUp(m.Move(0), m.control, 1), nullptr) << "no tree on entry 653";
  MoveTree tree(m, 0);
  EXPECT_EQ(zyn::GetSeizeFollowUp(m.Move(0), m.control, 1), m.Move(2));
  EXPECT_EQ(zyn::GetSeizeFollowUp(m.Move(0), m.control, 2), nullptr);
  // A leaf acts as a tree of one: position 0 is the move itself and 1 is already out of range.
  EXPECT_EQ(zyn::GetSeizeFollowUp(m.Move(1), m.control, 0), m.Move(1));
  EXPECT_EQ(zyn::GetSeizeFollowUp(m.Move(1), m.control, 1), nullptr);
}

TEST(SeizeDamage, AlternativesAndTheMoveDamage) {
  test::MeleeRig m;
  test::FakeDamageServices services;
  // The unscaled and non-lethal marks are set for alternative 0 alone, so building alternative 1
  // shows whether marks leak from one to the other.
  zyn::SeizeDamageSpec description{};
  description.unscaled[0] = 1;
  description.amount0 = 30;
  description.nonLethal0 = 1;
  description.amount1 = 5;
  description.partIndex = 3;
  description.damageType = 4;
  description.mode = 6;
  zyn::DamageInfo damage;
  zyn::BuildSeizeDamage(m.target, description, m.attacker, 0, damage);
  EXPECT_EQ(damage.amount, 30);
  EXPECT_EQ(damage.response, zyn::melee_damage::kSeizeSubKind);
  EXPECT_EQ(zyn::DamagePartIndex(damage), 3);
  EXPECT_EQ(damage.mode, 6u);
  EXPECT_NE(damage.flags & zyn::melee_damage::kUnscaled, 0u);
  EXPECT_NE(damage.flags & zyn::melee_damage::kNonLethal, 0u);
  EXPECT_FLOAT_EQ(damage.direction.x, 100.0f);
  EXPECT_EQ(damage.source, m.attacker->handle);
  // The same record is filled again, so the flags and source of the first build must be cleared.
  // Without an attacker the source stays unset.
  zyn::BuildSeizeDamage(m.target, description, nullptr, 1, damage);
  EXPECT_EQ(damage.amount, 5);
  EXPECT_EQ(damage.flags & (zyn::melee_damage::kUnscaled | zyn::melee_damage::kNonLethal), 0u);
  EXPECT_FALSE(damage.source.IsSet());

  zyn::HealthComponent& health = m.GiveHealth(*m.target, 20);
  // Alternative 0 would deal 30 against 20 health but is non-lethal; alternative 1 deals 5 and
  // falls short. Raised to 25 it kills. The question itself must leave the health at 20.
  EXPECT_FALSE(zyn::WouldSeizeDamageKill(m.target, &description, 0)) << "non-lethal";
  EXPECT_FALSE(zyn::WouldSeizeDamageKill(m.target, &description, 1));
  description.amount1 = 25;
  EXPECT_TRUE(zyn::WouldSeizeDamageKill(m.target, &description, 1));
  EXPECT_EQ(health.currentHealth, 20);
  zyn::ApplySeizeMoveDamage(m.target, &description, m.attacker);
  EXPECT_EQ(health.currentHealth, 20) << "no move damage";
  // The 30 damage is cut so that the target keeps 1 health.
  zyn::ApplySeizeDamage(m.target, &description, m.attacker, 0);
  EXPECT_EQ(health.currentHealth, 1) << "non-lethal";
}

TEST(SeizeDamage, TheMoveDamageLandsOnceAtTheHit) {
  test::MeleeRig m;
  test::FakeDamageServices services;
  zyn::SeizeDamageSpec description{};
  description.moveAmount = 8;
  zyn::HealthComponent& health = m.GiveHealth(*m.target, 20);
  zyn::ApplySeizeMoveDamage(m.target, &description, m.attacker);
  EXPECT_EQ(health.currentHealth, 12) << "the move's amount at the hit";
  // Five seconds pass before the update, so damage spread over time would show as a value below
  // 12.
  services.nowMs += 5000;
  health.Update();
  EXPECT_EQ(health.currentHealth, 12) << "and no drain afterwards";
}

}  // namespace seize_move_tree_test
