#pragma once
// Navigation masks as NPC definitions store them: 16 truth-value bytes, byte i giving bit i.

#include <cstdint>

#include "game/npc/NpcData.h"

inline uint32_t MaskFromTruthBytes(const uint8_t (&bytes)[NpcMovementTuning::kMaskBytes]) {
  uint32_t mask = 0;
  for (uint32_t i = 0; i < NpcMovementTuning::kMaskBytes; ++i)
    if (bytes[i] != 0) mask |= 1u << i;
  return mask;
}
