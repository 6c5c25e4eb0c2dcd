#pragma once
// The input action type states: one per group of input actions. -1 lets every action of
// the type run; any other value lets only the action whose slot equals it run (0 shuts
// the type off). Type 1 never holds anything but 0.

#include <cstdint>

#include "game/shell/input/InputActionMap.h"

namespace zyn {

struct InputActionTypeStates {
  int32_t state[kInputActionTypeCount];
  int32_t saved[kInputActionTypeCount];
  uint8_t changed;
};

/// The one table of type states (main thread only).
InputActionTypeStates& GetInputActionTypeStates();

}  // namespace zyn
