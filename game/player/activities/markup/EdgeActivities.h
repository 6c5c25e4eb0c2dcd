#pragma once
// Edge deflection and contact directions (entries 83 and 100 of controller 0): the body's
// velocity and movement force lose their part toward the edges of her edge list, she is
// pushed back out of edges she came too close to, and the directions the edges pushed from
// become a contact summary: a rolling average and the extreme direction on each side of it.
//
//   records: {83, ..., &MoveEdgeDeflect_Update}, {100, ..., &EdgeContacts_Update}

namespace zyn {

class StateControl;

/// Entry 83's Update.
void MoveEdgeDeflect_Update(StateControl* ctx);
/// Entry 100's Update; also run by the deflection when entry 237 holds.
void EdgeContacts_Update(StateControl* ctx);

}  // namespace zyn
