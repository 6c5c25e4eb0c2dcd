#pragma once
// The activities of controller 0 that frame her movement input and steer her through a
// traversal move: the movement-input frame facing her Y axis, her target, or the attach
// normal, or handing over to the ledge, edge or animation target (entry 104, by entry 167);
// the traversal animation target (entry 103); the approach target facing her target's markup
// point (entry 102); the overlay duration from the state animation's length (entry 37); and
// the side probe that refreshes her grab link from a step beside her (entry 58).

namespace zyn {

class StateControl;

void MoveInputFrame_Enter(StateControl* ctx);
void MoveInputFrame_Update(StateControl* ctx);
void MoveInputFrame_Exit(StateControl* ctx);
void TraversalAnimTarget_Enter(StateControl* ctx);
void TraversalAnimTarget_Update(StateControl* ctx);
void TraversalAnimTarget_Exit(StateControl* ctx);
void ApproachTarget_Enter(StateControl* ctx);
void ApproachTarget_Update(StateControl* ctx);
void ApproachTarget_Exit(StateControl* ctx);
void OverlayDuration_Enter(StateControl* ctx);
void SideProbe_Enter(StateControl* ctx);
void SideProbe_Update(StateControl* ctx);

}  // namespace zyn
