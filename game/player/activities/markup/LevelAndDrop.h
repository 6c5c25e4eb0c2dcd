#pragma once
// Leaving a state of entry 332 (controller 0) hands her input back and puts her down: the
// action types 11, 17 and 7 are switched on, a linked instance is told she lets go, and she
// is levelled and dropped onto the ground straight below her (within 1000 units).
//
//   records: {332, nullptr, nullptr, &LevelAndDrop_Exit, nullptr, ...}

namespace zyn {

class StateControl;

void LevelAndDrop_Exit(StateControl* ctx);

}  // namespace zyn
