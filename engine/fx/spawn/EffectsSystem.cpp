/*
 * Sets up the effects system record over one static slot table and threads the slots into a doubly
 * linked free list. InitEffectsSystem also resets the effect clocks and installs the particle
 * event command and default effect handlers. The table is shared, so initialising any record
 * relinks the same slots.
 */
#include "engine/fx/spawn/EffectsSystem.h"

#include "engine/fx/spawn/DefaultEffects.h"
#include "engine/fx/spawn/EffectClocks.h"
#include "engine/fx/spawn/ParticleEvents.h"

namespace zyn {

namespace {

EffectSlot g_slots[EffectsSystem::kSlotCount];
// The second global block the record points at; nothing of the effects code reads it yet.
uint32_t g_secondBlock[4];
EffectsSystem g_system;

void ClearSlot(EffectSlot& slot) {
  slot.firstValue = 0;
  slot.secondValue = 0;
  slot.flag = 0;
  slot.value = 0;
}

}  // namespace

EffectsSystem& GetEffectsSystem() { return g_system; }

void InitEffectsSystem(EffectsSystem& system) {
  system.slots = g_slots;
  system.secondBlock = g_secondBlock;
  system.firstWord = 0;
  system.secondWord = 0;
  system.freeHead = nullptr;
  system.freeTail = nullptr;
  // Each slot is pushed at the head, so slot 0 ends up as the tail and the finished list runs 63,
  // 62, down to 0.
  for (uint32_t n = 0; n < EffectsSystem::kSlotCount; ++n) {
    EffectSlot& slot = g_slots[n];
    ClearSlot(slot);
    slot.number = static_cast<uint8_t>(n);
    slot.previous = nullptr;
    slot.next = system.freeHead;
    if (system.freeHead != nullptr) system.freeHead->previous = &slot;
    if (system.freeTail == nullptr) system.freeTail = &slot;
    system.freeHead = &slot;
  }
  GetEffectClocks().Reset();
  InstallParticleEventCommand();
  InstallDefaultEffectHandlers();
}

// Leaves the numbers and links alone, so the free list stays as it was. A record not yet
// initialised has no slots and is skipped.
void ClearEffectSlots(EffectsSystem& system) {
  if (system.slots == nullptr) return;
  for (uint32_t n = 0; n < EffectsSystem::kSlotCount; ++n) ClearSlot(system.slots[n]);
}

uint32_t CountFreeEffectSlots(const EffectsSystem& system) {
  uint32_t count = 0;
  // The count bound ends the walk even if the links form a loop.
  for (const EffectSlot* slot = system.freeHead; slot != nullptr && count < EffectsSystem::kSlotCount;
       slot = slot->next)
    ++count;
  return count;
}

}  // namespace zyn
