#include "engine/instance/components/NamedValueComponent.h"

#include <unordered_map>

#include "engine/core/log/Log.h"
#include "engine/instance/Instance.h"

namespace zyn {

namespace {

constexpr char kNamedValueArrayName[] = "NamedValueComponentArray";

struct DroppedWrites {
  uint32_t count = 0;
  std::unordered_map<uint32_t, uint32_t> loggedIdBySlot;  // the instance whose drop was logged
};

DroppedWrites& Dropped() {
  static DroppedWrites dropped;
  return dropped;
}

}  // namespace

// Named values may be written before start-up names the arrays (tests, tools), so the array
// is usable from its first use; start-up constructs it again while it is still empty.
NamedValueComponentStore& NamedValueComponentArray() {
  static NamedValueComponentStore array;
  static const bool constructed = (array.Construct(kNamedValueArrayName), true);
  (void)constructed;
  return array;
}

VariableTable* FindNamedValues(const Instance& instance, bool create) {
  const InstanceHandle& owner = instance.handle;
  NamedValueComponentStore& array = NamedValueComponentArray();
  if (NamedValueComponent* found = array.Find(owner.slotIndex, owner.uniqueId)) return &found->Table();
  if (!create) return nullptr;
  if (NamedValueComponent* added = array.Add(owner.slotIndex, owner.uniqueId)) return &added->Table();
  DroppedWrites& dropped = Dropped();
  ++dropped.count;
  uint32_t& logged = dropped.loggedIdBySlot[owner.slotIndex];
  if (logged != owner.uniqueId) {
    logged = owner.uniqueId;
    Log("NamedValueComponentArray full (%u): named values of instance %u:%u are dropped",
        kNamedValueComponentCapacity, owner.slotIndex, owner.uniqueId);
  }
  return nullptr;
}

void RemoveNamedValueComponent(const Instance& instance) {
  NamedValueComponentStore& array = NamedValueComponentArray();
  if (array.Find(instance.handle.slotIndex, instance.handle.uniqueId) != nullptr) {
    array.Remove(instance.handle.slotIndex);
  }
}

void RemoveAllNamedValueComponents() {
  NamedValueComponentArray().RemoveAll();
  Dropped() = DroppedWrites{};
}

uint32_t DroppedNamedValueWrites() { return Dropped().count; }

}  // namespace zyn
