/*
 * Resolves a world place from a placement id, preferring the instance pointer cached at
 * construction. The position, rotation and stream-unit getters go through Resolve() on each call,
 * so none of them holds a pointer between calls.
 */
#include "engine/instance/InstanceAnchor.h"

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/InstanceComponents.h"

namespace zyn {

BaseInstanceAnchor::BaseInstanceAnchor(uint32_t id)
    : introId(id), cachedInstance(FindInstanceByIntroID(id)), cachedBirthSerial(0) {
  if (cachedInstance != nullptr) cachedBirthSerial = cachedInstance->birthSerial;
}

IAnchor* BaseInstanceAnchor::Clone() const { return new BaseInstanceAnchor(*this); }

Instance* BaseInstanceAnchor::Resolve() const {
  // FreeInstanceSlot sets a slot's serial to 0 and AllocateInstance stamps a new one, so a pointer
  // cached with serial 7 stops matching once the slot reads 0 or, reused, 12.
  if (cachedInstance != nullptr && cachedInstance->birthSerial == cachedBirthSerial) return cachedInstance;
  return FindInstanceByIntroID(introId);
}

void BaseInstanceAnchor::GetPosition(Vector3* out) {
  const Instance* instance = Resolve();
  *out = instance != nullptr ? instance->position : Vector3{};
}

void BaseInstanceAnchor::GetRotation(Euler* out) {
  const Instance* instance = Resolve();
  *out = instance != nullptr ? instance->rotation : Euler{};
}

uint32_t BaseInstanceAnchor::GetStreamUnitID() {
  const Instance* instance = Resolve();
  if (instance == nullptr) return 0;
  const StreamComponent* stream = GetStreamComponent(instance);
  // 0 also stands for a live instance without a stream component.
  return stream != nullptr ? stream->currentUnitId : 0;
}

}  // namespace zyn
