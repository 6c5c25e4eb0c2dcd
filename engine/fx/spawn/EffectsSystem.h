#pragma once
// The effects system record set up at game start: its 64 effect slots, kept in a free list,
// and the effect clocks started at one frame.
//
//   zyn::InitEffectsSystem(zyn::GetEffectsSystem());   // once per game initialisation path
//   zyn::ClearEffectSlots(zyn::GetEffectsSystem());    // level end

#include <cstdint>

namespace zyn {

struct EffectSlot {
  EffectSlot* next = nullptr;
  EffectSlot* previous = nullptr;
  uint32_t firstValue = 0;
  uint32_t secondValue = 0;
  uint8_t number = 0;
  uint8_t flag = 0;
  uint16_t value = 0;
};

struct EffectsSystem {
  static constexpr uint32_t kSlotCount = 64;

  EffectSlot* slots = nullptr;
  void* secondBlock = nullptr;
  uint32_t firstWord = 0;
  uint32_t secondWord = 0;
  EffectSlot* freeHead = nullptr;
  EffectSlot* freeTail = nullptr;
};

/// The one record and its slot table.
EffectsSystem& GetEffectsSystem();

/// Points the record at its slots, clears them and pushes each on the free list (slot 63
/// first), resets the effect clocks.
void InitEffectsSystem(EffectsSystem& system);
/// Clears every slot's values, flag and 16-bit value (level end).
void ClearEffectSlots(EffectsSystem& system);
/// The slots in the free list (bounded by the slot count).
uint32_t CountFreeEffectSlots(const EffectsSystem& system);

}  // namespace zyn
