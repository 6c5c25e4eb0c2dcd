/*
 * Keeps a running sum per instance in a fixed array searched from the front. Add and Get both go
 * through IndexOf, so they agree on which slot is an instance's. Merge feeds the other table
 * through Add, so the same replacement rule holds there.
 */
#include "game/npc/threat/DamageTable.h"

#include <limits>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"

uint32_t DamageTable::IndexOf(const zyn::Instance* instance) const {
  for (uint32_t i = 0; i < kSlots; ++i) {
    const zyn::Instance* held = zyn::GetInstance(slots[i].handle);
    if (held == instance) return i;
  }
  return kAbsent;
}

void DamageTable::Add(const zyn::Instance* instance, float amount) {
  uint32_t index = IndexOf(instance);
  if (index == kAbsent) {
    float lowest = std::numeric_limits<float>::max();
    index = 0;
    for (uint32_t i = 0; i < kSlots; ++i) {
      if (slots[i].amount < lowest) {
        lowest = slots[i].amount;
        index = i;
      }
    }
    // The newcomer starts from 0 instead of inheriting: taking over a slot at 10 with 25 damage
    // leaves 25, not 35.
    slots[index].amount = 0.0f;
  }
  Slot& slot = slots[index];
  slot.handle = zyn::HandleOf(instance);
  slot.amount += amount;
  if (slot.amount <= 0.0f) slot.handle = {0, 0};
}

void DamageTable::Merge(const DamageTable& other) {
  // An empty slot adds nothing: taken as an amount for no instance it would push out this
  // table's lowest entry.
  for (const Slot& slot : other.slots)
    if (slot.handle.IsSet()) Add(zyn::GetInstance(slot.handle), slot.amount);
}

float DamageTable::Get(const zyn::Instance* instance) const {
  const uint32_t index = IndexOf(instance);
  return index == kAbsent ? 0.0f : slots[index].amount;
}

void DamageTable::Age(float dt) {
  if (settings == nullptr) return;
  // A rate of -5 over 0.5 s takes off 2.5, so 25 becomes 22.5 and a slot at 2 is let go.
  const float change = *settings * dt;
  for (Slot& slot : slots) {
    if (!slot.handle.IsSet()) continue;
    slot.amount += change;
    if (slot.amount <= 0.0f) slot.handle = {0, 0};
  }
}

void DamageTable::ForgetAll() {
  for (Slot& slot : slots) slot.handle = {0, 0};
}
