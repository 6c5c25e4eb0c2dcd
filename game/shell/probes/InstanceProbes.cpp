#include "game/shell/probes/InstanceProbes.h"

#include "engine/anim/nodes/bones/AnimFamilyProbes.h"
#include "engine/instance/Instance.h"
#include "engine/instance/objects/ObjectSectionData.h"
#include "engine/instance/objects/ObjectTable.h"
#include "game/shell/probes/ObjectFamilyInstances.h"

namespace zyn {

namespace {

class GameProbeGroups final : public AnimFamilyProbes {
 public:
  bool RunProbe(const Instance& source, uint16_t probe, Instance& object) override {
    ObjectFamilyInstances* record = FindInstanceProbes(source);
    if (record == nullptr) return false;
    record->ApplyProbeGroup(probe, object);
    return true;
  }
};

}  // namespace

ObjectFamilyInstances* CreateInstanceProbes(Instance& instance) {
  const ObjectSectionData* data =
      instance.objectData != nullptr ? GetLoadedObjectData(instance.objectData->objectId) : nullptr;
  if (data == nullptr || (data->probeCount == 0 && data->probeGroups == nullptr)) return nullptr;
  ObjectFamilyInstances* record = ObjectFamilyInstancesArray().Add(instance.handle.slotIndex, instance.handle.uniqueId);
  if (record != nullptr) record->SetupFromObjectData(instance);
  return record;
}

ObjectFamilyInstances* FindInstanceProbes(const Instance& instance) {
  return ObjectFamilyInstancesArray().Find(instance.handle.slotIndex, instance.handle.uniqueId);
}

void RemoveInstanceProbes(const Instance& instance) {
  if (FindInstanceProbes(instance) != nullptr) ObjectFamilyInstancesArray().Remove(instance.handle.slotIndex);
}

AnimFamilyProbes& GameFamilyProbes() {
  static GameProbeGroups probes;
  return probes;
}

}  // namespace zyn
