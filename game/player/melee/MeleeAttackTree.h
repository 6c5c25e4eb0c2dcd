#pragma once
// The choice of one attack from a tree of `MeleeAttack` nodes: a group's children in order
// (from its rotation counter when it rotates) taking the first that passes, or a random one of
// those that pass; a leaf passes its requirement test. A state names its tree through entry
// 422; the chosen attack becomes the owner's current one. Walks are bounded (`MeleeWalk`): a
// group that contains itself fails, it never hangs.
//
//   const zyn::MeleeAttack* attack = zyn::ChooseStateAttack(control);   // an attack's start
//   zyn::CountAttackUse(control);                                       // its use, once

#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

class Instance;
class StateControl;
struct MeleeAttack;

/// The entry whose value is the root of the state's attack tree.
inline constexpr int16_t kEntryStateAttackTree = 422;

/// True when the node passes (a group: when a child does, depth first in array order).
bool AnyAttackUsable(Instance* attacker, Instance* target, Instance* item, const MeleeAttack* node);
/// One attack from the children: in order (with `inOrder`, or a single child) the first that
/// resolves, else a random one of those that resolve; a child group resolves through its own
/// children. A rotating `group` starts at its counter and becomes the attacker's rotating
/// group when a leaf of it resolves. Null when nothing resolves.
const MeleeAttack* PickAttackFromList(const Ptr32<const MeleeAttack>* children, uint32_t count, Instance* attacker,
                                      Instance* target, Instance* item, bool inOrder, const MeleeAttack* group);
/// A group's pick over its children, or a leaf that passes; null otherwise.
const MeleeAttack* ChooseAttack(const MeleeAttack* node, Instance* attacker, Instance* target, Instance* item);
/// The attack of the state's tree for the owner (alias StateControl::ChooseStateAttack), made
/// the owner's current attack; without a value on entry 422 null, with a kept value the
/// current attack.
const MeleeAttack* ChooseStateAttack(StateControl* control);
/// Counts the current attack's use once (alias StateControl::CountAttackUse): advances a
/// recorded rotating group and forgets it.
void CountAttackUse(StateControl* control);

}  // namespace zyn
