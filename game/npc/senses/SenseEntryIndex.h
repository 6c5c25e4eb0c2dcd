#pragma once
// Where a sense memory keeps its entries about live instances: an open-addressed table from an
// instance handle to the entry's index, so a sweep's look-up of each candidate costs the same
// however much the NPC remembers. Sourceless entries (an empty handle) are not indexed.
//
//   index.Insert(handle, entries.size() - 1);
//   const size_t at = index.Find(handle);          // kNotFound when none

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/events/EventManager.h"

namespace SenSys {

class SenseEntryIndex {
 public:
  static constexpr size_t kNotFound = ~size_t{0};

  /// The index of the handle's entry; kNotFound when it has none.
  size_t Find(const zyn::InstanceHandle& handle) const;
  /// Files the entry (nothing for an empty handle); the handle must not be filed yet.
  void Insert(const zyn::InstanceHandle& handle, size_t entry);
  /// The handle's entry has moved to `entry`.
  void Move(const zyn::InstanceHandle& handle, size_t entry);
  /// Forgets the handle (nothing when not filed).
  void Erase(const zyn::InstanceHandle& handle);
  void Clear();

 private:
  struct Slot {
    uint64_t key = 0;  ///< 0: empty (the empty handle is never filed)
    size_t entry = 0;
  };
  static uint64_t KeyOf(const zyn::InstanceHandle& handle) {
    return static_cast<uint64_t>(handle.uniqueId) << 32 | handle.slotIndex;
  }
  /// The slot holding the key, or the empty slot where it would go.
  size_t SlotOf(uint64_t key) const;
  void Grow();

  std::vector<Slot> slots_;  ///< a power of two in size, at most half full
  size_t count_ = 0;
};

}  // namespace SenSys
