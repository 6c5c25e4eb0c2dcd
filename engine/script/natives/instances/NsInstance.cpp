/*
 * Connects script objects with engine instances in both directions and carries out the anchor
 * operations on the bound instance. An object keeps only a handle, and each operation resolves it
 * through GetInstance, so a missing instance turns the operation into nothing. The free functions
 * at the end start from an object word, a native's receiver or an instance.
 */
#include "engine/script/natives/instances/NsInstance.h"

#include "engine/instance/hierarchy/HierarchyAttachParts.h"
#include "engine/instance/streaming/StreamMembership.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/hierarchy/InstanceAnchor.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/script/ScriptComponent.h"
#include "engine/script/execution/ScriptWordChecks.h"

namespace zyn {

Instance* NsInstance::GetInstance() const { return instance_.IsSet() ? zyn::GetInstance(instance_) : nullptr; }

void NsInstance::BindInstance(Instance* instance) {
  // Handle {0, 0} is the unbound state, the same one a new object starts in.
  instance_ = instance != nullptr ? HandleOf(instance) : InstanceHandle{0, 0};
}

void NsInstance::AttachToAnchor(IAnchor& anchor) {
  if (Instance* instance = GetInstance()) anchor.Attach(instance);
}

void NsInstance::LinkToAnchor(IAnchor& anchor) {
  if (Instance* instance = GetInstance()) anchor.AttachKeepingPosition(instance);
}

void NsInstance::DetachFromParent() {
  if (HierarchyComponent* hierarchy = HierarchyComponent::Of(GetInstance())) hierarchy->Detach();
}

void NsInstance::MoveToAnchor(IAnchor& anchor) {
  if (Instance* instance = GetInstance()) MoveInstanceToAnchor(*instance, anchor);
}

// The offset is added along the position's own axes and is not turned by the anchor's rotation.
void NsInstance::MoveToAnchorOffset(IAnchor& anchor, const Vector3& offset) {
  Instance* instance = GetInstance();
  const uint32_t unit = anchor.GetStreamUnitID();
  if (instance == nullptr || unit == 0) return;
  Vector3 position = {};
  Euler rotation = {};
  anchor.GetPosition(&position);
  anchor.GetRotation(&rotation);
  position.x += offset.x;
  position.y += offset.y;
  position.z += offset.z;
  HierarchyAttachPartsSlot().Get().MoveInstance(*instance, position, true);
  // Going from unit 4 to 7 leaves previous 4 and current 7. When the unit is unchanged both words
  // stay, so the previous unit is not overwritten with the current one.
  if (StreamComponent* stream = GetStreamComponent(instance); stream != nullptr && stream->currentUnitId != unit) {
    stream->previousUnitId = stream->currentUnitId;
    stream->currentUnitId = static_cast<uint16_t>(unit);
  }
  instance->SetRotation(rotation);
}

void MoveInstanceToAnchor(Instance& instance, IAnchor& anchor) {
  const uint32_t unit = anchor.GetStreamUnitID();
  // Tested before anything is changed, so an anchor without a unit leaves the instance fully as it
  // was.
  if (unit == 0) return;
  Vector3 position = {};
  Euler rotation = {};
  anchor.GetPosition(&position);
  anchor.GetRotation(&rotation);
  HierarchyAttachParts& parts = HierarchyAttachPartsSlot().Get();
  parts.MoveInstance(instance, position, true);
  SetInstanceStreamUnit(instance, static_cast<uint16_t>(unit));
  instance.SetRotation(rotation);
}

Instance* InstanceOfObjectWord(uint32_t word) {
  const NsInstance* object = ObjectOf<NsInstance>(word);
  return object != nullptr ? object->GetInstance() : nullptr;
}

// The receiver must point to a ScriptObject, because a void pointer carries no type to check. From
// there the dynamic cast turns other kinds of object into null.
Instance* BoundInstance(void* self) {
  auto* native = self != nullptr ? dynamic_cast<NsInstance*>(static_cast<ScriptObject*>(self)) : nullptr;
  return native != nullptr ? native->GetInstance() : nullptr;
}

ScriptObject* ScriptObjectOfInstance(const Instance* instance) {
  const ScriptComponent* component = instance != nullptr ? GetScriptComponent(*instance) : nullptr;
  return component != nullptr ? component->Object() : nullptr;
}

}  // namespace zyn
