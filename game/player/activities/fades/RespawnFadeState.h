#pragma once
// The respawn fade-in a player keeps: armed by the fade-in state's Enter, read by its Update;
// a later respawn rearms or disables it.

#include <cstdint>

namespace zyn {

struct RespawnFadeIn {
  uint8_t active = 0;      ///< 1 while a fade-in runs
  uint32_t endMs = 0;      ///< play clock at which it ends
  uint32_t startMs = 0;    ///< play clock at which it started
  float rate = 0.0f;       ///< opacity gained per millisecond
};

}  // namespace zyn
