#pragma once
// Hands out the slot numbers of this machine's players: free entries and used entries
// {slot number, state}, the used ones kept in slot order. A machine has exactly one local
// player slot, slot 0.
//
//   zyn::LocalSlotEntry* entry = zyn::LocalSlotAllocator::Get().TakeLowest();
//   if (entry != nullptr && !joined) zyn::LocalSlotAllocator::Get().Return(entry);

#include <cstdint>

#include "engine/core/containers/Array.h"

namespace zyn {

struct LocalSlotEntry {
  uint8_t slot;
  uint8_t state;
};

class LocalSlotAllocator {
 public:
  /// State of an entry handed out (and of the machine's one entry at creation).
  static constexpr uint8_t kTaken = 3;

  /// One free entry {slot 0, taken state}.
  LocalSlotAllocator();
  ~LocalSlotAllocator();
  LocalSlotAllocator(const LocalSlotAllocator&) = delete;
  LocalSlotAllocator& operator=(const LocalSlotAllocator&) = delete;

  /// The allocator, made on first use.
  static LocalSlotAllocator& Get();

  /// The free entry of the smallest slot number, moved into the used entries in slot order;
  /// null when none is free.
  LocalSlotEntry* TakeLowest();
  /// Moves the first used entry of the slot number back to the end of the free entries.
  void Release(uint8_t slot);
  /// Moves that very entry back to the free entries; nothing when it is not used.
  void Return(LocalSlotEntry* entry);

  const Array<LocalSlotEntry*>& Free() const { return free_; }
  const Array<LocalSlotEntry*>& Used() const { return used_; }

 private:
  // Moves the used entry at index back to the end of the free entries.
  void FreeAt(uint32_t index);

  Array<LocalSlotEntry*> free_;
  Array<LocalSlotEntry*> used_;
};

}  // namespace zyn
