#pragma once
// The table of live instances: 3000 slots, each with a serial that changes whenever the
// slot is reused, so a stale handle {slot, serial} finds nothing.
//
//   zyn::InstanceTable& table = zyn::GetInstanceTable();
//   table.Add(instance);                              // sets instance.slotIndex and serial
//   zyn::Instance* same = table.FindInstance(instance.slotIndex, instance.serial);
//   table.Remove(instance);

#include <cstdint>

#include "engine/instance/Instance.h"

namespace zyn {

class InstanceTable {
 public:
  /// Slots of the table; slot 0 is never used, so the handle {0, 0} stays null.
  static constexpr uint32_t kSlots = 3000;

  /// Puts the instance in a free slot; false when the table is full.
  bool Add(Instance& instance);
  /// Frees the instance's slot.
  void Remove(Instance& instance);
  /// The instance in a slot when its serial matches, or null.
  Instance* FindInstance(uint32_t slotIndex, uint32_t serial) const;
  /// The live instance (not queued for removal) born from that intro, or null.
  Instance* FindInstanceByIntroID(uint32_t introId) const;

 private:
  Instance* slots_[kSlots] = {};
  uint32_t serials_[kSlots] = {};
};

/// The game's instance table.
InstanceTable& GetInstanceTable();

}  // namespace zyn
