/*
 * Keeps components in a fixed pool of entries, with bySlot_ mapping an instance slot to its entry
 * index. Alloc and Free change the entry, the map and the count together, and Find trusts the map
 * only when the stored id matches too.
 */
#include "engine/anim/graph/NamedValueComponent.h"

#include "engine/core/log/Log.h"

namespace zyn {

NamedValueComponentArray::NamedValueComponentArray() {
  // Index 0 is a real entry, so zeroed memory could not mean an empty slot.
  for (uint16_t& entry : bySlot_) entry = kNone;
}

NamedValueComponent* NamedValueComponentArray::Alloc(uint32_t slot, uint32_t id) {
  // The count test also ensures that the search below meets a free entry before the end of the
  // pool.
  if (slot >= kInstanceSlots || bySlot_[slot] != kNone || count_ == kCapacity) return nullptr;
  uint32_t free = 0;
  while (entries_[free].component != nullptr) ++free;
  entries_[free] = {slot, id, new NamedValueComponent()};
  bySlot_[slot] = static_cast<uint16_t>(free);
  ++count_;
  return entries_[free].component;
}

NamedValueComponent* NamedValueComponentArray::Find(uint32_t slot, uint32_t id) const {
  if (slot >= kInstanceSlots || bySlot_[slot] == kNone) return nullptr;
  const Entry& entry = entries_[bySlot_[slot]];
  // A slot can still hold the component of another id; that one must not be handed out.
  return entry.id == id ? entry.component : nullptr;
}

NamedValueComponent* NamedValueComponentArray::FindOrAdd(uint32_t slot, uint32_t id) {
  if (NamedValueComponent* found = Find(slot, id)) return found;
  if (NamedValueComponent* added = Alloc(slot, id)) return added;
  ++dropped_;
  if (slot < kInstanceSlots && loggedDrop_[slot] != id) {
    loggedDrop_[slot] = id;
    Log("NamedValueComponentArray full (%u): named values of instance %u:%u are dropped", kCapacity, slot, id);
  }
  return nullptr;
}

void NamedValueComponentArray::Free(uint32_t slot) {
  if (slot >= kInstanceSlots || bySlot_[slot] == kNone) return;
  Entry& entry = entries_[bySlot_[slot]];
  delete entry.component;
  // Nulls the component pointer, which is how Alloc recognises a free entry.
  entry = {};
  bySlot_[slot] = kNone;
  --count_;
}

void NamedValueComponentArray::Clear() {
  for (uint32_t slot = 0; slot < kInstanceSlots; ++slot) Free(slot);
  for (uint32_t& logged : loggedDrop_) logged = 0;
  dropped_ = 0;
}

NamedValueComponentArray& GetNamedValueComponents() {
  static NamedValueComponentArray array;
  return array;
}

}  // namespace zyn
