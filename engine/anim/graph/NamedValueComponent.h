#pragma once
// The instance-scope named values of one instance, and the array of at most 500 of them
// indexed by instance slot. An instance gets its component on the first store; when the
// array is full the store is dropped, logged once per instance and counted.
//
//   zyn::NamedValueComponentArray& array = zyn::GetNamedValueComponents();
//   if (zyn::NamedValueComponent* values = array.FindOrAdd(slot, id)) values->Table().FindOrAdd(name) = slot;

#include <cstdint>

#include "engine/core/variables/VariableTable.h"

namespace zyn {

class NamedValueComponent {
 public:
  NamedValueComponent() : table_(kReservedBuckets) {}
  /// Clears the table, releasing every name.
  virtual ~NamedValueComponent() { table_.Clear(); }
  NamedValueComponent(const NamedValueComponent&) = delete;
  NamedValueComponent& operator=(const NamedValueComponent&) = delete;
  /// Named values are neither saved nor replicated.
  virtual void SaveState() {}
  virtual void LoadState() {}
  virtual void CreateNetObject() {}

  VariableTable& Table() { return table_; }

 private:
  // 193 buckets allocated (the first size not below 100), 17 in use at first.
  static constexpr uint32_t kReservedBuckets = 100;
  VariableTable table_;
};

class NamedValueComponentArray {
 public:
  /// Components the array holds at most.
  static constexpr uint32_t kCapacity = 500;
  /// Instance slots.
  static constexpr uint32_t kInstanceSlots = 3000;

  NamedValueComponentArray();
  ~NamedValueComponentArray() { Clear(); }
  NamedValueComponentArray(const NamedValueComponentArray&) = delete;
  NamedValueComponentArray& operator=(const NamedValueComponentArray&) = delete;

  /// A new component for the instance (slot, id); null when full or the slot is taken.
  NamedValueComponent* Alloc(uint32_t slot, uint32_t id);
  /// The instance's component, or null.
  NamedValueComponent* Find(uint32_t slot, uint32_t id) const;
  /// Find, else Alloc; a store that finds the array full is dropped: logged once per
  /// instance and counted.
  NamedValueComponent* FindOrAdd(uint32_t slot, uint32_t id);
  /// Destroys the component of a slot.
  void Free(uint32_t slot);
  /// Destroys every component.
  void Clear();
  /// Components held.
  uint32_t Count() const { return count_; }
  /// Stores dropped because the array was full.
  uint32_t DroppedStores() const { return dropped_; }

 private:
  static constexpr uint16_t kNone = 0xFFFF;
  struct Entry {
    uint32_t slot;
    uint32_t id;
    NamedValueComponent* component;
  };

  Entry entries_[kCapacity] = {};
  uint16_t bySlot_[kInstanceSlots];
  uint32_t loggedDrop_[kInstanceSlots] = {};  // id of the instance whose drop was logged, per slot
  uint32_t count_ = 0;
  uint32_t dropped_ = 0;
};

/// The program's array.
NamedValueComponentArray& GetNamedValueComponents();

}  // namespace zyn
