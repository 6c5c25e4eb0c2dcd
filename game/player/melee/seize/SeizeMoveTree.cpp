/*
 * Picks a seize move out of a tree whose inner nodes are groups and whose leaves are playable
 * moves. ChooseSeizeMove starts at the tree in the attacker's state entry, and
 * PickSeizeMoveFromList descends one level at a time, in order or at random. The pick is reported
 * as a number in depth-first leaf order, which GetSeizeFollowUp turns back into a move, so the
 * counting and the lookup must walk the tree alike.
 */
#include "game/player/melee/seize/SeizeMoveTree.h"

#include <vector>

#include "engine/core/random/Random.h"
#include "engine/instance/Instance.h"
#include "game/player/melee/MeleeAttack.h"
#include "game/player/melee/MeleeAttackRules.h"
#include "game/player/melee/MeleeCharacters.h"
#include "game/player/melee/MeleeData.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace {
// Spends one visit of the walk's budget and returns the record as checked by the attack data. Null
// means a null pointer, a spent budget or a record the data does not yield, and callers treat
// these alike.
const SeizeMove* VisitMove(const MeleeData& data, MeleeWalk& walk, const SeizeMove* move) {
  if (move == nullptr || !walk.Visit()) return nullptr;
  ++MeleeNodesChecked();
  return data.Record(move);
}

// A leaf passes on its own requirements; a group passes as soon as one direct child does. A group
// whose only usable leaves sit two levels down therefore does not qualify.
bool TestMove(Instance* attacker, Instance* target, const SeizeMove* move, const MeleeData& data, MeleeWalk& walk) {
  move = VisitMove(data, walk, move);
  if (move == nullptr) return false;
  Instance* item = GetMeleeItem(attacker);
  if (move->group == 0) return TestAttackRequirements(attacker, target, item, &move->requirements, false, nullptr);
  const Ptr32<const SeizeMove>* children = data.List(move->children, move->childCount);
  if (children == nullptr) return false;
  for (uint32_t i = 0; i < move->childCount; ++i) {
    // Nested groups are not searched: the group byte makes the child's test fail.
    const SeizeMove* child = VisitMove(data, walk, children[i]);
    if (child != nullptr &&
        TestAttackRequirements(attacker, target, item, &child->requirements, child->group != 0, nullptr)) {
      return true;
    }
  }
  return false;
}

// The leaves under a move in depth-first order (a leaf counts itself), down to the walks'
// depth; 0 once the walk's budget is spent.
uint32_t CountLeaves(const MeleeData& data, MeleeWalk& walk, const SeizeMove* move, uint32_t depth) {
  move = VisitMove(data, walk, move);
  if (move == nullptr || depth >= MeleeWalk::kMaxDepth) return 0;
  if (move->group == 0) return 1;
  const Ptr32<const SeizeMove>* children = data.List(move->children, move->childCount);
  if (children == nullptr) return 0;
  uint32_t leaves = 0;
  for (uint32_t i = 0; i < move->childCount; ++i) leaves += CountLeaves(data, walk, children[i].Get(), depth + 1);
  return leaves;
}

// The leaf at `index` in the depth-first order CountLeaves counts; `index` is spent on the way.
const SeizeMove* LeafAt(const MeleeData& data, MeleeWalk& walk, const SeizeMove* move, uint32_t& index, uint32_t depth) {
  move = VisitMove(data, walk, move);
  if (move == nullptr || depth >= MeleeWalk::kMaxDepth) return nullptr;
  if (move->group == 0) {
    // The index counts down over the leaves passed. For index 2 the first two leaves lower it to 1
    // and 0, and the third is returned.
    if (index == 0) return move;
    --index;
    return nullptr;
  }
  const Ptr32<const SeizeMove>* children = data.List(move->children, move->childCount);
  if (children == nullptr) return nullptr;
  for (uint32_t i = 0; i < move->childCount; ++i) {
    if (const SeizeMove* leaf = LeafAt(data, walk, children[i].Get(), index, depth + 1)) return leaf;
  }
  return nullptr;
}
}  // namespace

bool TestSeizeMove(Instance* attacker, Instance* target, const SeizeMove* move) {
  MeleeWalk walk;
  return TestMove(attacker, target, move, MeleeData::Of(attacker), walk);
}

// Returns null with the position at -1 when a level has no qualifying candidate. The visit budget
// is shared by all levels of the descent.
const SeizeMove* PickSeizeMoveFromList(const Ptr32<const SeizeMove>* candidates, uint32_t count, Instance* attacker,
                                       Instance* target, bool acceptAll, int32_t* position, bool inOrder) {
  const MeleeData data = MeleeData::Of(attacker);
  MeleeWalk walk;
  std::vector<uint32_t> qualifying;
  *position = -1;
  // The leaves ahead of the one taken, over every level: its place among all the tree's leaves,
  // which a copy resolves the same way however deep the groups nest.
  uint32_t leavesBefore = 0;
  for (uint32_t level = 0; level < MeleeWalk::kMaxDepth; ++level) {
    if (data.List(candidates, count) == nullptr) return nullptr;
    const auto qualifies = [&](uint32_t i) {
      // With acceptAll a candidate needs only to be readable, and its requirements are not tested.
      return acceptAll ? VisitMove(data, walk, candidates[i]) != nullptr : TestMove(attacker, target, candidates[i], data, walk);
    };
    int32_t taken = -1;
    // The first qualifying candidate is taken, and no random number is drawn. Otherwise all
    // candidates are tested first, so each qualifying one enters the draw once.
    if (count == 1 || inOrder) {
      for (uint32_t i = 0; i < count && taken < 0; ++i) {
        if (qualifies(i)) taken = static_cast<int32_t>(i);
      }
    } else {
      qualifying.clear();
      for (uint32_t i = 0; i < count; ++i) {
        if (qualifies(i)) qualifying.push_back(i);
      }
      if (!qualifying.empty()) taken = static_cast<int32_t>(qualifying[GlobalRandom().Next() % qualifying.size()]);
    }
    if (taken < 0) return nullptr;
    const SeizeMove* move = data.Record(candidates[taken].Get());
    if (move == nullptr) return nullptr;
    // Skipped siblings count with all their leaves, whether they qualified or not. After a leaf
    // and a group of two leaves, a leaf taken third gets position 1 + 2 = 3. Each sibling is
    // counted with a fresh budget.
    for (int32_t i = 0; i < taken; ++i) {
      MeleeWalk count;
      leavesBefore += CountLeaves(data, count, candidates[i].Get(), level);
    }
    if (move->group == 0) {
      *position = static_cast<int32_t>(leavesBefore);
      return move;
    }
    candidates = data.List(move->children, move->childCount);
    // Without a readable child list the count is 0, so the next round finds nothing and returns
    // null.
    count = candidates != nullptr ? move->childCount : 0;
    inOrder = move->inOrder != 0;
  }
  return nullptr;
}

const SeizeMove* ChooseSeizeMove(StateControl* control, Instance* attacker, Instance* target, int32_t* position) {
  *position = -1;
  if (control == nullptr) return nullptr;
  const StateControlValue* value = control->Entry(kEntrySeizeMoveTree).value;
  if (value == nullptr) return nullptr;
  const SeizeMove* root = MeleeData::Of(attacker).Record(Ptr32<const SeizeMove>::FromWord(value->payload).Get());
  if (root == nullptr) return nullptr;
  if (root->group != 0) {
    // The child list is passed unchecked, because PickSeizeMoveFromList checks it at the start of
    // each level.
    return PickSeizeMoveFromList(root->children.Get(), root->childCount, attacker, target, false, position,
                                 root->inOrder != 0);
  }
  // A root that is itself a leaf is the tree's only move, so it is tested directly and gets
  // position 0.
  if (!TestSeizeMove(attacker, target, root)) return nullptr;
  *position = 0;
  return root;
}

const SeizeMove* GetSeizeFollowUp(const SeizeMove* move, StateControl* control, uint32_t index) {
  if (control == nullptr || move == nullptr || control->Entry(kEntrySeizeMoveTree).value == nullptr) return nullptr;
  // A single move has just the index 0; any other index yields null.
  if (move->group == 0) return index == 0 ? move : nullptr;
  const MeleeData data = MeleeData::Of(control->owner);
  MeleeWalk walk;
  return LeafAt(data, walk, move, index, 0);
}

}  // namespace zyn
