#pragma once
// What the death fade keeps in controller 0's work area: whether it runs, its settings (written
// by the states' property handlers; 0 gives the 90-frame fade) and when it started.

#include <cstdint>

namespace zyn {

struct DeathFadeState {
  uint8_t active;        ///< 1 from the fade's Enter to its Exit
  uint8_t instant;       ///< no gradual fade: the respawn waits 3 s instead
  float fadeStartS;      ///< seconds after death at which the fade starts (0: at once)
  float fadeEndS;        ///< seconds after death at which it ends (0 or below: none given)
  uint32_t startMs;      ///< play clock at death (set for the local player)
};

}  // namespace zyn
