#pragma once
// The choice of a seize move from a state's move tree (entry 653): the requirement test of a
// move, the pick from a candidate list (in order, or at random among those that qualify,
// descending into a taken group), the root choice with the position of the move taken, and a
// move's follow-ups. Walks are bounded as the attack trees' are.
//
//   int32_t position;
//   const zyn::SeizeMove* move = zyn::ChooseSeizeMove(control, attacker, target, &position);

#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

class Instance;
class StateControl;
struct SeizeMove;

/// The entry whose value is the root of the state's seize move tree.
inline constexpr int16_t kEntrySeizeMoveTree = 653;

/// A leaf passes its requirements; a group passes when one of its children (leaves only)
/// does. False for a null move.
bool TestSeizeMove(Instance* attacker, Instance* target, const SeizeMove* move);
/// The move taken from the candidates (all qualify with `acceptAll`); `position` := its place
/// among the leaves under the candidates in depth-first order, -1 when nothing is taken.
const SeizeMove* PickSeizeMoveFromList(const Ptr32<const SeizeMove>* candidates, uint32_t count, Instance* attacker,
                                       Instance* target, bool acceptAll, int32_t* position, bool inOrder);
/// The move of the state's tree; `position` -1 when none is chosen.
const SeizeMove* ChooseSeizeMove(StateControl* control, Instance* attacker, Instance* target, int32_t* position);
/// A group's leaf at the index in depth-first order (its child at the index when its children
/// are leaves: a nested group's leaves count in its place), a leaf itself at index 0; null
/// otherwise, and without a value on entry 653 (alias SeizeMove::GetFollowUp).
const SeizeMove* GetSeizeFollowUp(const SeizeMove* move, StateControl* control, uint32_t index);

}  // namespace zyn
