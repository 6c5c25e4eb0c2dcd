// What the engine core reaches of the instances through its registered interfaces: event
// dispatch, instance-scope variables and the bone swap tables of skinning. Installed before
// the program's entry, as the library is linked whole.

#include "engine/core/events/EventWorld.h"
#include "engine/core/skinning/BoneSwap.h"
#include "engine/core/variables/VariableTable.h"
#include "engine/instance/InstanceArray.h"

namespace zyn {
namespace {

class InstanceEventServices final : public EventInstances {
 public:
  uint32_t IntroIdOf(const Instance& instance) const override { return instance.uniqueId; }
  Instance* FindInstanceByIntroID(uint32_t introId) const override { return zyn::FindInstanceByIntroID(introId); }
  bool AllowsAnyInstanceListeners(const Instance& instance) const override {
    return instance.objectData != nullptr && (instance.objectData->flags & ObjectData::kAnyInstanceListeners) != 0;
  }
  Instance* FindInstance(uint32_t slotIndex, uint32_t uniqueId) const override {
    return zyn::FindInstance(slotIndex, uniqueId);
  }
  void SendMessage(Instance& instance, EventId id, const void* data) override {
    Instance::SendMessage(&instance, id, data);
  }
};

// Instance-scope variables live in the instance's named-value table; its owner words are
// the instance's handle.
class InstanceVariableOwners final : public VariableOwners {
 public:
  void OwnerWordsOf(const Instance& instance, uint32_t words[2]) const override {
    words[0] = instance.handle.slotIndex;
    words[1] = instance.handle.uniqueId;
  }
  VariableTable* FindTable(const uint32_t words[2], bool create) const override {
    Instance* instance = zyn::FindInstance(words[0], words[1]);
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

struct InstallInstanceServices {
  InstallInstanceServices() {
    static InstanceEventServices services;
    static InstanceVariableOwners owners;
    EventInstancesSlot().Install(services);
    VariableOwnersSlot().Install(owners);
    SetBoneSwapTableLookup(&ModelBoneSwapTable);
  }
} gInstallInstanceServices;

}  // namespace
}  // namespace zyn
