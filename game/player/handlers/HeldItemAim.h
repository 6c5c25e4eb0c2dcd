#pragma once
// The held-item aim blend of controllers 0 and 1: while she holds an item that answers query
// 53, the controller's layer follows the aim direction (to her combat target, else her
// camera's) with its first blend parameter (the side, around the circle) and its second (the
// pitch). A turn of more than a quarter circle jumps the side value and leaves the mirror
// switch pending until entry 49 applies it; condition 340 reads that a big turn happened.
//
//   zyn::HeldItem_AimDirectionBlend_Enter(sc);   // snaps both values to their targets
//   zyn::HeldItem_AimDirectionBlend(sc);         // each frame: moves them at entry 39's rate

namespace zyn {

class StateControl;
struct StateControlCondition;
struct StateControlConditionCache;
struct StateControlValue;

/// Entry 11 Enter: records the held item's kind, then the aim step with snap.
void HeldItem_AimDirectionBlend_Enter(StateControl* ctx);
/// Entry 11 Update: the aim step without snap.
void HeldItem_AimDirectionBlend(StateControl* ctx);
/// Entry 49 (on-set): a true boolean applies the pending side to the controller's layer's
/// mirror, with the phase shift; nothing while her held item has item type 3.
void HeldItem_ApplyPendingSide(StateControl* ctx, const StateControlValue* value);
/// Condition 340: the big-turn flag, cached per evaluation tick, then the negate bit.
bool HeldItem_IsBigTurn(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);

}  // namespace zyn
