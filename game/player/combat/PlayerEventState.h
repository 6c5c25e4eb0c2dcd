#pragma once
// What the player's event handler keeps on her: the voice block, the flair chain (its counter
// and byte, and the factor its end picks), the heading of her attach point, the fall the next
// "evPhysicsFall" skips, and the byte that keeps her melee hits from counting.

#include <cstdint>

namespace zyn {

struct PlayerEventState {
  uint8_t voiceBlocked = 0;
  int32_t flairCounter = 0;
  uint8_t flairByte = 0;
  float flairFactor = 1.0f;
  float attachHeading = 0.0f;
  uint8_t skipNextFall = 0;
  uint8_t noMelee = 0;
};

}  // namespace zyn
