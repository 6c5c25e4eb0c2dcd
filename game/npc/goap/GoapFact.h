#pragma once
// One fact of an agent's short-term memory: what an action type found, until it expires.

#include <cstdint>

#include "game/npc/goap/GoapRecords.h"

struct GoapFact {
  uint32_t expiryMs = 0;  // on the game clock
  int32_t key = -1;       // an action type
  uint8_t length = 0;     // leading bytes of `data` that identify the fact; 0: any data
  GoapActionParams data{};
};
