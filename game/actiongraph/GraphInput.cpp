/*
 * Keeps the action-type states when there are no devices. Types outside 0 to 20 read as 0 and are
 * ignored on writing, so the array is not overrun.
 */
#include "game/actiongraph/GraphInput.h"

namespace zyn {

namespace {
bool IsType(int32_t type) { return type >= 0 && type < GraphInput::kActionTypeCount; }
}  // namespace

int32_t LeastGraphInput::ActionTypeState(int32_t type) { return IsType(type) ? types_[type] : 0; }

void LeastGraphInput::SetActionTypeState(int32_t type, int32_t state) {
  if (IsType(type)) types_[type] = state;
}

void LeastGraphInput::ResetActionTypeStates() {
  for (int32_t& state : types_) state = 0;
}

GraphInput& GetLeastGraphInput() {
  static LeastGraphInput least;
  return least;
}

}  // namespace zyn
