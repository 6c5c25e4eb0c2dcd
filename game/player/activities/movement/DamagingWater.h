#pragma once
// Damaging water (entry 151 of controller 0): while she stands in a water volume whose
// electrified state (its query 246) is above 0, each frame the volume hurts her by that
// amount through a damage message of kind 8.
//
//   UpdateOnly(151, &Water_Damage_Update)

namespace zyn {

class StateControl;

void Water_Damage_Update(StateControl* ctx);

}  // namespace zyn
