#include "engine/instance/InstanceTable.h"

#include "engine/core/events/EventWorld.h"
#include "engine/core/skinning/BoneSwap.h"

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

const uint8_t* ModelBoneSwapTable(const Instance& instance) {
  return instance.model != nullptr ? instance.model->boneSwapTable : nullptr;
}

// Installed before the program's entry, as the library is linked whole.
struct InstallInstanceServices {
  InstallInstanceServices() {
    static InstanceEventServices services;
    SetEventInstances(&services);
    SetBoneSwapTableLookup(&ModelBoneSwapTable);
  }
} gInstallInstanceServices;

}  // namespace

bool InstanceTable::Add(Instance& instance) {
  for (uint32_t slot = 1; slot < kSlots; ++slot) {
    if (slots_[slot] != nullptr) continue;
    slots_[slot] = &instance;
    instance.slotIndex = slot;
    instance.serial = ++serials_[slot];
    return true;
  }
  return false;
}

void InstanceTable::Remove(Instance& instance) {
  if (instance.slotIndex < kSlots && slots_[instance.slotIndex] == &instance) slots_[instance.slotIndex] = nullptr;
}

Instance* InstanceTable::FindInstance(uint32_t slotIndex, uint32_t serial) const {
  if (slotIndex >= kSlots) return nullptr;
  Instance* instance = slots_[slotIndex];
  return instance != nullptr && serials_[slotIndex] == serial ? instance : nullptr;
}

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
