#pragma once
// The graphs' input over the shell's input service and the players' tracked input actions:
// the first pad's actions, buttons and axes (the input service keeps one player), the
// keyboard-and-mouse mode, the input action types, pad rumble, and each player's tracked
// actions as its input-action table.
//
//   zyn::GraphInput& input = zyn::GetGameGraphInput();

#include "game/actiongraph/GraphInput.h"

namespace zyn {

/// The shell's graph input, one per process.
GraphInput& GetGameGraphInput();

}  // namespace zyn
