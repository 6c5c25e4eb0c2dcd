#pragma once
// The held-item aim state that entry 11 keeps in each controller's work area: the side and
// pitch blend values it drives, the angle and item kind of its last run, and a side switch a
// big turn decided that waits for entry 49. All zero when the state control is built.

#include <cstdint>

namespace zyn {

struct HeldItemAimState {
  uint8_t pendingSideFlag;  ///< a big turn decided a side switch that entry 49 applies
  uint8_t pendingSide;      ///< 1: the aim lies to the right of her facing; 0: to the left
  uint8_t bigTurn;          ///< set on the run that found a big turn (condition 340)
  uint8_t previousType3;    ///< the held item had item type 3 on the last run
  float previousAngle;      ///< radians, [0, 2 pi)
  float sideBlend;          ///< circular range [-1, 1]
  float pitchBlend;
};

}  // namespace zyn
