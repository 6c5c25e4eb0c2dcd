#pragma once
// State-control values as a controller's records give them, and the one- and two-controller
// player sources the property tests build their rigs from.

#include <cstdint>
#include <cstring>

#include "game/player/statecontrol/StateControlRecords.h"

namespace test::state_values {

using zyn::StateControlValue;

inline constexpr const char* kOneController = R"(id 12
record player
control definition default=0 layer=0
control state
)";

inline constexpr const char* kTwoControllers = R"(id 12
record player
control definition default=0 layer=0
control state
control definition default=0 layer=1
control state
)";

inline StateControlValue Truth(int16_t entry, bool on) {
  return {entry, StateControlValue::kBool, on ? 1u : 0u, 0, 0};
}
inline StateControlValue Typed(int16_t entry, uint16_t type, uint32_t payload) { return {entry, type, payload, 0, 0}; }
inline StateControlValue Float(int16_t entry, float v) {
  StateControlValue value{entry, StateControlValue::kFloat, 0, 0, 0};
  std::memcpy(&value.payload, &v, sizeof v);
  return value;
}

}  // namespace test::state_values
