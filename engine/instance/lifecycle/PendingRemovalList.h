#pragma once
// The set of instances queued for removal, flat: the members in an array, and for each
// instance slot its place there, so inserting, erasing and the membership test cost an index
// each and a walk reads one array. The walk's order (insertion order, changed by erasures,
// which move the last member into the gap) carries no meaning, as a hash set's bucket order
// would not. An instance that does not live in the instance array (a test's own) is found
// by a scan of the members.
//
//   zyn::PendingRemovalList& pending = ...;
//   pending.Insert(&crate);             // nothing when it is a member already
//   pending.Erase(&crate);              // nothing when it is not
//   for (uint32_t i = 0; i < pending.Count(); ++i) pending.At(i) ...
//
// Main thread only.

#include <cstdint>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"

namespace zyn {

class PendingRemovalList {
 public:
  /// Members at most: every instance slot, and as many instances living elsewhere.
  static constexpr uint32_t kCapacity = 2 * kInstanceSlotCount;

  /// Adds the instance unless it is a member; false when it was one or the list is full.
  bool Insert(Instance* instance) {
    if (count_ >= kCapacity || PlaceOf(instance) != kCapacity) return false;
    members_[count_++] = instance;
    const uint32_t slot = SlotOf(instance);
    if (slot < kInstanceSlotCount) placeBySlot_[slot] = static_cast<uint16_t>(count_);
    return true;
  }
  /// Drops the instance; false when it was not a member.
  bool Erase(Instance* instance) {
    const uint32_t place = PlaceOf(instance);
    if (place == kCapacity) return false;
    EraseAt(place);
    return true;
  }
  /// Drops the member at a place; the last member takes it.
  void EraseAt(uint32_t place) {
    const uint32_t slot = SlotOf(members_[place]);
    if (slot < kInstanceSlotCount) placeBySlot_[slot] = 0;
    const uint32_t last = --count_;
    if (place == last) return;
    Instance* moved = members_[last];
    members_[place] = moved;
    const uint32_t movedSlot = SlotOf(moved);
    if (movedSlot < kInstanceSlotCount) placeBySlot_[movedSlot] = static_cast<uint16_t>(place + 1);
  }
  void Clear();

  uint32_t Count() const { return count_; }
  Instance* At(uint32_t place) const { return members_[place]; }

 private:
  static_assert(kCapacity < 0xFFFF, "places are 16-bit");

  // The place of a member, or kCapacity when it is not one.
  uint32_t PlaceOf(const Instance* instance) const {
    const uint32_t slot = SlotOf(instance);
    if (slot >= kInstanceSlotCount) return ScanFor(instance);
    const uint16_t placePlusOne = placeBySlot_[slot];
    return placePlusOne != 0 ? placePlusOne - 1u : kCapacity;
  }
  // A member living outside the instance array, by a scan.
  uint32_t ScanFor(const Instance* instance) const;
  // The instance array slot of an instance living there, else kInstanceSlotCount (an address
  // below the array wraps to a large offset).
  static uint32_t SlotOf(const Instance* instance) {
    const uintptr_t offset = reinterpret_cast<uintptr_t>(instance) - reinterpret_cast<uintptr_t>(GetInstancePool().ItemAt(0));
    return offset < uintptr_t{kInstanceSlotCount} * sizeof(Instance) ? static_cast<uint32_t>(offset / sizeof(Instance))
                                                                     : kInstanceSlotCount;
  }

  // Zero-filled, so a list in static storage is ready before any constructor has run.
  Instance* members_[kCapacity] = {};
  uint16_t placeBySlot_[kInstanceSlotCount] = {};  // place + 1; 0: not a member
  uint32_t count_ = 0;
};

}  // namespace zyn
