// What the engine core reaches of the instances through its registered interfaces: event
// dispatch and the bone swap tables of skinning (instance-scope variables live in the
// named-value components, which install their own owners). Installed before
// the program's entry, as the library is linked whole.

#include "engine/core/events/EventWorld.h"
#include "engine/core/skinning/BoneSwap.h"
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

const uint8_t* ModelBoneSwapTable(const Instance& instance) {
  return instance.model != nullptr ? instance.model->boneSwapTable : nullptr;
}

struct InstallInstanceServices {
  InstallInstanceServices() {
    static InstanceEventServices services;
    EventInstancesSlot().Install(services);
    SetBoneSwapTableLookup(&ModelBoneSwapTable);
  }
} gInstallInstanceServices;

}  // namespace
}  // namespace zyn
