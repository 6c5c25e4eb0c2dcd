#pragma once
// The slope angles of controller 0: each frame of entry 3 the ground under her and the tilt of
// the world's gravity are published for her animation graph as four angle variables (degrees):
// "groundslope_frontback", "groundslope_leftright", "gravity_frontback", "gravity_leftright".
// The front-back slope also follows the way she actually climbed: two motion samples, a new
// one taken whenever she has stepped up, down or forward far enough since the last.
//
//   records: {3, &SlopeAngles_Reset, nullptr, nullptr, &SlopeAngles_Update, ...}
//            {21, nullptr, nullptr, &SlopeAngles_Exit21, nullptr, ...}

#include "engine/core/math/Vector.h"

namespace zyn {

class StateControl;

/// The two motion samples the slope angles keep in the state control's work area: the older
/// sample A and the newer B (A zero: none taken yet).
struct SlopeSamples {
  Vector3 a;
  Vector3 b;
};

void SlopeAngles_Reset(StateControl* ctx);   // 3 Enter: both samples at her position
void SlopeAngles_Update(StateControl* ctx);  // 3 Update
void SlopeAngles_Exit21(StateControl* ctx);  // 21 Exit: a reset, then an update

}  // namespace zyn
