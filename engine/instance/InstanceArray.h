#pragma once
// The instance array: the 3000 slots every instance lives in, with the free chain, the
// used list (newest first), the unique ids stamped on each allocation, the birth serial
// counter and the map from unique id to instance.
//
//   zyn::InitInstanceArray();                             // start-up, before any birth
//   zyn::Instance* crate = zyn::AllocateInstance();       // null when all 3000 are in use
//   zyn::InsertUniqueId(*crate);                           // birth files it under its id
//   for (zyn::Instance* i = zyn::FirstUsedInstance(); i; i = zyn::NextUsedInstance(*i)) ...
//   zyn::FreeInstanceSlot(crate->handle.slotIndex);       // removal ends with this
//
// Unique ids count up from a random start; the id issued after 0xFFFFFFFE is 1, and 0 is
// never issued, so a freed slot (id 0) matches no handle.

#include <cstdint>

#include "engine/core/containers/HashTable.h"
#include "engine/instance/componentcore/ComponentTable.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/PackedArray.h"

namespace zyn {

/// The array's pool type.
using InstancePool = PackedArray<Instance, kInstanceSlotCount>;

/// The pool itself (tests read its counters and choose its next id). Constant-initialised,
/// so it is usable from any static initialiser.
extern InstancePool g_instancePool;
inline InstancePool& GetInstancePool() { return g_instancePool; }

/// Empties the array, names it "InstanceArray", draws the first id and sets the birth
/// serial counter to 1. Start-up, once, before any birth; tests before each case.
void InitInstanceArray();
/// Frees every instance (their destructors run) and empties the unique-id map.
void FreeAllInstances();
/// FreeAllInstances, then the serial key {1, 0} and the name "-Empty-\n" (exit).
void ResetInstanceArray();

/// True while every instance is being freed at once (FreeAllInstances, exit).
inline bool AreAllInstancesBeingFreed() { return g_instancePool.IsClearing(); }

/// A zeroed instance in a free slot, with its handle and birth serial set; null when full.
Instance* AllocateInstance();
/// Clears the slot's birth serial and handle and frees it; nothing for a free slot.
void FreeInstanceSlot(uint32_t slotIndex);

/// GetInstance({slotIndex, uniqueId}). Inline: handle look-ups run in the game's hot loops.
inline Instance* FindInstance(uint32_t slotIndex, uint32_t uniqueId) {
  return g_instancePool.Get(MakeHandle(slotIndex, uniqueId));
}
/// The instance of a handle, or null when the handle is {0, 0}, out of range or stale.
inline Instance* GetInstance(InstanceHandle handle) { return FindInstance(handle.slotIndex, handle.uniqueId); }
/// The handle of an instance; {0, 0} for null.
InstanceHandle HandleOf(const Instance* instance);

/// The newest instance in use, or null; the next older one, or null.
inline Instance* FirstUsedInstance() {
  const uint16_t head = g_instancePool.UsedHead();
  return head != kNoLink ? g_instancePool.ItemAt(head) : nullptr;
}
inline Instance* NextUsedInstance(const Instance& instance) {
  const uint16_t next = g_instancePool.NextUsed(g_instancePool.IndexOf(&instance));
  return next != kNoLink ? g_instancePool.ItemAt(next) : nullptr;
}
/// The instances in use, newest first, for a range-for. The walk follows slot indexes, so
/// its steps do not wait on the instances it reads; the body must not free instances (a
/// removal walk keeps handles instead).
///   for (zyn::Instance& instance : zyn::UsedInstances()) ...
class UsedInstanceRange {
 public:
  class Iterator {
   public:
    explicit Iterator(uint16_t slot) : slot_(slot) {}
    Instance& operator*() const { return *g_instancePool.ItemAt(slot_); }
    Iterator& operator++() {
      slot_ = g_instancePool.NextUsed(slot_);
      return *this;
    }
    bool operator!=(const Iterator& other) const { return slot_ != other.slot_; }

   private:
    uint16_t slot_;
  };
  Iterator begin() const { return Iterator(g_instancePool.UsedHead()); }
  Iterator end() const { return Iterator(kNoLink); }
};
inline UsedInstanceRange UsedInstances() { return {}; }

/// Instances in use.
uint32_t GetInstanceCount();

/// Files the instance under its unique id unless the id already has an entry (the first
/// instance filed keeps it, and the new one is counted as its twin). False when present.
bool InsertUniqueId(Instance& instance);
/// Drops the instance's entry from the unique-id map, only when the entry names this very
/// instance; a live twin with the same id then takes the entry over. Every filed instance
/// (twins included) is erased once when it goes.
void EraseUniqueId(const Instance& instance);
/// The instance filed under the id, or null for 0, no entry or a dying instance.
Instance* FindInstanceByIntroID(uint32_t uniqueId);

/// The birth serial counter (the serial the next allocation stamps).
uint32_t GetBirthSerialCounter();

}  // namespace zyn
