/*
 * Resolves the handle afresh on every call and keeps no object pointer between calls.
 */
#include "game/net/instances/ReplicatedInstanceObjects.h"

#include <cstdint>

#include "engine/instance/Instance.h"
#include "game/net/instances/NetInstance.h"
#include "game/net/npc/NetAI.h"
#include "game/npc/NpcComponent.h"

namespace zyn {

NetInstance* ReplicatedInstanceObjects::Find(uint32_t handle) { return NetInstance::Resolve(handle); }

bool ReplicatedInstanceObjects::IsMasterCopy(uint32_t handle) {
  const NetInstance* object = NetInstance::Resolve(handle);
  return object != nullptr && object->IsSettledMaster();
}

void ReplicatedInstanceObjects::LetGo(uint32_t handle, Instance& instance) {
  NetInstance* object = NetInstance::Resolve(handle);
  // The object is detached only while it is bound to this very instance; one bound to another
  // instance stays attached.
  if (object != nullptr && object->GetGameInstance() == &instance) object->DetachInstance();
}

bool ReplicatedInstanceObjects::FindNpcNetActive(Instance& instance, bool& valid) {
  // False means the question does not apply to an instance without an NPC component, and `valid`
  // is left untouched.
  if (GetInstanceNpcComponent(&instance) == nullptr) return false;
  valid = instance.netHandle != 0 && NetAI::Resolve(instance.netHandle) != nullptr;
  return true;
}

}  // namespace zyn
