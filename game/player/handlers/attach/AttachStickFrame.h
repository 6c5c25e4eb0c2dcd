#pragma once
// The stick frame of entry 56's Update (controller 0): while a local player holds a target
// markup, her input device reads the stick in a frame whose first axis leans from her attach
// direction toward straight up by how far her movement goal points along it, and whose second
// axis is level across it.
//
//   zyn::Attach_SetStickFrame(sc);

namespace zyn {

class StateControl;

/// Entry 56 Update: the input device's reference frame (L, s, zero) from her attach direction.
void Attach_SetStickFrame(StateControl* ctx);

}  // namespace zyn
