#pragma once
// The edge-mode flag the animation graph and scripts read: "move_edgemode" on the owner, true
// while a state that lists entry 83 runs and false once it is left.
//
//   Running(83, &MoveEdgeMode_Enter, nullptr, &MoveEdgeMode_Exit, &MoveEdgeDeflect_Update)

namespace zyn {

class StateControl;

/// Entry 83, Enter: "move_edgemode" = true.
void MoveEdgeMode_Enter(StateControl* ctx);
/// Entry 83, Exit: "move_edgemode" = false.
void MoveEdgeMode_Exit(StateControl* ctx);

}  // namespace zyn
