#pragma once
// Entry 181 of controller 3 (the shoulder camera's): for a player object, entering or
// continuing the state selects the combat camera setting entry 644 names with the two choices
// of entries 438 and 439; leaving sets bit 2 of her combat object's activity flags to entry 516.
//
//   records: {181, &CombatCameraMode_Select, &CombatCameraMode_Select, &CombatCameraMode_Exit, nullptr, ...}

namespace zyn {

class StateControl;

void CombatCameraMode_Select(StateControl* ctx);  // 181 Enter and Continue
void CombatCameraMode_Exit(StateControl* ctx);    // 181 Exit

}  // namespace zyn
