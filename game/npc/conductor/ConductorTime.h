#pragma once
// The conductor's clock steps: a time `seconds` after `now`, saturating where the seconds
// from data would overflow the millisecond clock.

#include <cstdint>

#include "game/npc/NpcClock.h"

inline uint32_t ConductorTimeAfter(uint32_t now, float seconds) {
  const uint32_t ms = NpcMsOf(seconds);
  return ms == kNpcForeverMs ? kNpcForeverMs : now + ms;
}
