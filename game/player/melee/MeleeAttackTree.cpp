/*
 * Picks one attack by walking a tree of groups and leaves that lives in the attacker's object
 * data. ChooseStateAttack finds the tree and the target, ChooseAttack and Pick descend to a leaf
 * that passes TestAttackRequirements, and the result is stored as the owner's current attack.
 * Picking from a rotating group only notes that group in the attacker's melee work area; its
 * counter moves later, in CountAttackUse, so a choice that is never used does not advance the
 * rotation.
 */
#include "game/player/melee/MeleeAttackTree.h"

#include <vector>

#include "engine/core/random/Random.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/melee/MeleeAttack.h"
#include "game/player/melee/MeleeAttackRules.h"
#include "game/player/melee/MeleeCharacters.h"
#include "game/player/melee/MeleeData.h"
#include "game/player/services/objects/MeleeNpcs.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace {
/// One choice: who attacks whom with what, the data that holds the tree, and its budget.
struct AttackChoice {
  Instance* attacker;
  Instance* target;
  Instance* item;
  MeleeData data;
  // Shared by the whole recursion, which passes the choice by reference. Copying the choice per
  // branch would give each branch its own budget and undo the bound.
  MeleeWalk walk;

  /// The node when the budget allows one more and it lies in the data.
  const MeleeAttack* Visit(const MeleeAttack* node) {
    // The null test comes first, so an empty child slot costs nothing from the budget.
    if (node == nullptr || !walk.Visit()) return nullptr;
    ++MeleeNodesChecked();
    return data.Record(node);
  }
  bool Passes(const MeleeAttack& leaf) {
    return TestAttackRequirements(attacker, target, item, &leaf.requirements, false, &leaf);
  }
};

bool Usable(AttackChoice& choice, const MeleeAttack* node, uint32_t depth) {
  node = choice.Visit(node);
  if (node == nullptr) return false;
  if (node->group == 0) return choice.Passes(*node);
  // Leaves are tested before this limit, so it stops only further descent into groups.
  if (depth >= MeleeWalk::kMaxDepth) return false;
  const Ptr32<const MeleeAttack>* children = choice.data.List(node->children, node->childCount);
  if (children == nullptr) return false;
  for (uint32_t i = 0; i < node->childCount; ++i) {
    // Returns at the first passing leaf and leaves the rotation state untouched, so it can be
    // asked without making a choice.
    if (children[i] != nullptr && Usable(choice, children[i], depth + 1)) return true;
  }
  return false;
}

const MeleeAttack* Pick(AttackChoice& choice, const Ptr32<const MeleeAttack>* children, uint32_t count, bool inOrder,
                        const MeleeAttack* group, uint32_t depth) {
  if (depth >= MeleeWalk::kMaxDepth || choice.data.List(children, count) == nullptr) return nullptr;
  const bool firstWins = inOrder || count == 1;
  const bool rotating = group != nullptr && group->Rotates();
  // Read as unsigned so a counter that has wrapped to a negative value still gives a valid index.
  // Counter 5 with 3 children starts at 2 and visits 2, 0, 1.
  const uint32_t start = rotating ? static_cast<uint32_t>(group->rotationCounter) % count : 0;
  std::vector<const MeleeAttack*> resolved;
  for (uint32_t k = 0; k < count; ++k) {
    const MeleeAttack* child = choice.Visit(children[(start + k) % count]);
    if (child == nullptr) {
      // Null can mean an empty slot, a record outside the data or a spent budget. Only the last
      // ends the loop; the others skip one child.
      if (choice.walk.nodes > MeleeWalk::kMaxNodes) break;
      continue;
    }
    const MeleeAttack* result = nullptr;
    if (child->group != 0) {
      const Ptr32<const MeleeAttack>* grandchildren = choice.data.List(child->children, child->childCount);
      if (grandchildren != nullptr) {
        // The child is handed down as the new group, so its own order and rotation settings govern
        // its children, not those of the parent.
        result = Pick(choice, grandchildren, child->childCount, child->inOrder != 0, child, depth + 1);
      }
    } else if (choice.Passes(*child)) {
      result = child;
      if (rotating) {
        if (StateControl* control = GetCharacterStateControl(choice.attacker, 0)) control->work.melee.rotatingGroup = group;
      }
    }
    if (result == nullptr) continue;
    if (firstWins) return result;
    // A child group adds at most one result, so in the random draw a group of five leaves weighs
    // as much as a single leaf.
    resolved.push_back(result);
  }
  // Also keeps the modulo below from dividing by zero.
  if (resolved.empty()) return nullptr;
  return resolved[GlobalRandom().Next() % resolved.size()];
}
}  // namespace

bool AnyAttackUsable(Instance* attacker, Instance* target, Instance* item, const MeleeAttack* node) {
  AttackChoice choice{attacker, target, item, MeleeData::Of(attacker), {}};
  return Usable(choice, node, 0);
}

const MeleeAttack* PickAttackFromList(const Ptr32<const MeleeAttack>* children, uint32_t count, Instance* attacker,
                                      Instance* target, Instance* item, bool inOrder, const MeleeAttack* group) {
  AttackChoice choice{attacker, target, item, MeleeData::Of(attacker), {}};
  return Pick(choice, children, count, inOrder, group, 0);
}

const MeleeAttack* ChooseAttack(const MeleeAttack* node, Instance* attacker, Instance* target, Instance* item) {
  AttackChoice choice{attacker, target, item, MeleeData::Of(attacker), {}};
  node = choice.Visit(node);
  if (node == nullptr) return nullptr;
  if (node->group == 0) return choice.Passes(*node) ? node : nullptr;
  const Ptr32<const MeleeAttack>* children = choice.data.List(node->children, node->childCount);
  // Depth starts at 1 because the root has already been visited as level 0.
  return children != nullptr ? Pick(choice, children, node->childCount, node->inOrder != 0, node, 1) : nullptr;
}

const MeleeAttack* ChooseStateAttack(StateControl* control) {
  if (control == nullptr) return nullptr;
  const StateControlValue* value = control->Entry(kEntryStateAttackTree).value;
  if (value == nullptr) return nullptr;
  Instance* owner = control->owner;
  // A kept value continues the attack already running: no tree is walked and the current attack is
  // not written.
  if (value->type == StateControlValue::kKeep) return GetCurrentMeleeAttack(owner);
  const MeleeAttack* root = Ptr32<const MeleeAttack>::FromWord(value->payload).Get();
  Instance* target = nullptr;
  if (Player* player = MeleePlayerOf(owner)) {
    target = player->combat != nullptr ? player->combat->GetSenseTarget(PlayerCombat::kMeleeSense) : nullptr;
  } else if (MeleeNpcOf(owner) != nullptr) {
    target = GetMeleeNpcs().Target(*owner);
  } else {
    // An owner that is neither player nor NPC gets the root itself, untested, and nothing is
    // stored.
    return root;
  }
  const MeleeAttack* chosen = root != nullptr ? ChooseAttack(root, owner, target, GetMeleeItem(owner)) : nullptr;
  // Stores null as well, so a failed choice clears the previous attack.
  SetCurrentMeleeAttack(owner, chosen);
  return chosen;
}

void CountAttackUse(StateControl* control) {
  if (control == nullptr) return;
  MeleeWorkArea& melee = control->work.melee;
  // Without a tree value the use stays uncounted, and a later call can still count it.
  if (melee.useCounted != 0 || control->Entry(kEntryStateAttackTree).value == nullptr) return;
  if (const MeleeAttack* group = melee.rotatingGroup; group != nullptr && group->Rotates()) {
    // The counter lives in the loaded record: every character of the type shares it.
    auto* counter = const_cast<int32_t*>(&group->rotationCounter);
    *counter = static_cast<int32_t>(static_cast<uint32_t>(*counter) + 1);
    melee.rotatingGroup = nullptr;
  }
  // Set even when no group rotates, so a rotating group noted afterwards is not advanced until the
  // flag is cleared.
  melee.useCounted = 1;
}

}  // namespace zyn
