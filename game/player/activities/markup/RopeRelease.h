#pragma once
// The rope release of controller 0: when she leaves a state of entry 346 her rope arrow ends
// (it times out, and what it had stuck to hears that the rope is gone), unless her
// "keep_rope_attached" asks to keep it once; that request is then used up.
//
//   records: {346, nullptr, nullptr, &RopeRelease_Exit, nullptr, ...}

namespace zyn {

class StateControl;

void RopeRelease_Exit(StateControl* ctx);  // 346 Exit

}  // namespace zyn
