/*
 * Hashes a handle's key to a home slot and probes forward until it meets the key or an empty slot.
 * Key 0 marks an empty slot, so an empty handle is turned away before any probe. Growth keeps the
 * table at most half full, which ends each probe, and deletion closes its gap so later probes
 * don't stop short.
 */
#include "game/npc/senses/SenseEntryIndex.h"

namespace SenSys {

namespace {

constexpr size_t kFirstSlots = 16;

// Spreads the handle's bits over the table (Fibonacci hashing).
size_t HashOf(uint64_t key, size_t mask) {
  constexpr uint64_t kGoldenRatio = 0x9E3779B97F4A7C15ull;
  return static_cast<size_t>((key * kGoldenRatio) >> 32) & mask;
}

}  // namespace

size_t SenseEntryIndex::SlotOf(uint64_t key) const {
  // With no slots this would wrap to a huge mask, so callers first check count_ or grow the table.
  const size_t mask = slots_.size() - 1;
  size_t at = HashOf(key, mask);
  while (slots_[at].key != 0 && slots_[at].key != key) at = (at + 1) & mask;
  return at;
}

size_t SenseEntryIndex::Find(const zyn::InstanceHandle& handle) const {
  const uint64_t key = KeyOf(handle);
  if (key == 0 || count_ == 0) return kNotFound;
  const Slot& slot = slots_[SlotOf(key)];
  return slot.key == key ? slot.entry : kNotFound;
}

void SenseEntryIndex::Insert(const zyn::InstanceHandle& handle, size_t entry) {
  const uint64_t key = KeyOf(handle);
  if (key == 0) return;
  // With 16 slots the ninth key gives (8 + 1) * 2 = 18 and doubles the table.
  if ((count_ + 1) * 2 > slots_.size()) Grow();
  Slot& slot = slots_[SlotOf(key)];
  if (slot.key == 0) ++count_;
  slot = {key, entry};
}

void SenseEntryIndex::Move(const zyn::InstanceHandle& handle, size_t entry) {
  const uint64_t key = KeyOf(handle);
  if (key == 0 || count_ == 0) return;
  Slot& slot = slots_[SlotOf(key)];
  if (slot.key == key) slot.entry = entry;
}

void SenseEntryIndex::Erase(const zyn::InstanceHandle& handle) {
  const uint64_t key = KeyOf(handle);
  if (key == 0 || count_ == 0) return;
  const size_t mask = slots_.size() - 1;
  size_t hole = SlotOf(key);
  if (slots_[hole].key != key) return;
  --count_;
  // Backward-shift deletion: pull later members of the probe run into the hole.
  for (size_t next = (hole + 1) & mask; slots_[next].key != 0; next = (next + 1) & mask) {
    const size_t home = HashOf(slots_[next].key, mask);
    // An entry stays if its home lies after the hole, counted round the wrap: with 16 slots, hole
    // 14 and next 1, home 14 moves but home 15 stays.
    const bool movable = hole <= next ? (home <= hole || home > next) : (home <= hole && home > next);
    if (!movable) continue;
    slots_[hole] = slots_[next];
    hole = next;
  }
  slots_[hole] = {};
}

void SenseEntryIndex::Clear() {
  for (Slot& slot : slots_) slot = {};
  count_ = 0;
}

void SenseEntryIndex::Grow() {
  std::vector<Slot> old;
  old.swap(slots_);
  slots_.assign(old.empty() ? kFirstSlots : old.size() * 2, Slot{});
  count_ = 0;
  for (const Slot& slot : old) {
    if (slot.key == 0) continue;
    // Homes depend on the mask, so each key is probed afresh.
    slots_[SlotOf(slot.key)] = slot;
    ++count_;
  }
}

}  // namespace SenSys
