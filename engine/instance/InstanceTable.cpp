/*
 * Keeps the live instances in fixed slots and lets the engine core reach them through registered
 * services. Add hands an instance its slot and serial, and together these form the handle that
 * FindInstance checks later. The event and variable services resolve their handles through the
 * same table, so a removed instance is out of reach for them too. A static object installs the
 * services during static initialization, and the table itself is built on first use.
 */
#include "engine/instance/InstanceTable.h"

#include "engine/core/events/EventWorld.h"
#include "engine/core/skinning/BoneSwap.h"
#include "engine/core/variables/VariableTable.h"

namespace zyn {
namespace {

// The instance services the engine core reaches through its registered interfaces.
class InstanceEventServices final : public EventInstances {
 public:
  uint32_t IntroIdOf(const Instance& instance) const override { return instance.introUniqueId; }
  Instance* FindInstanceByIntroID(uint32_t introId) const override {
    return GetInstanceTable().FindInstanceByIntroID(introId);
  }
  bool AllowsAnyInstanceListeners(const Instance& instance) const override {
    return instance.objectData != nullptr && (instance.objectData->flags & ObjectData::kAnyInstanceListeners) != 0;
  }
  Instance* FindInstance(uint32_t slotIndex, uint32_t serial) const override {
    return GetInstanceTable().FindInstance(slotIndex, serial);
  }
  void SendMessage(Instance& instance, EventId id, const void* data) override {
    Instance::SendMessage(&instance, id, data);
  }
};

// Instance-scope variables live in the instance's named-value table.
class InstanceVariableOwners final : public VariableOwners {
 public:
  // Writes the same slot and serial pair, in the same order, that FindTable resolves back to the
  // instance.
  void OwnerWordsOf(const Instance& instance, uint32_t words[2]) const override {
    words[0] = instance.slotIndex;
    words[1] = instance.serial;
  }
  // A stale owner yields null even with `create`. For a live one the table is made at the first
  // creating call, so a plain lookup may also return null.
  VariableTable* FindTable(const uint32_t words[2], bool create) const override {
    Instance* instance = GetInstanceTable().FindInstance(words[0], words[1]);
    if (instance == nullptr) return nullptr;
    if (instance->namedValues == nullptr && create) instance->namedValues = new VariableTable(kInstanceTableBuckets);
    return instance->namedValues;
  }

 private:
  static constexpr uint32_t kInstanceTableBuckets = 17;
};

const uint8_t* ModelBoneSwapTable(const Instance& instance) {
  return instance.model != nullptr ? instance.model->boneSwapTable : nullptr;
}

// Installed before the program's entry, as the library is linked whole.
struct InstallInstanceServices {
  InstallInstanceServices() {
    // Static, because the slots go on using these objects after the constructor returns.
    static InstanceEventServices services;
    static InstanceVariableOwners owners;
    EventInstancesSlot().Install(services);
    VariableOwnersSlot().Install(owners);
    SetBoneSwapTableLookup(&ModelBoneSwapTable);
  }
} gInstallInstanceServices;

}  // namespace

// Takes the lowest free slot by a linear scan. When the table is full the instance's slot and
// serial stay as they were.
bool InstanceTable::Add(Instance& instance) {
  for (uint32_t slot = 1; slot < kSlots; ++slot) {
    if (slots_[slot] != nullptr) continue;
    slots_[slot] = &instance;
    instance.slotIndex = slot;
    // Raised on reuse, not on removal: if slot 5 last had serial 7, the next instance there gets 8
    // and the handle {5, 7} finds nothing.
    instance.serial = ++serials_[slot];
    return true;
  }
  return false;
}

// The pointer check keeps a second removal, or one of an instance that was never added, from
// freeing a slot that now belongs to another. The serial is kept for the next Add.
void InstanceTable::Remove(Instance& instance) {
  if (instance.slotIndex < kSlots && slots_[instance.slotIndex] == &instance) slots_[instance.slotIndex] = nullptr;
}

Instance* InstanceTable::FindInstance(uint32_t slotIndex, uint32_t serial) const {
  if (slotIndex >= kSlots) return nullptr;
  Instance* instance = slots_[slotIndex];
  return instance != nullptr && serials_[slotIndex] == serial ? instance : nullptr;
}

// Scans all slots, so it costs far more than a lookup by handle. Id 0 means no intro and matches
// nothing, and skipping queued instances lets a newer one with the same id be found while the old
// one still holds its slot.
Instance* InstanceTable::FindInstanceByIntroID(uint32_t introId) const {
  if (introId == 0) return nullptr;
  for (Instance* instance : slots_) {
    if (instance != nullptr && instance->introUniqueId == introId && !instance->queuedForRemoval) return instance;
  }
  return nullptr;
}

InstanceTable& GetInstanceTable() {
  static InstanceTable table;
  return table;
}

}  // namespace zyn
