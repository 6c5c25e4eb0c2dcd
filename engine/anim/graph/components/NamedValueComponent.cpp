#include "engine/anim/graph/components/NamedValueComponent.h"

#include "engine/core/log/Log.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"

namespace zyn {

namespace {

constexpr const char* kArrayName = "NamedValueComponentArray";

struct DropRecord {
  uint32_t loggedId[kInstanceSlotCount] = {};  // id of the instance whose drop was logged, per slot
  uint32_t dropped = 0;
};

DropRecord& Drops() {
  static DropRecord drops;
  return drops;
}

// Instance-scope variables live in the instance's named-value table; its owner words are the
// instance's handle.
class NamedValueOwners final : public VariableOwners {
 public:
  void OwnerWordsOf(const Instance& instance, uint32_t words[2]) const override {
    words[0] = instance.handle.slotIndex;
    words[1] = instance.handle.uniqueId;
  }
  VariableTable* FindTable(const uint32_t words[2], bool create) const override {
    if (FindInstance(words[0], words[1]) == nullptr) return nullptr;
    NamedValueComponent* values =
        create ? FindOrAddNamedValueComponent(words[0], words[1]) : FindNamedValueComponent(words[0], words[1]);
    return values != nullptr ? &values->Table() : nullptr;
  }
};

struct InstallNamedValueOwners {
  InstallNamedValueOwners() {
    static NamedValueOwners owners;
    VariableOwnersSlot().Install(owners);
  }
} gInstallNamedValueOwners;

}  // namespace

NamedValueComponentStore& NamedValueComponentArray() {
  static NamedValueComponentStore array;
  static const bool named = (array.Construct(kArrayName), true);
  (void)named;
  return array;
}

NamedValueComponent* FindNamedValueComponent(uint32_t slot, uint32_t id) {
  return NamedValueComponentArray().Find(slot, id);
}

NamedValueComponent* FindOrAddNamedValueComponent(uint32_t slot, uint32_t id) {
  NamedValueComponentStore& array = NamedValueComponentArray();
  if (NamedValueComponent* found = array.Find(slot, id)) return found;
  // A table still held for a former instance of the slot (gone without its removal) would
  // keep the slot's live instance from ever storing: it goes.
  if (array.OwnerOf(slot) != 0 && FindInstance(slot, id) != nullptr) array.Remove(slot);
  if (NamedValueComponent* added = array.Add(slot, id)) return added;
  DropRecord& drops = Drops();
  ++drops.dropped;
  if (slot < kInstanceSlotCount && drops.loggedId[slot] != id) {
    drops.loggedId[slot] = id;
    Log("NamedValueComponentArray full (%u): named values of instance %u:%u are dropped", kNamedValueComponentCapacity,
        slot, id);
  }
  return nullptr;
}

void RemoveNamedValueComponent(const Instance& instance) {
  if (FindNamedValueComponent(instance.handle.slotIndex, instance.handle.uniqueId) != nullptr)
    NamedValueComponentArray().Remove(instance.handle.slotIndex);
}

uint32_t DroppedNamedValueStores() { return Drops().dropped; }

void ResetNamedValueComponents() {
  NamedValueComponentArray().RemoveAll();  // the tables release their names
  NamedValueComponentArray().Construct(kArrayName);
  Drops() = DropRecord{};
}

}  // namespace zyn
